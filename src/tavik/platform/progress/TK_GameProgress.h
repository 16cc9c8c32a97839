#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/SharedObject.h"
#include "tavik/platform/progress/TK_GameScore.h"

namespace tavik {

// Save slots: each a named local store (opened once, kept for the run by the runtime) holding one
// TK_GameScore under "score". Stores are written atomically; an unreadable one is kept aside by
// the store and the slot starts fresh.
class TK_GameProgress {
 public:
  static constexpr const char* SCORE = "score";

  // Registers the score record's class alias.
  explicit TK_GameProgress(std::uint32_t totalLevels = 0, std::uint32_t minOpenedLevels = 1, bool minimalIsBest = false);

  // The slot's record, initialised; a missing record, or one with another level count, is
  // replaced by a fresh one, which is written at once (the latter with a trace line); a value of
  // another kind under the key first has its file kept aside, never written over.
  std::shared_ptr<TK_GameScore> loadGame(const std::string& slotName);
  // Stores a copy of the record and flushes the slot; later changes need another saveGame.
  void saveGame(const std::string& slotName, const TK_GameScore& score);
  void clearSlot(const std::string& slotName);
  // Slots are not listed.
  std::optional<std::vector<std::string>> getSlotNames() const { return std::nullopt; }

  std::uint32_t minDiskSpace = 1024;

 private:
  std::shared_ptr<TK_GameScore> writeFresh(runtime::SharedObject& store);

  std::uint32_t totalLevels_;
  std::uint32_t minOpenedLevels_;
  bool minimalIsBest_;
};

}  // namespace tavik
