#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/Value.h"

namespace olvana {

// The stored queue of event records not yet taken by the server: the list `unsentEvents` of a
// local store, flushed whenever records are added or a batch is confirmed, so a record survives
// restarts and kills until a reply confirmed it, and a confirmed one is not sent again. A batch
// taken for sending stays stored (marked in flight, in memory only) until complete() removes it;
// requeue() moves it back to the end as waiting, which loses nothing if the program ends before it
// reaches the disk, so it waits for the store's next flush. The queue holds at most kMax records:
// appending beyond them, or a stored list longer than that when it is first read, drops the
// oldest and stores `partialData` = true for good. Each record's JSON text is kept beside it,
// made when it is added (or when the store is first read), so taking a batch costs no serialising.
class EventQueue {
 public:
  static constexpr std::size_t kMax = 1000;

  struct Batch {
    std::uint64_t id = 0;            // 0: no batch
    std::vector<std::string> texts;  // the records' JSON texts, in order
  };

  explicit EventQueue(std::string storeName) : storeName_(std::move(storeName)) {}

  // Appends the records in order and flushes; returns how many old records the cap dropped.
  std::size_t append(runtime::Array records);
  // append(), then the first `limit` appended records as one batch in flight (the rest wait).
  Batch appendAndTake(runtime::Array records, std::size_t limit = kMax);
  // The first `limit` waiting records, in order, as one batch in flight (id 0 when none waits).
  Batch takeWaiting(std::size_t limit = kMax);
  // The batch was delivered (or refused for good): its records leave the store, and the store is
  // flushed.
  void complete(std::uint64_t batch);
  // The batch failed: its records move to the end of the queue and wait again.
  void requeue(std::uint64_t batch);
  // The stored records as they are now (tests and diagnostics).
  runtime::Array records();
  // Frees up to `max` of the records that complete() took out (freeing a large batch at once
  // would hold up a frame); returns how many wait to be freed.
  std::size_t releaseRetired(std::size_t max);

  std::size_t size();
  std::size_t inFlight() const;

 private:
  runtime::Array& stored();
  void flush();
  Batch markFrom(std::size_t first, std::size_t limit);
  // Drops the oldest records beyond kMax and marks the data partial; how many were dropped.
  std::size_t dropOldest(runtime::Array& a);
  // Keeps the stored records whose mark passes `keep`, then appends the others when `moveBack`.
  void partition(std::uint64_t batch, bool moveBack);

  std::string storeName_;
  std::vector<std::uint64_t> marks_;  // per stored record: its batch in flight, 0 while waiting
  std::vector<std::string> texts_;    // per stored record: its JSON text
  runtime::Array retired_;            // delivered records not yet freed
  std::uint64_t nextBatch_ = 1;
};

}  // namespace olvana
