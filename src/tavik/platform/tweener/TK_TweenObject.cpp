#include "tavik/platform/tweener/TK_TweenObject.h"

#include <vector>

#include "tavik/platform/tweener/TK_TweenerBase.h"

namespace tavik {

void TK_TweenObject::add(TK_Tween* tween) {
  tweenList.linkHead(tween);
  tween->linked = true;
  tween->keepAlive = tween->shared_from_this();
  removable = false;
}

void TK_TweenObject::remove(TK_Tween* tween) {
  if (!tween->linked) return;
  tweenList.unlinkKeepNext(tween);
  tween->linked = false;
  if (!tweenList.firstItem) removable = true;
  TK_TweenerBase::retire(std::move(tween->keepAlive));
}

void TK_TweenObject::removeAll() {
  for (TK_Tween* t = tweenList.firstItem; t;) {
    TK_Tween* next = t->next;
    if (!t->timing.priority) remove(t);
    t = next;
  }
}

void TK_TweenObject::destroy() {
  while (TK_Tween* t = tweenList.firstItem) t->destroy();
}

void TK_TweenObject::removeMatchOptions(const std::set<std::string>& keys) {
  std::vector<TK_Tween*> whole;
  for (TK_Tween* t = tweenList.firstItem; t; t = t->next) {
    if (t->tweenOptions.empty()) continue;
    std::vector<std::string> shared;
    bool outside = false;
    for (const TweenProp& p : t->tweenOptions) {
      if (keys.count(p.name)) {
        shared.push_back(p.name);
      } else {
        outside = true;
      }
    }
    if (!outside) {
      whole.push_back(t);
      continue;
    }
    for (const std::string& key : shared) t->removeParameter(key);
  }
  for (TK_Tween* t : whole) remove(t);
}

}  // namespace tavik
