/*
 * Maps sound class names to loaded sounds and starts them on request. The static play() goes on to
 * playSound(), which checks enabled_, looks the sound up in sounds_ and starts it with the present
 * volume_. Changing the volume or switching off therefore affects later starts, not channels
 * already playing, which this class does not keep.
 */
#include "tavik/platform/media/TK_SoundPlayer.h"

#include "runtime/Numbers.h"
#include "runtime/ProcessState.h"

namespace tavik {

TK_SoundPlayer::TK_SoundPlayer()
    : Singleton("Нельзя использовать конструктор класса TE_SoundPlayer, используйте метод getIncance()") {}

void TK_SoundPlayer::registerSoundsArray(const std::vector<std::string>& sounds) {
  TK_SoundPlayer* player = getInstance();
  for (const std::string& s : sounds) player->registerSound(s);
}

std::shared_ptr<runtime::SoundChannel> TK_SoundPlayer::play(const std::string& soundClass, const runtime::Point*,
                                                            double startFrom, double loops) {
  return instance() ? instance()->playSound(soundClass, startFrom, loops) : nullptr;
}

// Does not look at enabled_, so a caller that starts the sound itself, as TK_SoundChannel does,
// has to check enabled() first.
std::shared_ptr<runtime::Sound> TK_SoundPlayer::getSound(const std::string& soundClass) {
  return instance() ? instance()->getSoundByClass(soundClass) : nullptr;
}

double TK_SoundPlayer::volume() { return instance() ? instance()->volume_ : 0; }

void TK_SoundPlayer::setVolume(double volume) {
  if (instance()) instance()->volume_ = volume;
}

bool TK_SoundPlayer::enabled() { return instance() && instance()->enabled_; }

void TK_SoundPlayer::setEnabled(bool on) {
  if (instance()) instance()->enabled_ = on;
}

bool TK_SoundPlayer::switchPlayer() {
  if (!instance()) return false;
  instance()->enabled_ = !instance()->enabled_;
  return instance()->enabled_;
}

std::shared_ptr<runtime::SoundChannel> TK_SoundPlayer::playSound(const std::string& soundClass, double startFrom,
                                                                 double loops) {
  if (!enabled_) return nullptr;
  auto sound = getSoundByClass(soundClass);
  if (!sound) return nullptr;
  return sound->play(runtime::toUint32(startFrom), static_cast<int>(runtime::toUint32(loops)),
                     runtime::SoundTransform{volume_, 0});
}

std::shared_ptr<runtime::Sound> TK_SoundPlayer::getSoundByClass(const std::string& soundClass) const {
  auto it = sounds_.find(soundClass);
  return it == sounds_.end() ? nullptr : it->second;
}

void TK_SoundPlayer::registerSound(const std::string& soundClass) {
  if (auto sound = runtime::Sound::byClass(soundClass)) {
    sounds_[soundClass] = std::move(sound);
  } else {
    // A class that gives no sound loses its earlier entry too, so sounds_ holds no null pointers
    // and a name that is found has a sound.
    sounds_.erase(soundClass);
  }
}

const bool TK_SoundPlayer::resetRegistered_ =
    runtime::ProcessState::addReset(runtime::ProcessState::Layer::Engine, &TK_SoundPlayer::resetState);

void TK_SoundPlayer::resetState() {
  if (!instance()) return;
  instance()->enabled_ = true;
  instance()->volume_ = 1;
  // The singleton itself stays, but the classes must be registered again before it can play them.
  instance()->sounds_.clear();
}

}  // namespace tavik
