/*
 * Tests the worker pool with real threads: tickets, waits that run out, cancelling, teardown and
 * waiters that help. submit returns a ticket that wait and done take. Gates hold a worker at a
 * known point, so a job behind it is sure to be still queued.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "runtime/WorkerPool.h"

using runtime::WorkerPool;

namespace {

// Holds the jobs that wait on it until open() is called.
struct Gate {
  void wait() {
    std::unique_lock<std::mutex> lock(m);
    // The condition is tested before sleeping, so a gate opened earlier lets the caller straight
    // through, and a spurious wakeup goes back to sleep.
    cv.wait(lock, [&] { return opened; });
  }
  void open() {
    {
      std::lock_guard<std::mutex> lock(m);
      opened = true;
    }
    cv.notify_all();
  }
  std::mutex m;
  std::condition_variable cv;
  bool opened = false;
};

}  // namespace

TEST(WorkerPool, RunsEveryJobOnItsThreadsAndCountsAThrowingJobAsRun) {
  WorkerPool pool(3);
  EXPECT_EQ(pool.threads(), 3u);
  std::vector<int> results(20, 0);
  std::vector<std::size_t> tickets;
  const auto main = std::this_thread::get_id();
  std::atomic<bool> offMain{true};
  for (int i = 0; i < 20; ++i)
    tickets.push_back(pool.submit([&, i] {
      if (std::this_thread::get_id() == main) offMain = false;
      // Each job writes only its own element, and the vector keeps its size, so the jobs need no
      // lock.
      results[i] = i * i;
    }));
  std::size_t failing = pool.submit([] { throw std::runtime_error("no"); });
  for (std::size_t i = 0; i < tickets.size(); ++i) {
    EXPECT_EQ(tickets[i], i);
    EXPECT_TRUE(pool.wait(tickets[i]));
    EXPECT_EQ(results[i], static_cast<int>(i * i));
  }
  EXPECT_TRUE(pool.wait(failing));
  EXPECT_TRUE(offMain);
  EXPECT_FALSE(pool.done(999));
  // A ticket never handed out is not done, and a zero timeout returns without waiting.
  EXPECT_FALSE(pool.wait(999, 0));
}

TEST(WorkerPool, AWaitRunsOutAndCancelDropsTheJobsNotStarted) {
  WorkerPool pool(1);
  Gate gate;
  std::atomic<int> ran{0};
  std::size_t blocking = pool.submit([&] {
    gate.wait();
    ++ran;
  });
  std::size_t queued = pool.submit([&] { ++ran; });
  EXPECT_FALSE(pool.wait(blocking, 20));
  EXPECT_FALSE(pool.done(queued));
  // Another thread must open the gate, because cancel blocks this one until the running job ends.
  std::thread opener([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    gate.open();
  });
  pool.cancel();  // waits for the running job, drops the queued one
  opener.join();
  EXPECT_TRUE(pool.done(blocking));
  // A dropped job counts as done too; only ran tells that it did not run.
  EXPECT_TRUE(pool.done(queued));
  EXPECT_EQ(ran, 1);
}

TEST(WorkerPool, TheDestructorWaitsForTheRunningJobs) {
  std::atomic<bool> finished{false};
  {
    WorkerPool pool(2);
    pool.submit([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      finished = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_TRUE(finished);
}

TEST(WorkerPool, AHelpingWaiterRunsQueuedJobsItself) {
  WorkerPool pool(1);
  Gate gate, started;
  pool.submit([&] {  // the one worker is busy until the gate opens
    started.open();
    gate.wait();
  });
  started.wait();
  std::thread::id ranOn;
  std::size_t job = pool.submit([&] { ranOn = std::this_thread::get_id(); });
  // The only worker is held until after this wait, so without helping the job could not run and
  // the wait would not end.
  EXPECT_TRUE(pool.wait(job, -1, true));
  EXPECT_EQ(ranOn, std::this_thread::get_id());
  gate.open();
}
