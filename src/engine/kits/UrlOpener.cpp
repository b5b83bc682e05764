/*
 * Checks an address before handing it to the process starter: characters first, then the scheme,
 * then what follows it. A refusal or a failed start is logged and returns false.
 */
#include "engine/kits/UrlOpener.h"

#include "engine/base/Log.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>

namespace platform::kits {
namespace {

std::string LowerScheme(std::string_view url) {
  auto colon = url.find(':');
  if (colon == std::string_view::npos || colon == 0 || !std::isalpha(static_cast<unsigned char>(url[0]))) return {};
  std::string scheme(url.substr(0, colon));
  for (char& c : scheme) {
    auto u = static_cast<unsigned char>(c);
    if (!std::isalnum(u) && c != '+' && c != '-' && c != '.') return {};
    c = static_cast<char>(std::tolower(u));
  }
  return scheme;
}

bool HasUnsafeCharacter(std::string_view url) {
  return std::any_of(url.begin(), url.end(), [](char c) {
    // Unsigned, so that bytes above 0x7f are not taken for negative values below 0x20.
    auto u = static_cast<unsigned char>(c);
    return u <= 0x20 || u == 0x7f;
  });
}

}  // namespace

bool IsOpenableUrl(std::string_view url) {
  if (HasUnsafeCharacter(url)) return false;
  std::string scheme = LowerScheme(url);
  // The cap keeps substr from throwing on an empty address.
  std::string_view rest = url.substr(std::min(url.size(), scheme.size() + 1));
  if (scheme == "http" || scheme == "https") {
    return rest.size() > 2 && rest.substr(0, 2) == "//" && rest[2] != '/';
  }
  return scheme == "mailto" && !rest.empty();
}

bool OpenUrlWith(const ProcessStarter& start, const std::string& url) {
  if (!IsOpenableUrl(url)) {
    log::Warn(fmt::format("Refused to open `{}`: only http://, https:// and mailto: addresses are opened", url));
    return false;
  }
  if (!start({"xdg-open", url})) {
    log::Warn(fmt::format("Could not start xdg-open for `{}`: is xdg-utils installed?", url));
    return false;
  }
  return true;
}

}  // namespace platform::kits
