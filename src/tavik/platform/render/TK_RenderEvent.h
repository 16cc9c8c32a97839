#pragma once
#include <memory>
#include <string>

#include "runtime/Event.h"

namespace tavik {

// The rasteriser's and the asset loader's notices: "renderProgress" with a percentage 0..100,
// "renderComplete" once after the last queued asset is drawn (value 0); "spriteRendered" for
// the texture atlas. Never bubbles.
class TK_RenderEvent : public runtime::Event {
 public:
  static constexpr const char* RENDER_PROGRESS = "renderProgress";
  static constexpr const char* RENDER_COMPLETE = "renderComplete";
  static constexpr const char* SPRITE_RENDERED = "spriteRendered";

  explicit TK_RenderEvent(std::string type, double value = 0) : Event(std::move(type)), value(value) {}

  // The same type and value.
  std::unique_ptr<runtime::Event> clone() const override { return std::make_unique<TK_RenderEvent>(type(), value); }

  double value = 0;

  // engine-internal: set on the rasteriser's report that ends its run (which reads 100, as an
  // earlier report may too).
  bool endsRun = false;
};

}  // namespace tavik
