/*
 * Keeps the best result per level and merges each finished level into it. init() must follow
 * construction, clone() and readExternal(), because the counts it sets bound the solved and opened
 * totals and are not serialised. Copying and saving share writeExternal() and readExternal(), so a
 * field left out of that pair is lost in clones as well as in stores.
 */
#include "tavik/platform/progress/TK_GameScore.h"

#include <algorithm>

#include "runtime/ByteArray.h"
#include "runtime/Errors.h"
#include "runtime/Numbers.h"

namespace tavik {
namespace {
// Known before main() runs, so that no store can be opened while the record's class is unknown.
[[maybe_unused]] const bool aliasRegistered = [] {
  runtime::registerClassAlias(TK_GameScore::ALIAS, [] { return std::make_shared<TK_GameScore>(); });
  return true;
}();
}  // namespace

bool TK_GameScore::init(std::uint32_t totalLevels, std::uint32_t minOpenedLevels, bool minimalIsBest) {
  totalLevels_ = totalLevels;
  minOpenedLevels_ = std::max<std::uint32_t>(1, minOpenedLevels);
  minimalIsBest_ = minimalIsBest;
  if (userData.isNull()) userData = runtime::Record{};
  if (awards.isNull()) awards = runtime::Record{};
  // Only a missing list is built; the settings above have been overwritten by now, even when the
  // result is false.
  if (!levels_) {
    levels_.emplace(totalLevels);
    return true;
  }
  return levels_->size() == totalLevels;
}

LevelScore* TK_GameScore::level(std::uint32_t n) {
  if (!levels_ || n < 1 || n > levels_->size()) return nullptr;
  return &(*levels_)[n - 1];
}

const LevelScore* TK_GameScore::getLevel(std::uint32_t n) const { return const_cast<TK_GameScore*>(this)->level(n); }

bool TK_GameScore::saveScore(std::int32_t stars, std::int32_t time, std::int32_t score, std::uint32_t levelNumber) {
  std::uint32_t solvedBefore = solvedLevels();
  bool improved = false;
  if (LevelScore* record = level(levelNumber)) {
    bool wasSolved = record->solved;
    record->stars = std::max(record->stars, stars);
    // An unsolved record holds time 0, which min() would keep for good, so the first solve takes
    // the time as given.
    record->time = wasSolved ? std::min(record->time, time) : time;
    bool better = minimalIsBest_ ? score < record->score : score > record->score;
    // An unsolved record also holds score 0, which no positive score can beat when the smallest
    // wins. The first solve is therefore stored regardless: 40 is kept though 40 < 0 fails, and
    // the result is false; a later 30 beats 40 and returns true.
    if (better || (!wasSolved && minimalIsBest_)) {
      record->score = score;
      improved = better && wasSolved;
    }
    record->solved = true;
  }
  // Set only on the step from incomplete to complete: with 10 levels, going from 9 solved to 10.
  // Replaying a level of a finished game does not set it again, and a total of 0 never sets it.
  if (solvedLevels() == totalLevels_ && solvedBefore < totalLevels_) gameComplete = true;
  return improved;
}

bool TK_GameScore::levelIsSolved(std::uint32_t n) const {
  const LevelScore* record = getLevel(n);
  return record && record->solved;
}

void TK_GameScore::clearLevel(std::uint32_t n) {
  if (LevelScore* record = level(n)) *record = LevelScore{};
}

void TK_GameScore::clearScore() {
  if (levels_) std::fill(levels_->begin(), levels_->end(), LevelScore{});
}

std::int32_t TK_GameScore::totalScore() {
  std::int64_t sum = 0;
  if (levels_)
    for (const LevelScore& l : *levels_) sum += l.score;
  totalScoreCache_ = static_cast<std::uint32_t>(sum);
  return static_cast<std::int32_t>(sum);
}

std::uint32_t TK_GameScore::solvedLevels() const {
  std::uint32_t n = 0;
  // Bounded by both counts: totalLevels_ is 0 after readExternal(), and the list may be absent or
  // shorter, so indexing stays in range.
  std::size_t counted = std::min<std::size_t>(totalLevels_, levelCount());
  for (std::size_t i = 0; i < counted; ++i) n += (*levels_)[i].solved ? 1 : 0;
  return n;
}

std::int32_t TK_GameScore::openedLevels() const {
  // Added in 64 bits so that a huge minimum cannot wrap. With 20 levels and a minimum of 3, 5
  // solved opens 8 and 19 solved opens 20.
  return static_cast<std::int32_t>(std::min<std::uint64_t>(std::uint64_t{solvedLevels()} + minOpenedLevels_, totalLevels_));
}

std::uint32_t TK_GameScore::bestTimeLevels() const {
  if (!levels_) return 0;
  return static_cast<std::uint32_t>(std::count_if(levels_->begin(), levels_->end(), [](auto& l) { return l.time >= 1000; }));
}

std::uint32_t TK_GameScore::bestSolvedLevels() const {
  if (!levels_) return 0;
  return static_cast<std::uint32_t>(std::count_if(levels_->begin(), levels_->end(), [](auto& l) { return l.stars == 3; }));
}

std::shared_ptr<TK_GameScore> TK_GameScore::clone() const {
  runtime::ByteArray bytes;
  writeExternal(bytes);
  auto copy = std::make_shared<TK_GameScore>();
  copy->readExternal(bytes);
  return copy;
}

void TK_GameScore::writeExternal(runtime::DataOutput& out) const {
  out.writeObject(awards);
  out.writeObject(userData);
  out.writeBoolean(minimalIsBest_);
  out.writeBoolean(enableMusic);
  out.writeBoolean(enableSound);
  out.writeBoolean(gameComplete);
  out.writeUnsignedInt(totalScoreCache_);
  runtime::Value levels;
  if (levels_) {
    runtime::Array list;
    for (const LevelScore& l : *levels_) {
      runtime::Record r;
      r["solved"] = l.solved;
      r["stars"] = l.stars;
      r["time"] = l.time;
      r["score"] = l.score;
      list.emplace_back(std::move(r));
    }
    levels = std::move(list);
  }
  out.writeObject(levels);
}

// The fields carry no names, so the reads must keep the exact order of writeExternal(). A throw
// leaves the fields read so far changed.
void TK_GameScore::readExternal(runtime::DataInput& in) {
  awards = in.readObject();
  userData = in.readObject();
  minimalIsBest_ = in.readBoolean();
  enableMusic = in.readBoolean();
  enableSound = in.readBoolean();
  gameComplete = in.readBoolean();
  totalScoreCache_ = in.readUnsignedInt();
  runtime::Value levels = in.readObject();
  totalLevels_ = 0;
  minOpenedLevels_ = 0;
  levels_.reset();
  if (levels.isNull()) return;
  if (!levels.isArray()) throw runtime::Error("TK_GameScore: the level list is not a list");
  levels_.emplace();
  for (const runtime::Value& item : *levels.array()) {
    if (!item.isRecord()) throw runtime::Error("TK_GameScore: a level record is not a record");
    // A missing key reads as 0, and a missing "solved" as false.
    auto number = [&](const char* key) {
      const runtime::Value* v = item.get(key);
      return v ? runtime::toInt32(v->asNumber()) : 0;
    };
    const runtime::Value* solved = item.get("solved");
    levels_->push_back({solved && solved->asBool(), number("stars"), number("time"), number("score")});
  }
}

}  // namespace tavik
