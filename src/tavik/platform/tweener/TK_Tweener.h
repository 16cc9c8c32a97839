#pragma once
#include <cstdint>
#include <memory>

#include "tavik/platform/tweener/TK_TweenerBase.h"

namespace tavik {

class TK_TweenPool;

// A tweener stepped by its owner's update() once per frame or tick, or (the global instance)
// by the runtime's "enterFrame" at priority 10 while it has work. Attached pools are stepped
// before its own tweens. When its last record is removed while no pool is attached, it calls
// its complete callback, raises "TE_allTweensFinished" and the global instance stops listening.
class TK_Tweener : public TK_TweenerBase {
 public:
  static constexpr std::int32_t BASIC = 1;
  static constexpr std::int32_t COLOR = 2;
  static constexpr std::int32_t SOUND = 3;

  // The global, self-driven instance; lives for the run.
  static TK_Tweener& global();
  // The global instance's clear().
  static void removeAll() { global().clear(); }

  explicit TK_Tweener(bool autoUpdate = false);
  ~TK_Tweener() override;

  // Attaches the pool at the head of the pool list (moving it from any tweener). Not owned.
  void addPool(TK_TweenPool* pool);
  // Ignored unless the pool is attached here; with `dispose` the pool is destroyed.
  void removePool(TK_TweenPool* pool, bool dispose = false);
  // Attach or detach the per-frame listener of a self-driven instance.
  void startTweener();
  void stopTweener();
  void destroy() override;
  bool isEmpty() const override { return TK_TweenerBase::isEmpty() && !poolList.firstItem; }
  bool autoUpdate() const { return controller_ != nullptr; }

  // engine-internal
  LinkedChain<TK_TweenPool> poolList;

 protected:
  void onTweenAdded() override;
  void onRecordRemoved() override;
  void updatePools(runtime::Event* event) override;

 private:
  void start();
  void onEnterFrame(runtime::Event& event);
  bool enabled_ = false;
  std::unique_ptr<runtime::EventDispatcher> controller_;
};

}  // namespace tavik
