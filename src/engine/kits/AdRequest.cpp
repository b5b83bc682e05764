/*
 * Collects extras into ad requests and looks them up by key.
 */
#include "engine/kits/AdRequest.h"

namespace platform::kits {

AdRequest::Builder& AdRequest::Builder::AddExtra(std::string key, std::string value) {
  extras_.insert_or_assign(std::move(key), std::move(value));
  return *this;
}

AdRequest AdRequest::Builder::Build() const {
  AdRequest request;
  // Copied, not moved, so the builder stays usable and extras added later don't reach requests
  // already built.
  request.extras_ = extras_;
  return request;
}

bool AdRequest::HasExtra(std::string_view key) const { return extras_.find(key) != extras_.end(); }

std::string AdRequest::Extra(std::string_view key) const {
  auto found = extras_.find(key);
  return found == extras_.end() ? std::string() : found->second;
}

}  // namespace platform::kits
