#pragma once
#include <memory>

#include "tavik/platform/display/views/TK_ViewContainer.h"

namespace runtime {
class GpuQuad;
}

namespace tavik {
class TK_TweenerBase;
}

namespace script {

class BackSprite;

// A black rectangle over the viewport (0, 0, 700 x 525): opaque, or half transparent (the dim
// layer under windows). Bitmap path: a filled rectangle drawn into the container. GPU path: a
// black TEXTURE_SIZE quad stretched to the viewport and, for the transparent one, the BackSprite
// picture that replaces the quad while the layer is fully faded in. The fades run on the given
// tweener (FADE_TIME frames); the fade out takes the layer out of its parent at its end. Made
// with TK_View::construct.
class BlackScreen : public tavik::TK_ViewContainer {
 public:
  static constexpr int FADE_TIME = 12;
  static constexpr int TEXTURE_SIZE = 8;

  ~BlackScreen() override;
  void dispose() override;

  // Alpha 0 to 1 (a fade already running is replaced).
  void fadeIn(tavik::TK_TweenerBase& tweener);
  // Alpha from its value to 0, then out of its parent.
  void fadeOut(tavik::TK_TweenerBase& tweener);

  bool transparent;

 protected:
  friend class tavik::TK_View;
  explicit BlackScreen(bool transparent = false);

 private:
  void showBackSprite(bool on);

  std::shared_ptr<runtime::GpuQuad> quad_;
  std::shared_ptr<BackSprite> backSprite_;
};

}  // namespace script
