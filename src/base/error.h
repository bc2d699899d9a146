#pragma once

#include <exception>
#include <new>
#include <stdexcept>
#include <string>

namespace tw {

// The one failure type of the program: a message text that ends the running operation and
// reaches the error report unchanged. Derived types add what their callers may test for.
class Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The text that the error report shows for a failure message: the message itself, with "."
// appended when its last byte sorts above "." (so "Invalid file format" gains a full stop and
// "Failed." or "Data-" do not).
inline std::string ErrorReportText(const std::string& message) {
  if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') {
    return message + ".";
  }
  return message;
}

// The message of any failure caught as std::exception: its own text, except for a failed
// allocation, whose text ("std::bad_alloc") tells a person nothing.
inline std::string FailureMessage(const std::exception& failure) {
  if (dynamic_cast<const std::bad_alloc*>(&failure) != nullptr) {
    return "Out of memory";
  }
  return failure.what();
}

}  // namespace tw
