#pragma once
// Runs the parts of a piece of work on the calling thread and, when asked for two threads, one helper that
// sleeps between pieces. Each part must write only its own data, so that the result is the same bits however
// many threads ran. Where the platform gives no threads (the browser) everything runs on the calling thread.
// Internal to the physics folder; one caller thread at a time.
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace platform::physics {

class TwoThreads {
public:
  static constexpr int kMost = 2;

  TwoThreads() = default;
  ~TwoThreads() { SetCount(1); }
  TwoThreads(const TwoThreads&) = delete;
  TwoThreads& operator=(const TwoThreads&) = delete;

  /// 1 or 2 threads (values beyond count as the nearest); 1 wherever the platform gives no threads.
  void SetCount(int count);
  int count() const { return helper_.joinable() ? 2 : 1; }

  /// Calls `part(i)` for every i in [0, `parts`), `parts` at most count(), and returns when all are done.
  void Run(int parts, const std::function<void(int)>& part);

private:
  void Serve();

  std::thread helper_;
  std::mutex mutex_;
  std::condition_variable wake_, done_;
  const std::function<void(int)>* part_ = nullptr;
  bool busy_ = false;
  bool stop_ = false;
};

}  // namespace platform::physics
