/*
 * Runs queued jobs on a fixed set of threads, with one mutex guarding the queue, the done flags
 * and the counters. submit() queues a job and wakes a worker; run() and a helping wait() both go
 * through runOne(), which lets go of the lock while the job runs and then signals finished_.
 */
#include "runtime/WorkerPool.h"

#include <algorithm>
#include <chrono>

namespace runtime {

WorkerPool::WorkerPool(unsigned threads) {
  threads = std::max(1u, threads);
  threads_.reserve(threads);
  for (unsigned i = 0; i < threads; ++i) threads_.emplace_back([this] { run(); });
}

WorkerPool::~WorkerPool() {
  // Empties the queue first, so a worker woken with stopping_ set finds nothing to do and returns.
  cancel();
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  work_.notify_all();
  for (auto& t : threads_) t.join();
}

unsigned WorkerPool::defaultThreads(unsigned limit) {
  unsigned cores = std::thread::hardware_concurrency();
  if (cores <= 1) return 0;
  // With limit 8, 4 cores give 3 threads and 16 cores give 8; a limit of 0 counts as 1.
  return std::min(cores - 1, std::max(1u, limit));
}

std::size_t WorkerPool::submit(Job job) {
  std::size_t ticket;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // The ticket is an index into done_, which never shrinks, so old tickets stay valid.
    ticket = done_.size();
    done_.push_back(false);
    queue_.emplace_back(ticket, std::move(job));
  }
  work_.notify_one();
  return ticket;
}

bool WorkerPool::done(std::size_t ticket) const {
  std::lock_guard<std::mutex> lock(mutex_);
  return ticket < done_.size() && done_[ticket];
}

bool WorkerPool::wait(std::size_t ticket, double timeoutMs, bool help) {
  std::unique_lock<std::mutex> lock(mutex_);
  if (ticket >= done_.size()) return false;
  auto ready = [&] { return static_cast<bool>(done_[ticket]); };
  auto until = std::chrono::steady_clock::now() + std::chrono::duration<double, std::milli>(std::max(0.0, timeoutMs));
  while (!ready()) {
    if (help && !queue_.empty()) {
      runOne(lock);
      continue;
    }
    if (timeoutMs < 0) {
      finished_.wait(lock);
    } else if (finished_.wait_until(lock, until) == std::cv_status::timeout) {
      // The job may have finished just as the time ran out, so the flag is read once more.
      return ready();
    }
  }
  return true;
}

void WorkerPool::cancel() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (auto& entry : queue_) done_[entry.first] = true;
  queue_.clear();
  finished_.wait(lock, [&] { return running_ == 0; });
  finished_.notify_all();
}

void WorkerPool::run() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    work_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
    if (queue_.empty()) return;  // stopping
    runOne(lock);
  }
}

void WorkerPool::runOne(std::unique_lock<std::mutex>& lock) {
  // Taken out of the queue while still locked, since other threads may change the queue once the
  // lock is gone.
  auto [ticket, job] = std::move(queue_.front());
  queue_.pop_front();
  ++running_;
  lock.unlock();
  try {
    job();
  } catch (...) {
    // The job reports its own failures through its data; nothing may leave the thread.
  }
  job = nullptr;  // frees what the job holds before it counts as done
  lock.lock();
  --running_;
  done_[ticket] = true;
  finished_.notify_all();
}

}  // namespace runtime
