#pragma once
// The one argument a message, timed call or button binding may carry to an operation reached by name.
#include <string>
#include <variant>

namespace platform {

class Value {
public:
  Value() = default;
  Value(double number) : value_(number) {}
  Value(float number) : value_(double(number)) {}
  Value(int number) : value_(double(number)) {}
  Value(bool flag) : value_(flag) {}
  Value(std::string text) : value_(std::move(text)) {}
  Value(const char* text) : value_(std::string(text)) {}

  bool isNone() const { return std::holds_alternative<std::monostate>(value_); }
  bool isNumber() const { return std::holds_alternative<double>(value_); }
  bool isBool() const { return std::holds_alternative<bool>(value_); }
  bool isString() const { return std::holds_alternative<std::string>(value_); }

  double number() const { return std::get<double>(value_); }
  bool flag() const { return std::get<bool>(value_); }
  const std::string& text() const { return std::get<std::string>(value_); }
  /// Human-readable form for log lines.
  std::string Describe() const;

private:
  std::variant<std::monostate, double, bool, std::string> value_;
};

}  // namespace platform
