#pragma once
#include <memory>
#include <string>

#include "runtime/Event.h"

namespace tavik {

// Raised by a tweener or tween pool that has run out of tweens.
class TK_TweenerEvent : public runtime::Event {
 public:
  static constexpr const char* ALL_TWEENS_FINISHED = "TE_allTweensFinished";
  explicit TK_TweenerEvent(std::string type) : runtime::Event(std::move(type)) {}
  std::unique_ptr<runtime::Event> clone() const override { return std::make_unique<TK_TweenerEvent>(*this); }
};

}  // namespace tavik
