#pragma once
#include "tavik/platform/display/views/TK_SpriteView.h"
#include "tavik/platform/display/views/TK_ViewContainer.h"

namespace script {

// The menu figure of the hero: its rays and, above them, its body, both at the figure's origin;
// each kind of figure adds its own `face` above the body. animation() is called once per frame by
// the screen or window that shows the figure. Made with TK_View::construct.
class Sunny : public tavik::TK_ViewContainer {
 public:
  ~Sunny() override;
  void dispose() override;

  virtual void animation() {}

  tavik::TK_SpriteView* rays = nullptr;
  tavik::TK_SpriteView* body = nullptr;
  tavik::TK_ViewContainer* face = nullptr;

 protected:
  friend class tavik::TK_View;
  Sunny();
};

}  // namespace script
