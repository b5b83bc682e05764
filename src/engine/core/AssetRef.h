#pragma once
// A reference by name to a shared asset (audio clip, sprite, material, animation clip, texture).
// Each asset kind registers a loader; the reference resolves on first use and keeps the asset.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

template <class Kind>
class AssetStore {
public:
  using Loader = std::function<std::shared_ptr<Kind>(std::string_view name)>;

  /// Installs the loader for this kind (replacing any earlier one) and forgets cached assets.
  static void SetLoader(Loader loader) {
    state().loader = std::move(loader);
    state().cache.clear();
  }
  /// True once a loader for this kind is installed.
  static bool HasLoader() { return bool(state().loader); }
  /// The asset called `name`, or null when the kind has no loader or the loader has none. A name the
  /// loader has nothing for is asked once, not at every use.
  static std::shared_ptr<Kind> Get(std::string_view name) {
    auto& s = state();
    auto found = s.cache.find(name);
    if (found != s.cache.end()) return found->second;
    if (!s.loader) return nullptr;
    std::shared_ptr<Kind> asset = s.loader(name);
    s.cache.emplace(std::string(name), asset);
    return asset;
  }
  /// Registers an asset made in code under `name`.
  static void Put(std::string name, std::shared_ptr<Kind> asset) { state().cache[std::move(name)] = std::move(asset); }

private:
  struct State {
    Loader loader;
    std::map<std::string, std::shared_ptr<Kind>, std::less<>> cache;
  };
  static State& state() {
    static State s;
    return s;
  }
};

template <class Kind>
class AssetRef {
public:
  AssetRef() = default;
  explicit AssetRef(std::string name) : name_(std::move(name)) {}
  AssetRef(std::shared_ptr<Kind> asset) : asset_(std::move(asset)) {}

  const std::string& name() const { return name_; }
  /// The asset, or null when unset or unknown.
  Kind* get() const {
    if (!asset_ && !name_.empty()) asset_ = AssetStore<Kind>::Get(name_);
    return asset_.get();
  }
  std::shared_ptr<Kind> shared() const {
    get();
    return asset_;
  }
  Kind* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }

private:
  std::string name_;
  mutable std::shared_ptr<Kind> asset_;
};

}  // namespace platform
