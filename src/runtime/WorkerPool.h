#pragma once
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace runtime {

// A fixed set of worker threads running queued jobs in submission order (each job on one thread,
// several at once). Jobs touch only data handed to them: nothing of the display list, the stage
// or the engine; and never wait for the thread that queued them (a helping waiter may run them
// itself). A job that throws is counted as run. The pool is owned and driven from one
// thread (the main thread); the destructor drops the jobs not yet started, waits for the running
// ones and joins the threads.
class WorkerPool {
 public:
  using Job = std::function<void()>;

  // At least one thread.
  explicit WorkerPool(unsigned threads);
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  // Threads worth starting on this machine for work that the main thread waits for (and helps
  // with): one per core besides the main thread's, at most `limit`; 0 on a single core.
  static unsigned defaultThreads(unsigned limit = 8);

  unsigned threads() const { return static_cast<unsigned>(threads_.size()); }
  // Queues a job; returns its ticket (0, 1, 2, ... in submission order).
  std::size_t submit(Job job);
  // True once the job of that ticket has run (or was dropped by cancel()).
  bool done(std::size_t ticket) const;
  // Waits until the job has run, at most `timeoutMs` of real time (negative: without limit).
  // True when it has. With `help`, the waiting thread runs queued jobs itself meanwhile (each to
  // its end, so the wait may last longer than the limit).
  bool wait(std::size_t ticket, double timeoutMs = -1, bool help = false);
  // Drops every job not yet started (they count as done without running) and waits for the
  // running ones, so that the data of every job submitted so far may be freed.
  void cancel();

 private:
  void run();
  // Runs one job; called and returns with the lock held.
  void runOne(std::unique_lock<std::mutex>& lock);

  mutable std::mutex mutex_;
  mutable std::condition_variable work_, finished_;
  std::deque<std::pair<std::size_t, Job>> queue_;
  std::vector<bool> done_;  // by ticket
  std::size_t running_ = 0;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace runtime
