#pragma once
// Work that may run off the main thread while frames go on: on a thread of its own where the platform
// gives threads; in the browser, which gives none, at once (its files are in memory there).
#include "engine/base/Platform.h"

#include <future>
#include <utility>

namespace platform {

template <class Function>
auto RunInBackground(Function&& work) -> std::future<decltype(work())> {
  if (!ThisPlatform().threads) {
    std::promise<decltype(work())> done;
    done.set_value(work());
    return done.get_future();
  }
  return std::async(std::launch::async, std::forward<Function>(work));
}

}  // namespace platform
