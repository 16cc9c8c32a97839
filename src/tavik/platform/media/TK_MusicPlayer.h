#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "runtime/Sound.h"
#include "tavik/platform/tweener/TK_Tween.h"
#include "tavik/platform/tweener/TweenTarget.h"
#include "tavik/platform/utils/Singleton.h"

namespace tavik {

// Plays one music track at a time, looping, from the tracks registered; a track change fades the
// old track out over `fadeSpeed` frames on the global tweener and then starts the new one from its
// beginning. A singleton: getInstance() makes it; the static operations do nothing (give false)
// while it does not exist. Constructing it directly throws. A tween source with `volume`, `pan`.
class TK_MusicPlayer : public TweenTarget, public Singleton<TK_MusicPlayer> {
 public:
  static bool enabled();
  // Off: fades the music out (when a track plays); on: plays the current track.
  static void setEnabled(bool enabled);
  static bool switchPlayer();
  static void fadeTo(double volume, double fadeSpeed = 10);

  // Throws "Нельзя использовать конструктор класса TE_MusicPlayer, используйте метод getIncance()"
  // unless called by getInstance().
  TK_MusicPlayer();

  void registerTrack(std::shared_ptr<runtime::Sound> track);
  // Starts the current track from its beginning, 99 times, at the present volume and pan.
  void play();
  // Volume back to 1, the track stops and, while music is on, starts again from its beginning.
  void stop();
  // Tweens the volume over `fadeSpeed` frames when a track has started; no callback.
  void fadeVolume(double volume, double fadeSpeed = 10);
  // At once, without a fade.
  void switchMusic(bool enabled);
  std::uint32_t currentTrack() const { return currentTrack_; }
  // Acts only while on and for a registered index: starts it, or fades the playing track out
  // first; the index playing already changes nothing.
  void setCurrentTrack(std::uint32_t track);
  double volume() const { return volume_; }
  void setVolume(double volume);
  double pan() const { return pan_; }
  void setPan(double pan);
  std::uint32_t fadeSpeed() const { return fadeSpeed_; }
  void setFadeSpeed(std::uint32_t frames) { fadeSpeed_ = frames; }
  // The platform channel of the track last started (kept when it stops), or none.
  const std::shared_ptr<runtime::SoundChannel>& channel() const { return channel_; }

  bool hasTweenProperty(std::string_view name) const override;
  double getTweenProperty(std::string_view name) const override;
  void setTweenProperty(std::string_view name, double value) override;

 private:
  // Back to the state of a new player (ProcessState::resetAll).
  static void resetState();
  static const bool resetRegistered_;
  void fadeOut();
  void applyTransform();
  void cancelFade();

  bool enabled_ = true;
  std::uint32_t currentTrack_ = 0;
  std::uint32_t fadeSpeed_ = 50;
  double volume_ = 1;
  double pan_ = 0;
  std::vector<std::shared_ptr<runtime::Sound>> tracks_;
  std::shared_ptr<runtime::SoundChannel> channel_;
};

}  // namespace tavik
