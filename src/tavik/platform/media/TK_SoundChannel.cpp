/*
 * Runs a slot that holds at most one platform channel, which play() replaces and stop() or
 * destroy() releases. transform_ keeps the slot's own volume and pan, while a fade works through
 * target_ on the platform channel's transform, so volume() does not change and the next play()
 * starts at the slot's volume again. inProgress_ is true from a successful start until the sound
 * completes or is stopped.
 */
#include "tavik/platform/media/TK_SoundChannel.h"

#include <cmath>
#include <limits>

#include "runtime/Numbers.h"
#include "tavik/platform/media/TK_SoundPlayer.h"
#include "tavik/platform/tweener/TK_Tweener.h"

namespace tavik {

std::optional<runtime::SoundTransform> TK_SoundChannel::ChannelTarget::tweenSoundTransform() const {
  if (!channel) return std::nullopt;
  return channel->soundTransform();
}

void TK_SoundChannel::ChannelTarget::setTweenSoundTransform(const runtime::SoundTransform& t) {
  if (channel) channel->setSoundTransform(t);
}

TK_SoundChannel::TK_SoundChannel(double volume, double pan) : transform_{volume, pan}, length_(NAN) {}

TK_SoundChannel::~TK_SoundChannel() { destroy(); }

void TK_SoundChannel::play(const std::string& soundClass, double startTime, double loops) {
  if (!TK_SoundPlayer::enabled()) return;
  if (target_.channel) target_.channel->stop();
  // The listener must go while target_ still holds the old channel, and the fade because its
  // completion would call stop() on the new sound.
  stopListening();
  dropFade();
  inProgress_ = false;
  auto sound = TK_SoundPlayer::getSound(soundClass);
  if (!sound) return;
  target_.channel = sound->play(startTime, static_cast<int>(runtime::toUint32(loops)), transform_);
  if (!target_.channel) return;
  length_ = sound->length();
  target_.channel->addEventListener(runtime::Event::SOUND_COMPLETE,
                                    runtime::delegate<&TK_SoundChannel::onSoundComplete>(this));
  inProgress_ = true;
}

void TK_SoundChannel::stop(double fade) {
  if (!inProgress_) return;
  if (fade > 0) {
    dropFade();
    TimeOptions options;
    options.time = fade;
    // Calls stop() with fade 0, which takes the immediate path below.
    options.onComplete = [this] { stop(); };
    fade_ = TK_Tweener::global().addTween(&target_, {{"volume", 0}}, options, TK_Tweener::SOUND);
    return;
  }
  if (target_.channel) target_.channel->stop();
  stopListening();
  target_.channel.reset();
  inProgress_ = false;
}

void TK_SoundChannel::destroy() {
  // Makes a repeated call do nothing, such as the destructor's after the owner's own.
  if (!target_.channel) return;
  dropFade();
  TK_Tweener::global().remove(&target_);
  target_.channel->stop();
  stopListening();
  target_.channel.reset();
  inProgress_ = false;
}

void TK_SoundChannel::calculatePan(double xPos, double sceneWidth) {
  // With a width of 700, xPos 525 gives 175 / 350 = 0.5 and xPos 0 gives -1; sceneWidth must not
  // be 0.
  setPan((xPos - sceneWidth / 2) / (sceneWidth / 2));
}

void TK_SoundChannel::setVolume(double volume) {
  transform_.volume = volume;
  apply();
}

void TK_SoundChannel::setPan(double pan) {
  transform_.pan = pan;
  apply();
}

double TK_SoundChannel::position() const {
  return target_.channel ? target_.channel->position() : std::numeric_limits<double>::max();
}

void TK_SoundChannel::onSoundComplete(runtime::Event&) {
  // The channel is kept, so position() still asks it, while a later stop() returns at once.
  stopListening();
  inProgress_ = false;
}

void TK_SoundChannel::stopListening() {
  if (target_.channel)
    target_.channel->removeEventListener(runtime::Event::SOUND_COMPLETE,
                                         runtime::delegate<&TK_SoundChannel::onSoundComplete>(this));
}

void TK_SoundChannel::dropFade() {
  if (fade_) fade_->destroy();
  fade_.reset();
}

void TK_SoundChannel::apply() {
  if (target_.channel) target_.channel->setSoundTransform(transform_);
}

}  // namespace tavik
