/*
 * Loads, saves and clears score records in named local stores. The store and the caller never
 * share one record: a clone crosses the boundary each way, so play changes nothing in the store
 * until saveGame(). Loading also applies the level counts given to the constructor, which a clone
 * does not carry.
 */
#include "tavik/platform/progress/TK_GameProgress.h"

#include <algorithm>

#include "runtime/Log.h"

namespace tavik {

TK_GameProgress::TK_GameProgress(std::uint32_t totalLevels, std::uint32_t minOpenedLevels, bool minimalIsBest)
    : totalLevels_(totalLevels), minOpenedLevels_(std::max<std::uint32_t>(1, minOpenedLevels)),
      minimalIsBest_(minimalIsBest) {
  runtime::registerClassAlias(TK_GameScore::ALIAS, [] { return std::make_shared<TK_GameScore>(); });
}

// The record is stored before init(), so the stored copy has no level list yet, and a later load
// of it builds one for the count then in use.
std::shared_ptr<TK_GameScore> TK_GameProgress::writeFresh(runtime::SharedObject& store) {
  auto fresh = std::make_shared<TK_GameScore>();
  store.data()[SCORE] = runtime::Value(std::shared_ptr<runtime::Externalizable>(fresh->clone()));
  store.flush(static_cast<int>(minDiskSpace));
  return fresh;
}

std::shared_ptr<TK_GameScore> TK_GameProgress::loadGame(const std::string& slotName) {
  runtime::SharedObject& store = *runtime::SharedObject::getLocal(slotName);
  std::shared_ptr<TK_GameScore> score;
  const runtime::Value* stored = store.data().get(SCORE);
  if (stored)
    if (auto record = std::dynamic_pointer_cast<TK_GameScore>(stored->object())) score = record->clone();
  if (!score) {
    // Something else under the record's key is never written over: its file is kept aside.
    if (stored && !stored->isNull()) store.keepAside("holds no score record under \"" + std::string(SCORE) + "\"");
    score = writeFresh(store);
  }
  // False when the stored list has another length, say 20 levels against 25 now. The fresh record
  // has no list, so the second init() always succeeds.
  if (!score->init(totalLevels_, minOpenedLevels_, minimalIsBest_)) {
    score = writeFresh(store);
    score->init(totalLevels_, minOpenedLevels_, minimalIsBest_);
    runtime::trace("Изменилось количество уровней, произошла перезапись слота " + slotName);
  }
  return score;
}

void TK_GameProgress::saveGame(const std::string& slotName, const TK_GameScore& score) {
  runtime::SharedObject& store = *runtime::SharedObject::getLocal(slotName);
  store.data()[SCORE] = runtime::Value(std::shared_ptr<runtime::Externalizable>(score.clone()));
  store.flush(static_cast<int>(minDiskSpace));
}

void TK_GameProgress::clearSlot(const std::string& slotName) { runtime::SharedObject::getLocal(slotName)->clear(); }

}  // namespace tavik
