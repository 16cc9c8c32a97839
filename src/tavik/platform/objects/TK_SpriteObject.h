#pragma once
#include <string>

#include "tavik/platform/objects/TK_GameObject.h"

namespace tavik {

class TK_SpriteView;

// A decoration: a game object that shows one library picture, named by its `className` (the
// level loader writes the document's class name there before the object is placed).
class TK_SpriteObject : public TK_GameObject {
 public:
  // The base destructor, then the sprite view is disposed.
  void destructor() override;
  // "TK_SpriteObject [" className "]".
  std::string toString() const override;
  bool smoothing() const;
  void setSmoothing(bool v);

  // Level variables: the base's and smoothing.
  bool setProperty(std::string_view name, const PropertyValue& value) override;

  TK_SpriteView* spriteView = nullptr;

 protected:
  void constructor() override;
  // The sprite view of the picture `className` (TK_SpriteView::createByName), the only child.
  void createView() override;
};

}  // namespace tavik
