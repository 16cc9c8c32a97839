#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "runtime/EventDispatcher.h"
#include "tavik/platform/data/LinkedChain.h"
#include "tavik/platform/tweener/TK_Tween.h"
#include "tavik/platform/tweener/TK_TweenObject.h"

namespace tavik {

// engine-internal: what TK_Tweener and TK_TweenPool share. Time is counted in update() calls: a
// tween with delay D and time T writes first in update D + 1 and last in update D + T;
// addTimeout(T, f) calls f in the T-th update after the call. Sources are kept by address and
// not owned; every callback may change any tweener, also the one being updated. Raises
// "TE_allTweensFinished" (TK_TweenerEvent) when it runs out of tweens.
class TK_TweenerBase : public runtime::EventDispatcher {
 public:
  ~TK_TweenerBase() override;

  // Overlap removal (only with an explicit delay <= 0), then a new tween linked at the head of the
  // source's record. Throws for an option key the source lacks (then nothing is linked).
  std::shared_ptr<TK_Tween> addTween(TweenTarget* source, TweenProps tweenOptions,
                                     const TimeOptions& timeOptions = {}, std::int32_t mode = 1);
  // A tween bound to the source's record but never linked: its owner steps it with nextFrame().
  std::shared_ptr<TK_Tween> getTween(TweenTarget* source, TweenProps tweenOptions,
                                     const TimeOptions& timeOptions = {}, std::int32_t mode = 1);
  // Calls the function in each of the next `time` updates.
  std::shared_ptr<TK_Tween> addEnterFrame(double time, TweenCallback updateFunction);
  // Calls the function in the `time`-th update from now.
  std::shared_ptr<TK_Tween> addTimeout(double time, TweenCallback completeFunction);
  // The same timeout, cancelled together with the source's tweens by remove(source).
  std::shared_ptr<TK_Tween> addTimeoutFrom(TweenTarget* source, double time, TweenCallback completeFunction);

  // Without options: every tween of the source but the priority ones; with options: the overlap
  // removal with their keys. Nothing happens for a source without a record.
  void remove(const TweenTarget* source);
  void remove(const TweenTarget* source, const TweenProps& tweenOptions);
  // Removes every tween but the priority tweens.
  void clear();
  void pause(const TweenTarget* source);
  void play(const TweenTarget* source, bool playAllTweens = false);
  void pauseAll();
  void playAll();
  // Puts the frame counter of each of the source's tweens back to 0.
  void rewind(const TweenTarget* source);
  TK_TweenObject* getTweenObject(const TweenTarget* source) const;

  // One step; `event` is the per-frame event when a listener calls it.
  virtual void update(runtime::Event* event = nullptr);
  // Called when the tweener runs out of tweens; replaces an earlier callback.
  void addCompleteCallback(TweenCallback callback, bool removeAfterCall = true);
  // Drops every tween and record and forgets the callback.
  virtual void destroy();

  // Two steps per per-frame event (a direct update() still advances one).
  bool fastMode() const { return _fastMode; }
  void setFastMode(bool on) { _fastMode = on; }
  virtual bool isEmpty() const { return objectList.firstItem == nullptr; }

  // engine-internal
  bool paused = false;
  bool _fastMode = false;
  bool removeAfterCall = false;
  TweenCallback completeCallback;
  std::unordered_map<const void*, std::shared_ptr<TK_TweenObject>> dictonary;
  LinkedChain<TK_TweenObject> objectList;
  // Drops an unlinked tween or record, or keeps it until the outermost update of any tweener
  // ends, so that walks standing on it stay valid.
  static void retire(std::shared_ptr<void> unlinked);

 protected:
  TK_TweenerBase() = default;
  virtual void onTweenAdded() {}
  // After a record was removed by an update, remove() or clear().
  virtual void onRecordRemoved() {}
  virtual void updatePools(runtime::Event*) {}
  virtual void afterUpdate() {}
  // Calls (and, with removeAfterCall, first forgets) the complete callback, then raises the event.
  // False when the tweener was destroyed meanwhile.
  bool finishWork();

  struct UpdateScope {
    UpdateScope();
    ~UpdateScope();
  };

 private:
  std::shared_ptr<TK_Tween> makeTween(TweenTarget* source, TweenProps tweenOptions,
                                      const TimeOptions& timeOptions, std::int32_t mode);
  TK_TweenObject* recordFor(TweenTarget* source);
  // The source's record, or null; a stale one (of an ended life) is removed first.
  TK_TweenObject* liveRecordOf(TweenTarget* source);
  void removeRecord(TK_TweenObject* record, bool notify = true);
};

}  // namespace tavik
