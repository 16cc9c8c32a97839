#pragma once
#include <cstdint>
#include <string_view>

#include "script/menu/sunny/Sunny.h"
#include "tavik/platform/display/views/TK_ClipView.h"
#include "tavik/platform/tweener/TweenTarget.h"

namespace script {

// The smiling menu figure: a face with two eyelid clips (frame 1 open to the last frame shut)
// whose frames only the blink tweens set, on the global tweener. A blink shuts the eye in n frames
// (n its clip's frame count), keeps it shut EYELIDS_PAUSE frames and opens it in n; a double blink
// starts a second one EYELIDS_PAUSE frames after the first has ended.
class HappyHero : public Sunny {
 public:
  static constexpr double RAYS_SPEED = 0.25;
  static constexpr int EYELIDS_PAUSE = 3;

  ~HappyHero() override;
  void dispose() override;

  // The rays turn by RAYS_SPEED degrees.
  void animation() override;
  void leftBlink(bool doubleBlink = false);
  void rightBlink(bool doubleBlink = false);

  tavik::TK_ClipView* leftEyelid = nullptr;
  tavik::TK_ClipView* rightEyelid = nullptr;

 protected:
  friend class tavik::TK_View;
  HappyHero();

 private:
  // An eyelid's frame as a tween property "currentFrame" (cut to a whole frame, held within the
  // clip's frames).
  struct Eyelid : tavik::TweenTarget {
    tavik::TK_ClipView* clip = nullptr;
    bool hasTweenProperty(std::string_view name) const override { return name == "currentFrame"; }
    double getTweenProperty(std::string_view) const override;
    void setTweenProperty(std::string_view, double value) override;
  };
  void blink(Eyelid& eyelid, bool doubleBlink, void (HappyHero::*again)(bool));

  Eyelid left_;
  Eyelid right_;
};

}  // namespace script
