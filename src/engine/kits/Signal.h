#pragma once
// A list of handlers that one thread attaches and detaches while another fires it: an SDK raises its
// events on its own thread while the game attaches and detaches on the main thread.
#include <algorithm>
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

namespace platform::kits {

template <typename... Args>
class Signal {
public:
  using Handler = std::function<void(Args...)>;

  /// Attaches `handler`; returns its id (never 0) for Detach. Safe from any thread.
  int Attach(Handler handler) {
    std::lock_guard lock(mutex_);
    int id = nextId_++;
    handlers_.emplace_back(id, std::move(handler));
    return id;
  }

  /// Detaches the handler with `id`; an unknown or already detached id is ignored.
  void Detach(int id) {
    std::lock_guard lock(mutex_);
    std::erase_if(handlers_, [id](const auto& entry) { return entry.first == id; });
  }

  /// Number of attached handlers.
  size_t Count() const {
    std::lock_guard lock(mutex_);
    return handlers_.size();
  }

  /// Calls the handlers attached at the moment of the call, in attach order. The lock is not held
  /// while they run, so a handler may attach or detach.
  void Fire(Args... args) const {
    std::vector<std::pair<int, Handler>> snapshot;
    {
      std::lock_guard lock(mutex_);
      snapshot = handlers_;
    }
    for (auto& entry : snapshot) entry.second(args...);
  }

private:
  mutable std::mutex mutex_;
  std::vector<std::pair<int, Handler>> handlers_;
  int nextId_ = 1;
};

}  // namespace platform::kits
