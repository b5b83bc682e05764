#pragma once
// Splits a loop over [0, n) between the calling thread and one helper that waits between loops. Each part
// writes only its own elements, so the result is the same bits however many threads run.
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace velkaro_bound {

class TwoThreads {
public:
  /// With `threads` 1 every loop runs on the calling thread.
  explicit TwoThreads(int threads);
  ~TwoThreads();
  TwoThreads(const TwoThreads&) = delete;
  TwoThreads& operator=(const TwoThreads&) = delete;

  /// Calls `part(begin, end)` on ranges that together cover [0, n), and returns when all are done.
  void Run(size_t n, const std::function<void(size_t, size_t)>& part);

private:
  void Serve();

  std::thread helper_;
  std::mutex mutex_;
  std::condition_variable wake_, done_;
  const std::function<void(size_t, size_t)>* part_ = nullptr;
  size_t begin_ = 0, end_ = 0;
  bool busy_ = false;
  bool stop_ = false;
};

inline TwoThreads::TwoThreads(int threads) {
  if (threads > 1) helper_ = std::thread([this] { Serve(); });
}

inline TwoThreads::~TwoThreads() {
  if (!helper_.joinable()) return;
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_one();
  helper_.join();
}

inline void TwoThreads::Run(size_t n, const std::function<void(size_t, size_t)>& part) {
  if (!helper_.joinable() || n < 2) {
    part(0, n);
    return;
  }
  const size_t half = n / 2;
  {
    std::lock_guard lock(mutex_);
    part_ = &part;
    begin_ = half;
    end_ = n;
    busy_ = true;
  }
  wake_.notify_one();
  part(0, half);
  std::unique_lock lock(mutex_);
  done_.wait(lock, [this] { return !busy_; });
}

inline void TwoThreads::Serve() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return busy_ || stop_; });
    if (stop_) return;
    lock.unlock();
    (*part_)(begin_, end_);
    lock.lock();
    busy_ = false;
    done_.notify_one();
  }
}

}  // namespace velkaro_bound
