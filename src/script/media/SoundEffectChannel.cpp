/*
 * Starts a one-shot sound with a volume and pan worked out once from the object's offset to the
 * hero, so a sound already playing does not follow later movement.
 */
#include "script/media/SoundEffectChannel.h"

#include <algorithm>
#include <cmath>

#include "runtime/Numbers.h"
#include "runtime/Sound.h"
#include "script/objects/characters/Hero.h"
#include "tavik/platform/display/views/TK_View.h"
#include "tavik/platform/media/TK_SoundPlayer.h"

namespace script {

std::shared_ptr<runtime::SoundChannel> SoundEffectChannel::play(const std::string& soundClass,
                                                                const tavik::TK_View* object) const {
  if (!object) return nullptr;
  const double heroX = Hero::posX, heroY = Hero::posY;
  const std::int32_t dx = runtime::toInt32(std::fabs(heroX - object->x()));
  const std::int32_t dy = runtime::toInt32(std::fabs(heroY - object->y()));
  // Tested before play, so a sound out of range is not started at all.
  if (dx >= MAX_VOLUME_X || dy >= MAX_VOLUME_Y) return nullptr;
  std::shared_ptr<runtime::SoundChannel> channel = tavik::TK_SoundPlayer::play(soundClass, nullptr, 0, 0);
  double pan = 0;
  if (dx > MIN_STEREO_X) {
    // An object 300 px away gives (300 - 100) / 400 = 0.5, or -0.5 when it is left of the hero.
    pan = (dx - MIN_STEREO_X) / (MAX_STEREO_X - MIN_STEREO_X);
    if (heroX > object->x()) pan = -pan;
  }
  // At dx 625 this is 1 - 275 / 550 = 0.5.
  const double across = dx <= MIN_VOLUME_X ? 1 : std::max(0.0, 1 - (dx - MIN_VOLUME_X) / (MAX_VOLUME_X - MIN_VOLUME_X));
  const double down = dy <= MIN_VOLUME_Y ? 1 : std::max(0.0, 1 - (dy - MIN_VOLUME_Y) / (MAX_VOLUME_Y - MIN_VOLUME_Y));
  if (channel) channel->setSoundTransform({std::min(across, down), pan});
  return channel;
}

}  // namespace script
