#pragma once
// An event with code handlers, called in the order they were added. Removing during a call is safe:
// the handler removed is skipped if it has not run yet.
#include <functional>
#include <utility>
#include <vector>

namespace platform::ui {

template <class... Args>
class UiEvent {
public:
  using Handler = std::function<void(Args...)>;

  /// Adds a handler; returns an id for Remove.
  int Add(Handler handler) {
    handlers_.push_back({nextId_, std::move(handler)});
    return nextId_++;
  }
  void Remove(int id) {
    for (auto& entry : handlers_) {
      if (entry.id == id) entry.handler = nullptr;
    }
  }
  void Raise(Args... args) {
    size_t count = handlers_.size();
    for (size_t i = 0; i < count; ++i) {
      if (handlers_[i].handler) handlers_[i].handler(args...);
    }
    std::erase_if(handlers_, [](const Entry& e) { return !e.handler; });
  }
  size_t size() const { return handlers_.size(); }

private:
  struct Entry {
    int id;
    Handler handler;
  };
  std::vector<Entry> handlers_;
  int nextId_ = 1;
};

}  // namespace platform::ui
