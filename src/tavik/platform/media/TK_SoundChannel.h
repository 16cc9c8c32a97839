#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "runtime/Sound.h"
#include "tavik/platform/tweener/TK_Tween.h"
#include "tavik/platform/tweener/TweenTarget.h"

namespace tavik {

// A restartable slot for one repeating sound of a game object, with its own volume and pan: a
// new play() cuts the previous sound. Plays through TK_SoundPlayer, only while it is on. The
// owner calls destroy() when it is done with the slot (the destructor does too).
class TK_SoundChannel {
 public:
  explicit TK_SoundChannel(double volume = 1, double pan = 0);
  ~TK_SoundChannel();
  TK_SoundChannel(const TK_SoundChannel&) = delete;
  TK_SoundChannel& operator=(const TK_SoundChannel&) = delete;

  // Stops the slot's sound at once (dropping a fade) and starts the class's sound from
  // startTime ms; nothing at all while the sound player is off or absent.
  void play(const std::string& soundClass, double startTime = 0, double loops = 0);
  // While in progress: at once with fade 0, else the channel's own volume fades to 0 over
  // `fade` frames and the sound then stops.
  void stop(double fade = 0);
  void destroy();
  // pan = (xPos − sceneWidth / 2) / (sceneWidth / 2), not clamped.
  void calculatePan(double xPos, double sceneWidth = 700);

  double volume() const { return transform_.volume; }
  void setVolume(double volume);
  double pan() const { return transform_.pan; }
  void setPan(double pan);
  bool inProgress() const { return inProgress_; }
  // Milliseconds; the largest finite real when no sound was started.
  double position() const;
  // Milliseconds of the sound last started; NaN before the first.
  double length() const { return length_; }

 private:
  // The platform channel as a tween source in the sound mode.
  class ChannelTarget : public TweenTarget {
   public:
    bool hasTweenProperty(std::string_view) const override { return false; }
    double getTweenProperty(std::string_view) const override { return 0; }
    void setTweenProperty(std::string_view, double) override {}
    std::optional<runtime::SoundTransform> tweenSoundTransform() const override;
    void setTweenSoundTransform(const runtime::SoundTransform& t) override;
    std::shared_ptr<runtime::SoundChannel> channel;
  };

  void onSoundComplete(runtime::Event& event);
  void stopListening();
  void dropFade();
  void apply();

  runtime::SoundTransform transform_;
  ChannelTarget target_;
  bool inProgress_ = false;
  double length_;
  std::shared_ptr<TK_Tween> fade_;
};

}  // namespace tavik
