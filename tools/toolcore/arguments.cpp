/*
 * Splits arguments in one pass from left to right. Each argument is matched against the specs,
 * either by its bare name or in the form name=value. An unmatched argument becomes an operand or a
 * UsageError, as OtherDashed says. Options are kept as ordered pairs, so Count sees repeats and
 * Value returns the last one.
 */
#include "toolcore/arguments.h"

#include <algorithm>

namespace tw::tool {
namespace {

constexpr std::string_view kEndOfOptions = "--";

// "--" never reaches this function, since ParseArguments handles it first.
bool IsRefused(std::string_view arg, OtherDashed other) {
  switch (other) {
    case OtherDashed::kOperand:
      return false;
    case OtherDashed::kRefused:
      return arg.size() > 1 && arg[0] == '-';
    case OtherDashed::kRefusedDoubled:
      return arg.starts_with("--");
  }
  return false;
}

}  // namespace

bool Arguments::Has(std::string_view name) const {
  return Count(name) > 0;
}

std::size_t Arguments::Count(std::string_view name) const {
  return static_cast<std::size_t>(std::count_if(
      options.begin(), options.end(), [&](const auto& option) { return option.first == name; }));
}

std::optional<std::string> Arguments::Value(std::string_view name) const {
  // Searches from the end, so "--format dot --format svg" gives "svg".
  for (auto it = options.rbegin(); it != options.rend(); ++it) {
    if (it->first == name) {
      return it->second;
    }
  }
  return std::nullopt;
}

Arguments ParseArguments(const std::vector<std::string>& args, std::span<const OptionSpec> specs,
                         OtherDashed other) {
  Arguments parsed;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == kEndOfOptions) {
      parsed.operands.insert(parsed.operands.end(),
                             args.begin() + static_cast<std::ptrdiff_t>(i) + 1, args.end());
      break;
    }
    const auto spec = std::find_if(specs.begin(), specs.end(), [&](const OptionSpec& s) {
      // The "=" form is matched only for options that take a value, so "--verbose=1" for a flag
      // falls through to IsRefused.
      return arg == s.name || (!s.value_name.empty() && arg.starts_with(s.name) &&
                               arg.size() > s.name.size() && arg[s.name.size()] == '=');
    });
    if (spec == specs.end()) {
      if (IsRefused(arg, other)) {
        throw UsageError{"unknown option " + arg};
      }
      parsed.operands.push_back(arg);
      continue;
    }
    const std::string name(spec->name);
    if (spec->value_name.empty()) {
      parsed.options.emplace_back(name, "");
    } else if (arg.size() > name.size()) {
      parsed.options.emplace_back(name, arg.substr(name.size() + 1));
    } else if (i + 1 < args.size()) {
      // The next argument is taken as it is, even "--" or "--x": "--format --x" gives the value
      // "--x".
      parsed.options.emplace_back(name, args[++i]);
    } else {
      throw UsageError{name + " needs " + std::string(spec->value_name)};
    }
  }
  return parsed;
}

}  // namespace tw::tool
