/*
 * Keeps one record per source, found by address in dictonary and walked through objectList, and
 * steps the tweens linked in each record. addTween() finds or makes the record, builds the tween
 * and links it; update() ticks the tweens and drops records that are stale or removable. Since
 * callbacks may remove tweens and records or destroy the tweener, removed objects are kept until
 * the outermost update ends, and the life token is tested after each step that can run callbacks.
 */
#include "tavik/platform/tweener/TK_TweenerBase.h"

#include <set>
#include <vector>

#include "tavik/platform/events/TK_TweenerEvent.h"

namespace tavik {
namespace {

// Counts the nested updates of all tweeners together, because a callback in one tweener may update
// or change another.
int& updateDepth() {
  static int depth = 0;
  return depth;
}

// Never deleted, so it can still be used by tweeners that are destroyed at program exit.
std::vector<std::shared_ptr<void>>& graveyard() {
  static auto* kept = new std::vector<std::shared_ptr<void>>();
  return *kept;
}

std::set<std::string> keysOf(const TweenProps& options) {
  std::set<std::string> keys;
  for (const TweenProp& p : options) keys.insert(p.name);
  return keys;
}

}  // namespace

TK_TweenerBase::UpdateScope::UpdateScope() { ++updateDepth(); }

TK_TweenerBase::UpdateScope::~UpdateScope() {
  if (--updateDepth() > 0) return;
  auto& kept = graveyard();
  while (!kept.empty()) {
    // Each entry leaves the vector before it is freed, so a destructor that comes back to this
    // list finds it in a consistent state.
    std::shared_ptr<void> last = std::move(kept.back());
    kept.pop_back();
  }
}

void TK_TweenerBase::retire(std::shared_ptr<void> unlinked) {
  // With no update running, the pointer is just released on return, which frees the object if this
  // was the last owner.
  if (unlinked && updateDepth() > 0) graveyard().push_back(std::move(unlinked));
}

TK_TweenerBase::~TK_TweenerBase() {
  for (TK_TweenObject* r = objectList.firstItem; r; r = r->next) r->listed = false;
  for (auto& [key, record] : dictonary) record->destroy();
}

TK_TweenObject* TK_TweenerBase::recordFor(TweenTarget* source) {
  if (source) {
    auto it = dictonary.find(source);
    if (it != dictonary.end()) return it->second.get();
  }
  auto record = std::make_shared<TK_TweenObject>(source);
  record->tweener = this;
  // Without a source the record's own address is the key. Two timeouts with a null source thus get
  // two separate records, and getTweenObject() finds neither.
  record->key = source ? static_cast<const void*>(source) : record.get();
  record->listed = true;
  objectList.linkHead(record.get());
  return dictonary.emplace(record->key, std::move(record)).first->second.get();
}

TK_TweenObject* TK_TweenerBase::liveRecordOf(TweenTarget* source) {
  TK_TweenObject* record = getTweenObject(source);
  if (record && record->stale()) {
    // No notice is given, because the caller is about to add work for this source; a notice could
    // run the complete callback in between.
    removeRecord(record, false);
    return nullptr;
  }
  return record;
}

// The record leaves the chain but keeps its next for walks standing on it, and retire() takes over
// the dictionary's ownership. The notice comes last, since its callbacks may destroy the tweener.
// Outside an update the record may already be freed on return, so callers must not read it
// afterwards.
void TK_TweenerBase::removeRecord(TK_TweenObject* record, bool notify) {
  objectList.unlinkKeepNext(record);
  record->listed = false;
  record->destroy();
  auto node = dictonary.extract(record->key);
  if (!node.empty()) retire(std::move(node.mapped()));
  if (notify) onRecordRemoved();
}

std::shared_ptr<TK_Tween> TK_TweenerBase::makeTween(TweenTarget* source, TweenProps tweenOptions,
                                                    const TimeOptions& timeOptions, std::int32_t mode) {
  TK_TweenObject* existing = liveRecordOf(source);
  TK_TweenObject* record = existing ? existing : recordFor(source);
  try {
    return std::make_shared<TK_Tween>(dictonary.at(record->key), std::move(tweenOptions), timeOptions, mode);
  } catch (...) {
    if (!existing) removeRecord(record, false);  // leaves no empty record behind
    throw;
  }
}

std::shared_ptr<TK_Tween> TK_TweenerBase::addTween(TweenTarget* source, TweenProps tweenOptions,
                                                   const TimeOptions& timeOptions, std::int32_t mode) {
  TK_TweenObject* existing = liveRecordOf(source);
  // An absent delay and an explicit 0 differ here: only the explicit one removes overlapping
  // tweens. A record emptied this way stays, and makeTween() uses it again.
  if (existing && timeOptions.delay && *timeOptions.delay <= 0) existing->removeMatchOptions(keysOf(tweenOptions));
  std::shared_ptr<TK_Tween> tween = makeTween(source, std::move(tweenOptions), timeOptions, mode);
  tween->object->add(tween.get());
  onTweenAdded();
  return tween;
}

std::shared_ptr<TK_Tween> TK_TweenerBase::getTween(TweenTarget* source, TweenProps tweenOptions,
                                                   const TimeOptions& timeOptions, std::int32_t mode) {
  return makeTween(source, std::move(tweenOptions), timeOptions, mode);
}

std::shared_ptr<TK_Tween> TK_TweenerBase::addEnterFrame(double time, TweenCallback updateFunction) {
  TimeOptions t;
  t.time = time;
  t.onUpdate = std::move(updateFunction);
  // No source and no properties: the tween serves only for its timing. With a time of 3 the
  // function runs in updates 1, 2 and 3.
  return addTween(nullptr, {}, t);
}

std::shared_ptr<TK_Tween> TK_TweenerBase::addTimeout(double time, TweenCallback completeFunction) {
  return addTimeoutFrom(nullptr, time, std::move(completeFunction));
}

std::shared_ptr<TK_Tween> TK_TweenerBase::addTimeoutFrom(TweenTarget* source, double time,
                                                         TweenCallback completeFunction) {
  TimeOptions t;
  t.time = time;
  t.onComplete = std::move(completeFunction);
  return addTween(source, {}, t);
}

void TK_TweenerBase::remove(const TweenTarget* source) {
  TK_TweenObject* record = getTweenObject(source);
  if (!record) return;
  record->removeAll();
  // Priority tweens survive removeAll(), and then their record has to stay.
  if (!record->tweenList.firstItem) removeRecord(record);
}

void TK_TweenerBase::remove(const TweenTarget* source, const TweenProps& tweenOptions) {
  TK_TweenObject* record = getTweenObject(source);
  if (!record) return;
  record->removeMatchOptions(keysOf(tweenOptions));
  if (!record->tweenList.firstItem) removeRecord(record);
}

void TK_TweenerBase::clear() {
  for (TK_TweenObject* record = objectList.firstItem; record;) {
    // Read before the removal, which may free the record at once when no update is running.
    TK_TweenObject* next = record->next;
    if (record->listed) {
      record->removeAll();
      if (!record->tweenList.firstItem) removeRecord(record);
    }
    record = next;
  }
}

void TK_TweenerBase::pause(const TweenTarget* source) {
  if (TK_TweenObject* record = getTweenObject(source)) record->paused = true;
}

void TK_TweenerBase::play(const TweenTarget* source, bool playAllTweens) {
  TK_TweenObject* record = getTweenObject(source);
  if (!record) return;
  record->paused = false;
  // A tween advances only if neither its record nor its own timing is paused. pause() sets the
  // record's flag alone, so tweens paused singly stay so unless playAllTweens is given.
  if (playAllTweens)
    for (TK_Tween* t = record->tweenList.firstItem; t; t = t->next) t->timing.paused = false;
}

void TK_TweenerBase::pauseAll() {
  for (TK_TweenObject* r = objectList.firstItem; r; r = r->next) r->paused = true;
}

void TK_TweenerBase::playAll() {
  for (TK_TweenObject* r = objectList.firstItem; r; r = r->next) r->paused = false;
}

void TK_TweenerBase::rewind(const TweenTarget* source) {
  if (TK_TweenObject* record = getTweenObject(source))
    for (TK_Tween* t = record->tweenList.firstItem; t; t = t->next) t->frame = 0;
}

TK_TweenObject* TK_TweenerBase::getTweenObject(const TweenTarget* source) const {
  if (!source) return nullptr;
  auto it = dictonary.find(source);
  return it == dictonary.end() ? nullptr : it->second.get();
}

void TK_TweenerBase::update(runtime::Event* event) {
  UpdateScope scope;
  std::shared_ptr<const bool> alive = lifeToken();
  updatePools(event);
  if (!*alive) return;
  // New records are linked at the head, so one added by a tween's callback lies behind this walk
  // and waits for the next pass.
  for (TK_TweenObject* record = objectList.firstItem; record;) {
    if (record->listed && record->stale()) {  // its pooled source was given back: dropped uncalled
      TK_TweenObject* next = record->next;
      removeRecord(record);
      if (!*alive) return;
      record = next;
      continue;
    }
    if (record->listed && !record->paused) {
      for (TK_Tween* tween = record->tweenList.firstItem; tween; tween = tween->next) {
        // A tween removed by a callback can still be reached here, kept alive by retire(); the
        // linked flag stops it from being ticked.
        if (!tween->linked || tween->timing.paused) continue;
        tween->tick();
        if (!*alive) return;
      }
    }
    // Read after the ticks, so that changes their callbacks made to the chain are taken into
    // account.
    TK_TweenObject* next = record->next;
    if (record->listed && record->removable) {
      removeRecord(record);
      if (!*alive) return;
    }
    record = next;
  }
  if (_fastMode && event) {
    // The null event keeps this second pass from starting a third. It is a full update, so
    // attached pools are stepped again too.
    update(nullptr);
    if (!*alive) return;
  }
  afterUpdate();
}

void TK_TweenerBase::addCompleteCallback(TweenCallback callback, bool removeAfter) {
  completeCallback = std::move(callback);
  removeAfterCall = removeAfter;
}

bool TK_TweenerBase::finishWork() {
  std::shared_ptr<const bool> alive = lifeToken();
  if (completeCallback) {
    // The copy stays valid if the callback replaces or clears completeCallback while it runs.
    // Forgetting the old one before the call lets a callback registered from inside survive.
    TweenCallback callback = completeCallback;
    if (removeAfterCall) completeCallback = nullptr;
    callback();
    if (!*alive) return false;
  }
  dispatchEvent(TK_TweenerEvent(TK_TweenerEvent::ALL_TWEENS_FINISHED));
  return *alive;
}

void TK_TweenerBase::destroy() {
  // Records that hold priority tweens outlast clear(); the loop below drops them without notice,
  // so the chain ends up empty.
  clear();
  completeCallback = nullptr;
  removeAfterCall = false;
  while (TK_TweenObject* record = objectList.firstItem) removeRecord(record, false);
  dictonary.clear();
}

}  // namespace tavik
