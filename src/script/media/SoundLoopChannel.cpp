/*
 * Keeps one shared loop in step with a list of sources. Adding, removing and the once-per-step
 * call lead to update, which drops ended lives, scans the sources that want sound, and then
 * starts, adjusts or stops the loop. Channels also enter themselves in a list private to this
 * code, through which a process-state reset clears the step each one remembers.
 */
#include "script/media/SoundLoopChannel.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "runtime/Numbers.h"
#include "runtime/ProcessState.h"
#include "runtime/Recyclable.h"
#include "runtime/Sound.h"
#include "script/media/IObjectWithSound.h"
#include "script/objects/characters/Hero.h"
#include "tavik/platform/display/views/TK_View.h"
#include "tavik/platform/media/TK_SoundPlayer.h"

namespace script {

namespace {

// Every channel alive, so that a reset of the process state forgets the steps they were updated in.
std::vector<SoundLoopChannel*>& channels() {
  // Allocated once and not freed, so a channel destroyed during static teardown can still take
  // itself off the list.
  static auto* all = new std::vector<SoundLoopChannel*>();
  return *all;
}

}  // namespace

SoundLoopChannel::SoundLoopChannel(std::string soundClass, double minVolume)
    : volume_(std::numeric_limits<double>::quiet_NaN()),
      pan_(std::numeric_limits<double>::quiet_NaN()),
      minVolume_(minVolume),
      soundClass_(std::move(soundClass)) {
  channels().push_back(this);
}

SoundLoopChannel::~SoundLoopChannel() {
  // Leaving the list keeps forgetSteps from reaching a destroyed channel.
  std::erase(channels(), this);
  if (loopSound_) loopSound_->stop();
}

void SoundLoopChannel::forgetSteps() {
  for (SoundLoopChannel* channel : channels()) channel->updatedInStep_.reset();
}

namespace {
// The initializer is run for its side effect, the registration; the value is not needed.
[[maybe_unused]] const bool resetRegistered =
    runtime::ProcessState::addReset(runtime::ProcessState::Layer::Game, &SoundLoopChannel::forgetSteps);
}  // namespace

void SoundLoopChannel::updateOncePerStep(std::int32_t step) {
  // An empty optional equals no step number, so the first call after a reset goes through even if
  // the counter repeats an old value.
  if (updatedInStep_ == step) return;
  updatedInStep_ = step;
  update();
}

double SoundLoopChannel::distanceVolume(double distance, double minVolume) {
  // At 425 px this is 1 - 275 / 550 = 0.5; at 700 px it is 0, which a minimum of 0.3 raises to
  // 0.3.
  const double v = 1 - (distance - MIN_DISTANCE) / (MAX_DISTANCE - MIN_DISTANCE);
  return v < minVolume ? minVolume : v;
}

void SoundLoopChannel::objectAdded(IObjectWithSound* source) {
  if (!source) return;
  auto same = [&](const Source& s) { return s.object == source; };
  if (std::none_of(dictionary_.begin(), dictionary_.end(), same)) {
    // A source with a pool life is stored with its current generation, by which dropEndedLives
    // later tells that this life is over. Without one, only objectRemoved takes it out.
    const auto* life = dynamic_cast<const runtime::Recyclable*>(source);
    dictionary_.push_back({source, life, life ? life->generation() : 0});
  }
  update();
}

void SoundLoopChannel::objectRemoved(IObjectWithSound* source) {
  std::erase_if(dictionary_, [&](const Source& s) { return s.object == source; });
  update();
}

void SoundLoopChannel::dropEndedLives() {
  std::erase_if(dictionary_, [](const Source& s) { return s.life && s.life->generation() != s.generation; });
}

void SoundLoopChannel::update() {
  dropEndedLives();
  const double heroX = Hero::posX, heroY = Hero::posY;
  // Starting at the maximum caps the distance, so sources farther away count as 700 px.
  double nearest = MAX_DISTANCE;
  bool hasLeft = false, hasRight = false;
  double left = 0, right = 0;
  int count = 0;
  for (const Source& s : dictionary_) {
    if (!s.object->loopPlayed()) continue;
    const double sx = s.object->x(), sy = s.object->y();
    const double d = std::hypot(heroX - sx, heroY - sy);
    if (d < nearest) nearest = d;
    const std::int32_t dx = runtime::toInt32(std::fabs(heroX - sx));
    if (dx > MIN_STEREO_X) {
      double p = (dx - MIN_STEREO_X) / (MAX_STEREO_X - MIN_STEREO_X);
      if (heroX > sx) p = -p;
      if (p < 0) {
        // Left pans are negative, so the larger one is nearer the centre: of -0.75 and -0.25, the
        // latter is kept.
        if (!hasLeft || p > left) left = p;
        hasLeft = true;
      } else {
        if (!hasRight || p < right) right = p;
        hasRight = true;
      }
    }
    ++count;
  }
  // Sources within 100 px set neither flag: one beside the hero and one 300 px to the right still
  // give 0.5.
  const double pan = hasLeft && hasRight ? 0 : hasRight ? right : hasLeft ? left : 0;

  if (count == 0) {
    if (loopSound_) {
      loopSound_->stop();
      loopSound_.reset();
    }
    return;
  }
  const double v = distanceVolume(nearest, minVolume_);
  if (!loopSound_) {
    loopSound_ = tavik::TK_SoundPlayer::play(soundClass_, nullptr, 0, 99999);
    if (!loopSound_) return;
    volume_ = v;
    pan_ = pan;
    loopSound_->setSoundTransform({volume_, pan_});
  } else if (v != volume_ || pan != pan_) {
    volume_ = v;
    pan_ = pan;
    loopSound_->setSoundTransform({volume_, pan_});
  }
}

std::shared_ptr<runtime::SoundChannel> SoundLoopChannel::playSoundFrom(const std::string& soundClass,
                                                                       const tavik::TK_View* object, double minVolume) {
  if (!object) return nullptr;
  // There is no cut-off by distance here: a far object is still played, at minVolume.
  const double d = std::hypot(Hero::posX - object->x(), Hero::posY - object->y());
  const double v = distanceVolume(d, minVolume);
  std::shared_ptr<runtime::SoundChannel> channel = tavik::TK_SoundPlayer::play(soundClass, nullptr, 0, 1);
  if (channel) channel->setSoundTransform({v, 0});
  return channel;
}

}  // namespace script
