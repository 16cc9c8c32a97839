#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/Externalizable.h"
#include "runtime/Value.h"

namespace tavik {

// The best result of one level.
struct LevelScore {
  bool solved = false;
  std::int32_t stars = 0;
  std::int32_t time = 0;  // seconds the level took
  std::int32_t score = 0;
};

// A game's progress: one best-result record per level (numbers from 1), the sound and music
// switches, a completion flag and two open records. Usable after init(). Serialises itself under
// the class alias "tavik.platform.progress.TK_GameScore" in a fixed field order.
class TK_GameScore : public runtime::Externalizable {
 public:
  static constexpr const char* ALIAS = "tavik.platform.progress.TK_GameScore";

  // Makes the open records and, without a level list, totalLevels fresh records. False (the list
  // left as it is) when a level list of another length is there already.
  bool init(std::uint32_t totalLevels = 0, std::uint32_t minOpenedLevels = 1, bool minimalIsBest = false);
  // Merges a finished level: the most stars, the better (smaller) time, the better score. True
  // only when the score improved on a level that was solved already.
  bool saveScore(std::int32_t stars, std::int32_t time, std::int32_t score, std::uint32_t levelNumber);
  // Null outside 1 to the record count.
  const LevelScore* getLevel(std::uint32_t levelNumber) const;
  bool levelIsSolved(std::uint32_t levelNumber) const;
  void clearLevel(std::uint32_t levelNumber);
  void clearScore();
  void saveAwards(runtime::Value newAwards) { awards = std::move(newAwards); }

  std::int32_t totalScore();
  std::uint32_t solvedLevels() const;
  std::int32_t openedLevels() const;
  std::uint32_t bestTimeLevels() const;
  std::uint32_t bestSolvedLevels() const;
  std::size_t levelCount() const { return levels_ ? levels_->size() : 0; }
  // A deep copy through the serialised form: total and minimum opened levels are 0 until init().
  std::shared_ptr<TK_GameScore> clone() const;

  std::string classAlias() const override { return ALIAS; }
  void writeExternal(runtime::DataOutput& out) const override;
  // Throws runtime::Error for a body that is not a score record.
  void readExternal(runtime::DataInput& in) override;

  runtime::Value awards;
  runtime::Value userData;
  bool enableMusic = true;
  bool enableSound = true;
  bool gameComplete = false;

 private:
  LevelScore* level(std::uint32_t levelNumber);
  std::optional<std::vector<LevelScore>> levels_;
  std::uint32_t totalLevels_ = 0;
  std::uint32_t minOpenedLevels_ = 0;
  bool minimalIsBest_ = false;
  std::uint32_t totalScoreCache_ = 0;
};

}  // namespace tavik
