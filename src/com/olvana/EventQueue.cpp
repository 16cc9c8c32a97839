/*
 * Keeps three lists in step by index: the stored records, their batch marks and their JSON texts.
 * Methods that touch the records go through stored(), which rebuilds the two memory-only lists
 * when their length no longer fits the store. Records are appended, taken as a batch, and then
 * settled by complete() or requeue() with that batch's id.
 */
#include "com/olvana/EventQueue.h"

#include <algorithm>

#include "com/olvana/SendraLogger.h"
#include "runtime/Json.h"
#include "runtime/SharedObject.h"

namespace olvana {

runtime::Array& EventQueue::stored() {
  runtime::Value& list = runtime::SharedObject::getLocal(storeName_)->data()["unsentEvents"];
  if (!list.isArray()) list = runtime::Array{};
  runtime::Array& a = *list.array();
  // Length is the only sign looked at, so code that adds or removes records must change all three
  // lists together.
  if (a.size() != marks_.size()) {
    // First use, or the store was opened again: nothing of it is in flight. Entries that are not
    // records cannot be sent and are left out.
    a.erase(std::remove_if(a.begin(), a.end(), [](const runtime::Value& v) { return !v.isRecord(); }), a.end());
    marks_.assign(a.size(), 0);
    texts_.assign(a.size(), std::string());
    // Runs after the lists are sized, because it cuts all three, and before the texts are made, so
    // dropped records are not serialised.
    dropOldest(a);
    for (std::size_t i = 0; i < a.size(); ++i) texts_[i] = runtime::Json::stringify(a[i]);
  }
  return a;
}

void EventQueue::flush() { runtime::SharedObject::getLocal(storeName_)->flush(); }

std::size_t EventQueue::dropOldest(runtime::Array& a) {
  if (a.size() <= kMax) return 0;
  const std::size_t dropped = a.size() - kMax;
  const auto cut = static_cast<std::ptrdiff_t>(dropped);
  // Records in flight can be among the oldest. Their marks go with them, so a later complete() or
  // requeue() finds only what is left of the batch.
  a.erase(a.begin(), a.begin() + cut);
  marks_.erase(marks_.begin(), marks_.begin() + cut);
  texts_.erase(texts_.begin(), texts_.begin() + cut);
  runtime::SharedObject::getLocal(storeName_)->data()["partialData"] = true;
  SendraLogger::debug("The unsent events queue is full: dropped the " + std::to_string(dropped) + " oldest events.");
  return dropped;
}

std::size_t EventQueue::append(runtime::Array records) {
  runtime::Array& a = stored();
  for (auto& r : records) {
    if (!r.isRecord()) continue;
    // Serialised before the move below takes the record's content.
    texts_.push_back(runtime::Json::stringify(r));
    a.push_back(std::move(r));
    marks_.push_back(0);
  }
  std::size_t dropped = dropOldest(a);
  flush();
  return dropped;
}

EventQueue::Batch EventQueue::markFrom(std::size_t first, std::size_t limit) {
  runtime::Array& a = stored();
  Batch b;
  for (std::size_t i = first; i < a.size() && b.texts.size() < limit; ++i) {
    if (marks_[i] != 0) continue;
    // An id is drawn only once a waiting record is found, so an empty batch keeps id 0.
    if (b.id == 0) b.id = nextBatch_++;
    marks_[i] = b.id;
    b.texts.push_back(texts_[i]);
  }
  return b;
}

EventQueue::Batch EventQueue::appendAndTake(runtime::Array records, std::size_t limit) {
  std::size_t before = stored().size();
  std::size_t dropped = append(std::move(records));
  // With 990 stored and 20 appended, 10 are dropped and the new records start at 980. If the cap
  // cuts into the new ones as well, they start at 0.
  std::size_t first = before > dropped ? before - dropped : 0;
  return markFrom(first, limit);
}

EventQueue::Batch EventQueue::takeWaiting(std::size_t limit) { return markFrom(0, limit); }

void EventQueue::complete(std::uint64_t batch) {
  if (batch == 0) return;
  partition(batch, false);
  flush();
}

void EventQueue::requeue(std::uint64_t batch) {
  if (batch != 0) partition(batch, true);
}

void EventQueue::partition(std::uint64_t batch, bool moveBack) {
  runtime::Array& a = stored();
  runtime::Array kept, moved;
  std::vector<std::uint64_t> keptMarks;
  std::vector<std::string> keptTexts, movedTexts;
  kept.reserve(a.size());
  keptMarks.reserve(a.size());
  keptTexts.reserve(a.size());
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (marks_[i] == batch) {
      if (!moveBack) {
        retired_.push_back(std::move(a[i]));
        continue;
      }
      moved.push_back(std::move(a[i]));
      movedTexts.push_back(std::move(texts_[i]));
    } else {
      kept.push_back(std::move(a[i]));
      keptMarks.push_back(marks_[i]);
      keptTexts.push_back(std::move(texts_[i]));
    }
  }
  // With A B C D stored and B in flight, requeueing gives A C D B, all in step with their marks
  // and texts.
  for (std::size_t i = 0; i < moved.size(); ++i) {
    kept.push_back(std::move(moved[i]));
    keptMarks.push_back(0);
    keptTexts.push_back(std::move(movedTexts[i]));
  }
  a = std::move(kept);
  marks_ = std::move(keptMarks);
  texts_ = std::move(keptTexts);
}

runtime::Array EventQueue::records() { return stored(); }

std::size_t EventQueue::releaseRetired(std::size_t max) {
  std::size_t n = std::min(max, retired_.size());
  // Taken from the end, so the records that stay are not shifted.
  retired_.erase(retired_.end() - static_cast<std::ptrdiff_t>(n), retired_.end());
  // erase() keeps the array's capacity; the swap with an empty one gives it back.
  if (retired_.empty()) runtime::Array().swap(retired_);
  return retired_.size();
}

std::size_t EventQueue::size() { return stored().size(); }

std::size_t EventQueue::inFlight() const {
  return static_cast<std::size_t>(std::count_if(marks_.begin(), marks_.end(), [](std::uint64_t m) { return m != 0; }));
}

}  // namespace olvana
