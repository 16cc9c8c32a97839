#pragma once
#include <cstdint>
#include <set>
#include <string>

#include "runtime/Recyclable.h"

#include "tavik/platform/data/LinkedChain.h"
#include "tavik/platform/tweener/TK_Tween.h"

namespace tavik {

class TK_TweenerBase;

// A tweener's record of one source and its linked tweens (newest first). The record belongs to
// the source's current life when the source is pooled: once that life ends it is stale.
class TK_TweenObject {
 public:
  explicit TK_TweenObject(TweenTarget* source)
      : source(source), life_(source ? dynamic_cast<const runtime::Recyclable*>(source) : nullptr),
        generation_(life_ ? life_->generation() : 0) {}
  TK_TweenObject(const TK_TweenObject&) = delete;
  TK_TweenObject& operator=(const TK_TweenObject&) = delete;

  // Links the tween at the head and clears `removable`.
  void add(TK_Tween* tween);
  // Unlinks the tween (it stays alive for its holders); `removable` once the list is empty.
  void remove(TK_Tween* tween);
  // Unlinks every tween whose `priority` is not set.
  void removeAll();
  // Destroys every tween still linked.
  void destroy();

  bool removable = false;
  bool paused = false;
  TweenTarget* source;  // null for a timeout's own empty source
  LinkedChain<TK_Tween> tweenList;
  TK_TweenObject* next = nullptr;
  TK_TweenObject* prev = nullptr;

  // engine-internal
  // The pooled source was given back (and maybe handed out again) since the record was made.
  bool stale() const { return life_ && life_->generation() != generation_; }
  // Overlap removal: tweens that also change names outside `keys` lose the names in `keys`;
  // tweens whose names all lie in `keys` are unlinked without their callbacks.
  void removeMatchOptions(const std::set<std::string>& keys);
  TK_TweenerBase* tweener = nullptr;
  const void* key = nullptr;  // the record's entry in its tweener's map
  bool listed = false;

 private:
  const runtime::Recyclable* life_;
  std::uint32_t generation_;
};

}  // namespace tavik
