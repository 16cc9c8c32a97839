#include "runtime/FileWriter.h"

#include <pthread.h>

#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "runtime/AtomicFile.h"
#include "runtime/FramePollers.h"
#include "runtime/Log.h"
#include "runtime/ProcessState.h"

namespace runtime {
namespace {

struct Job {
  std::filesystem::path file;
  std::string bytes;
  bool remove = false;
  std::string failurePrefix;
};

// The members below the mutex are guarded by it.
struct State {
  std::thread thread;
  bool running = false;  // main thread only
  std::mutex mutex;
  std::condition_variable wake;  // work queued, or the thread asked to end
  std::condition_variable done;  // a job finished
  std::deque<Job> queue;
  std::filesystem::path current;  // the file being written; empty when none
  bool stopping = false;
  std::vector<std::string> failures;  // for the main thread to trace
};

// Replaced in a forked child: the parent's writer thread is not there, and the lock may have
// been held by it at the fork.
State*& holder() {
  static State* s = new State();
  return s;
}

State& state() { return *holder(); }

bool perform(const Job& job, std::string& error) {
  if (!job.remove) return AtomicFile::write(job.file, job.bytes, &error);
  std::error_code ec;
  std::filesystem::remove(job.file, ec);
  if (!ec) return true;
  error = "cannot delete " + job.file.filename().string() + ": " + ec.message();
  return false;
}

void work(State& s) {
  std::unique_lock<std::mutex> lock(s.mutex);
  for (;;) {
    s.wake.wait(lock, [&] { return s.stopping || !s.queue.empty(); });
    if (s.queue.empty()) return;  // stopping, and nothing is left
    Job job = std::move(s.queue.front());
    s.queue.pop_front();
    s.current = job.file;
    lock.unlock();
    std::string error;
    bool ok = perform(job, error);
    lock.lock();
    if (!ok) s.failures.push_back(job.failurePrefix + error);
    s.current.clear();
    s.done.notify_all();
  }
}

void traceFailures() {
  State& s = state();
  std::vector<std::string> failures;
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    failures.swap(s.failures);
  }
  for (const auto& f : failures) trace(f);
}

FileWriter::Outcome submit(Job job, std::string* error) {
  State& s = state();
  if (!s.running) {
    std::string why;
    if (perform(job, why)) return FileWriter::Outcome::Done;
    if (error) *error = why;
    return FileWriter::Outcome::Failed;
  }
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    // Only the latest content of a file matters: an earlier write not begun gives way, and the
    // file's place in the order is that of its latest write.
    s.queue.erase(std::remove_if(s.queue.begin(), s.queue.end(), [&](const Job& j) { return j.file == job.file; }),
                  s.queue.end());
    s.queue.push_back(std::move(job));
  }
  s.wake.notify_one();
  return FileWriter::Outcome::Queued;
}

void childAfterFork() { holder() = new State(); }

[[maybe_unused]] const bool atForkRegistered = pthread_atfork(nullptr, nullptr, &childAfterFork) == 0;

[[maybe_unused]] const bool resetRegistered = ProcessState::addReset(ProcessState::Layer::Runtime, &FileWriter::stop);

}  // namespace

FileWriter::Outcome FileWriter::write(const std::filesystem::path& file, std::string bytes,
                                      const std::string& failurePrefix, std::string* error) {
  return submit({file, std::move(bytes), false, failurePrefix}, error);
}

FileWriter::Outcome FileWriter::remove(const std::filesystem::path& file, const std::string& failurePrefix,
                                       std::string* error) {
  return submit({file, {}, true, failurePrefix}, error);
}

void FileWriter::settle(const std::filesystem::path& file) {
  State& s = state();
  if (!s.running) return;
  std::unique_lock<std::mutex> lock(s.mutex);
  s.done.wait(lock, [&] {
    return s.current != file && std::none_of(s.queue.begin(), s.queue.end(), [&](const Job& j) { return j.file == file; });
  });
}

void FileWriter::startBackground() {
  State& s = state();
  if (s.running) return;
  static const bool exitDrains = std::atexit([] { FileWriter::stop(); }) == 0;
  (void)exitDrains;
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    s.stopping = false;
  }
  s.thread = std::thread([&s] { work(s); });
  s.running = true;
  FramePollers::add(FramePollers::Poller::function(&traceFailures));
}

bool FileWriter::background() { return state().running; }

void FileWriter::drain() {
  State& s = state();
  if (s.running) {
    std::unique_lock<std::mutex> lock(s.mutex);
    s.done.wait(lock, [&] { return s.queue.empty() && s.current.empty(); });
  }
  traceFailures();
}

void FileWriter::stop() {
  State& s = state();
  if (!s.running) return;
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    s.stopping = true;
  }
  s.wake.notify_all();
  s.thread.join();  // it finishes the queue first
  s.running = false;
  FramePollers::remove(FramePollers::Poller::function(&traceFailures));
  traceFailures();
}

}  // namespace runtime
