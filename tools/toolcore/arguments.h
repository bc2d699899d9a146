#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The arguments of the tool's commands: options, their values and the operands, with "--"
// ending the options for every command.
namespace tw::tool {

// Wrong usage of a command: the tool prints the message and the command's usage and exits 2.
struct UsageError {
  std::string message;
};

// An option that a command takes.
struct OptionSpec {
  std::string_view name;        // "--format"
  std::string_view value_name;  // empty: no value; else what the value is ("dot or svg")
};

// What becomes of an argument that starts with "-" but is none of the command's options.
enum class OtherDashed {
  kOperand,         // an operand: a file "-x", a passphrase "-h"; "-" is standard input
  kRefused,         // "unknown option" (exit 2); a lone "-" stays an operand
  kRefusedDoubled,  // only words that start with "--" are refused; "-5" is an operand
};

struct Arguments {
  std::vector<std::pair<std::string, std::string>> options;  // in the order given
  std::vector<std::string> operands;

  // Whether option `name` was given.
  bool Has(std::string_view name) const;
  // How many times option `name` was given.
  std::size_t Count(std::string_view name) const;
  // The value of the last option `name`, or nothing when it was not given.
  std::optional<std::string> Value(std::string_view name) const;
};

// Splits a command's arguments. An option with a value takes the next argument ("--format svg")
// or the text after "=" ("--format=svg"). "--" ends the options: every argument after it is an
// operand, whatever it looks like. Throws UsageError for an option without its value and for
// another dashed argument as `other` says.
Arguments ParseArguments(const std::vector<std::string>& args, std::span<const OptionSpec> specs,
                         OtherDashed other);

}  // namespace tw::tool
