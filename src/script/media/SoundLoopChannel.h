#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace runtime {
class Recyclable;
class SoundChannel;
}  // namespace runtime

namespace tavik {
class TK_View;
}

namespace script {

class IObjectWithSound;

// One looping sound shared by every source of one kind (the platforms, the elevators, the saws):
// it plays while at least one registered source wants it (loopPlayed), at the volume of the
// source nearest to the hero (1 at 150 px falling to 0 at 700 px, raised to the channel's
// minimum; above 1 nearer than 150 px) and panned by the sources' horizontal offsets from the
// hero (none within 100 px, 1 at 500 px; the nearest to the centre on one side, centred when
// sources lie on both sides). The hero's position is Hero::posX/posY. Volume and pan are the
// channel's own, not scaled by the sound player's volume; values beyond 0..1 and -1..1 are kept
// here and clamped by the sound back end. Sources are held without ownership: a source calls
// objectRemoved before it is destroyed (a pooled source whose life has ended is dropped at the
// next update all the same). Main thread; the sources call in during the game's tick.
class SoundLoopChannel {
 public:
  static constexpr double MIN_DISTANCE = 150;
  static constexpr double MAX_DISTANCE = 700;
  static constexpr double MIN_STEREO_X = 100;
  static constexpr double MAX_STEREO_X = 500;

  explicit SoundLoopChannel(std::string soundClass, double minVolume = 0.3);
  // Stops the loop.
  ~SoundLoopChannel();
  SoundLoopChannel(const SoundLoopChannel&) = delete;
  SoundLoopChannel& operator=(const SoundLoopChannel&) = delete;

  // Registers the source (once, however often it is added), then update().
  void objectAdded(IObjectWithSound* source);
  // Forgets the source, then update().
  void objectRemoved(IObjectWithSound* source);
  // Recomputes volume and pan from the playing sources and starts (from 0, 99999 loops), adjusts
  // or stops the loop. Without a channel from the sound player (sound off, not registered) the
  // loop stays unstarted and is asked for again at the next update.
  void update();
  // update() at most once per game step (the game's step counter), however many sources ask in it.
  void updateOncePerStep(std::int32_t step);
  // Plays the sound once (centred) at the distance volume of the object's position from the hero
  // with this minimum; gives the channel, or null when nothing plays.
  std::shared_ptr<runtime::SoundChannel> playSoundFrom(const std::string& soundClass, const tavik::TK_View* object,
                                                       double minVolume = 0.4);

  // The volume and pan last given to the loop (NaN before the first); they stay across a stop.
  double volume() const { return volume_; }
  double pan() const { return pan_; }
  // The playing loop, or null.
  const std::shared_ptr<runtime::SoundChannel>& loopSound() const { return loopSound_; }
  std::size_t sourceCount() const { return dictionary_.size(); }

  // 1 - (d - 150) / 550, at least minVolume.
  static double distanceVolume(double distance, double minVolume);

  // engine-internal: every channel forgets the step it was updated in (the process-state reset).
  static void forgetSteps();

 private:
  struct Source {
    IObjectWithSound* object;
    const runtime::Recyclable* life;  // the source's pool life, when it has one
    std::uint32_t generation;
  };
  void dropEndedLives();

  std::vector<Source> dictionary_;
  // The step of the last updateOncePerStep; none since the process state was last reset.
  std::optional<std::int32_t> updatedInStep_;
  std::shared_ptr<runtime::SoundChannel> loopSound_;
  double volume_;
  double pan_;
  double minVolume_;
  std::string soundClass_;
};

}  // namespace script
