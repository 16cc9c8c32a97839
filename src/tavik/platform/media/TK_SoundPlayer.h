#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "runtime/EventDispatcher.h"
#include "runtime/Sound.h"
#include "runtime/Point.h"
#include "tavik/platform/utils/Singleton.h"

namespace tavik {

// Plays sound effects by sound class (the class name of a sound file), one loaded sound per
// class. A singleton: getInstance() makes it; the static operations forward to it and do
// nothing (give none, 0, false) while it does not exist. Constructing it directly throws.
class TK_SoundPlayer : public runtime::EventDispatcher, public Singleton<TK_SoundPlayer> {
 public:
  // Makes the singleton if needed and registers the classes in order.
  static void registerSoundsArray(const std::vector<std::string>& sounds);
  // Starts the sound from startFrom ms with the platform's loop count, at the player's volume
  // and centre pan, while enabled and the class is registered; `position` is not used. None
  // otherwise, and when every platform channel is busy.
  static std::shared_ptr<runtime::SoundChannel> play(const std::string& soundClass,
                                                     const runtime::Point* position = nullptr,
                                                     double startFrom = 0, double loops = 0);
  static std::shared_ptr<runtime::Sound> getSound(const std::string& soundClass);
  static double volume();
  static void setVolume(double volume);
  static bool enabled();
  static void setEnabled(bool enabled);
  // Flips `enabled` and gives its new value.
  static bool switchPlayer();

  // Throws "Нельзя использовать конструктор класса TE_SoundPlayer, используйте метод getIncance()"
  // unless called by getInstance().
  TK_SoundPlayer();

  std::shared_ptr<runtime::SoundChannel> playSound(const std::string& soundClass, double startFrom = 0,
                                                   double loops = 0);
  std::shared_ptr<runtime::Sound> getSoundByClass(const std::string& soundClass) const;
  // Loads the class's sound and files it, replacing an earlier one.
  void registerSound(const std::string& soundClass);

 private:
  // Back to the state of a new player (ProcessState::resetAll).
  static void resetState();
  static const bool resetRegistered_;
  bool enabled_ = true;
  double volume_ = 1;
  std::map<std::string, std::shared_ptr<runtime::Sound>> sounds_;
};

}  // namespace tavik
