#pragma once
#include "tavik/platform/display/interfaces/TK_IMovieClip.h"

namespace tavik {

// A view that plays as a clip: Base (a TK_View class) answers the sprite contract of
// TK_IMovieClip with its own transform and display properties.
template <class Base>
class MovieClipView : public SpriteContractOf<Base, TK_IMovieClip> {
 public:
  void removeFromParent(bool dispose = false) override { Base::removeFromParent(dispose); }

 protected:
  MovieClipView() = default;
};

}  // namespace tavik
