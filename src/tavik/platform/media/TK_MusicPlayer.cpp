/*
 * Keeps one looping track on one channel and turns a track change or switching off into a volume
 * fade that ends in stop(). A change stores the new index first; when the fade completes, stop()
 * sets the volume back to 1, stops the channel and, if music is still on, calls play(), which
 * reads the stored index. The tweener moves the volume through setTweenProperty(), which leads to
 * applyTransform() and so to the channel.
 */
#include "tavik/platform/media/TK_MusicPlayer.h"

#include "runtime/Numbers.h"
#include "runtime/ProcessState.h"
#include "tavik/platform/tweener/TK_Tweener.h"

namespace tavik {
namespace {
constexpr int kTrackLoops = 99;
}  // namespace

TK_MusicPlayer::TK_MusicPlayer()
    : Singleton("Нельзя использовать конструктор класса TE_MusicPlayer, используйте метод getIncance()") {}

bool TK_MusicPlayer::enabled() { return instance() && instance()->enabled_; }

void TK_MusicPlayer::setEnabled(bool on) {
  TK_MusicPlayer* p = instance();
  if (!p || on == p->enabled_) return;
  if (on) {
    p->play();
    p->enabled_ = true;
  } else {
    // The fade ends in stop(), which then finds enabled_ false and does not start the track again.
    if (p->channel_) p->fadeOut();
    p->enabled_ = false;
  }
}

bool TK_MusicPlayer::switchPlayer() {
  if (!instance()) return false;
  setEnabled(!instance()->enabled_);
  return instance()->enabled_;
}

void TK_MusicPlayer::fadeTo(double volume, double fadeSpeed) {
  if (instance()) instance()->fadeVolume(volume, fadeSpeed);
}

void TK_MusicPlayer::registerTrack(std::shared_ptr<runtime::Sound> track) { tracks_.push_back(std::move(track)); }

// Starting or stopping a track ends any fade of the volume still running, so that no fade
// outlives the track it was made for.
void TK_MusicPlayer::cancelFade() { TK_Tweener::global().remove(this); }

void TK_MusicPlayer::play() {
  if (tracks_.empty()) return;
  cancelFade();
  if (channel_) channel_->stop();
  // If the index has no track, channel_ stays null, and setCurrentTrack() then starts the next one
  // without a fade.
  channel_.reset();
  if (currentTrack_ < tracks_.size() && tracks_[currentTrack_]) {
    channel_ = tracks_[currentTrack_]->play(0, kTrackLoops);
    applyTransform();
  }
}

void TK_MusicPlayer::stop() {
  cancelFade();
  // Must come before play(), which applies volume_ to the new channel; otherwise the next track
  // would start at the 0 where the fade ended.
  volume_ = 1;
  if (channel_) channel_->stop();
  if (enabled_) play();
}

void TK_MusicPlayer::fadeVolume(double volume, double fadeSpeed) {
  if (!channel_) return;
  TK_Tweener::global().addTween(this, {{"volume", volume}}, TimeOptions{.time = fadeSpeed});
}

// One fade-out at a time: a second change of track during a fade restarts the fade from the
// present volume instead of adding a second stop.
void TK_MusicPlayer::fadeOut() {
  cancelFade();
  TimeOptions options;
  options.time = fadeSpeed_;
  options.onComplete = [this] { stop(); };
  TK_Tweener::global().addTween(this, {{"volume", 0}}, options);
}

void TK_MusicPlayer::switchMusic(bool on) {
  if (on == enabled_) return;
  // Set before stop(), which would start the track again if it still found enabled_ true.
  enabled_ = on;
  if (on) {
    play();
  } else {
    stop();
  }
}

void TK_MusicPlayer::setCurrentTrack(std::uint32_t track) {
  if (!enabled_ || track >= tracks_.size()) return;
  if (!channel_) {
    currentTrack_ = track;
    play();
  } else if (track != currentTrack_) {
    // Stored before the fade ends: going from track 0 to 1 and, during that fade, to 2 restarts
    // the fade and starts 2 without playing 1.
    currentTrack_ = track;
    fadeOut();
  }
}

void TK_MusicPlayer::setVolume(double volume) {
  volume_ = volume;
  applyTransform();
}

void TK_MusicPlayer::setPan(double pan) {
  pan_ = pan;
  applyTransform();
}

void TK_MusicPlayer::applyTransform() {
  if (channel_) channel_->setSoundTransform(runtime::SoundTransform{volume_, pan_});
}

bool TK_MusicPlayer::hasTweenProperty(std::string_view name) const { return name == "volume" || name == "pan"; }

double TK_MusicPlayer::getTweenProperty(std::string_view name) const { return name == "pan" ? pan_ : volume_; }

void TK_MusicPlayer::setTweenProperty(std::string_view name, double value) {
  if (name == "pan") {
    setPan(value);
  } else {
    setVolume(value);
  }
}

const bool TK_MusicPlayer::resetRegistered_ =
    runtime::ProcessState::addReset(runtime::ProcessState::Layer::Engine, &TK_MusicPlayer::resetState);

void TK_MusicPlayer::resetState() {
  TK_MusicPlayer* p = instance();
  if (!p) return;
  // Comes first, so that no running fade goes on changing volume_ after the reset.
  p->cancelFade();
  if (p->channel_) p->channel_->stop();
  p->channel_.reset();
  p->tracks_.clear();
  p->enabled_ = true;
  p->currentTrack_ = 0;
  p->fadeSpeed_ = 50;
  p->volume_ = 1;
  p->pan_ = 0;
}

}  // namespace tavik
