#pragma once
// One ad request: the targeting extras a load carries (for instance "npa" = "1" for
// non-personalised ads). Built with AdRequest::Builder; immutable afterwards.
#include <map>
#include <string>
#include <string_view>

namespace platform::kits {

class AdRequest {
public:
  class Builder {
  public:
    /// Adds or replaces the extra `key`.
    Builder& AddExtra(std::string key, std::string value);
    /// The request with every extra added so far.
    AdRequest Build() const;

  private:
    std::map<std::string, std::string, std::less<>> extras_;
  };

  /// Every extra, by key.
  const std::map<std::string, std::string, std::less<>>& Extras() const { return extras_; }
  /// True when the request carries the extra `key`.
  bool HasExtra(std::string_view key) const;
  /// The value of the extra `key`, or "" when it is absent.
  std::string Extra(std::string_view key) const;

  friend bool operator==(const AdRequest&, const AdRequest&) = default;

private:
  std::map<std::string, std::string, std::less<>> extras_;
};

}  // namespace platform::kits
