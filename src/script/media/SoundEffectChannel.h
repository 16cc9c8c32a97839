#pragma once
#include <memory>
#include <string>

namespace runtime {
class SoundChannel;
}

namespace tavik {
class TK_View;
}

namespace script {

// One-shot sounds placed by the object's position relative to the hero (Hero::posX/posY):
// nothing plays 900 px or more away horizontally or 560 px or more vertically; the pan is 0
// within 100 px horizontally, else (dx - 100) / 400, negative when the object is left of the
// hero; the volume is the smaller of the horizontal factor (1 up to 350 px, falling to 0 at 900)
// and the vertical one (1 up to 350 px, falling to 0 at 560). Volume and pan replace the sound
// player's own; values beyond 0..1 and -1..1 are clamped by the sound back end. Keeps no state.
class SoundEffectChannel {
 public:
  static constexpr double MIN_VOLUME_X = 350;
  static constexpr double MAX_VOLUME_X = 900;
  static constexpr double MIN_VOLUME_Y = 350;
  static constexpr double MAX_VOLUME_Y = 560;
  static constexpr double MIN_STEREO_X = 100;
  static constexpr double MAX_STEREO_X = 500;

  // Plays the sound once from its start; gives the channel, or null when nothing plays (too
  // far, no object, sound off or not registered).
  std::shared_ptr<runtime::SoundChannel> play(const std::string& soundClass, const tavik::TK_View* object) const;
};

}  // namespace script
