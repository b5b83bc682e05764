#pragma once
// Work that may run off the main thread while frames go on: on a thread of its own on the desktop; in
// the browser, which gives the program no threads, at once (its files are in memory there).
#include <future>
#include <utility>

namespace platform {

template <class Function>
auto RunInBackground(Function&& work) -> std::future<decltype(work())> {
#ifdef __EMSCRIPTEN__
  std::promise<decltype(work())> done;
  done.set_value(work());
  return done.get_future();
#else
  return std::async(std::launch::async, std::forward<Function>(work));
#endif
}

}  // namespace platform
