/*
 * Runs the sound and music players against a silent mixer and a virtual clock, so fades and
 * positions can be checked frame by frame. The fixture registers the sounds and tracks, and each
 * test then starts playback and advances time with its frame helper. Fades run on the shared
 * global tweener, so several tests end by checking that no tween is left behind. The players are
 * singletons with process-wide switches, which is why the state is reset after each test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "runtime/ProcessState.h"
#include "runtime/Clock.h"
#include "runtime/Errors.h"
#include "runtime/EventDispatcher.h"
#include "runtime/FramePollers.h"
#include "runtime/Sound.h"
#include "tavik/platform/media/TK_MusicPlayer.h"
#include "tavik/platform/media/TK_SoundChannel.h"
#include "tavik/platform/media/TK_SoundPlayer.h"
#include "tavik/platform/tweener/TK_Tweener.h"

using namespace tavik;

namespace {

// The shipped sounds on the silent back end and the virtual clock, one frame = 1000/60 ms.
struct MediaTest : ::testing::Test {
  double now = 0;
  TK_SoundPlayer* sounds = nullptr;
  TK_MusicPlayer* music = nullptr;

  // The virtual clock and the silent output are chosen before the players are fetched, so no
  // playback starts on real time. Tracks are addressed later by the order in which they are
  // registered here.
  void SetUp() override {
    runtime::Clock::useVirtualTime();
    runtime::Clock::setVirtualMillis(0);
    runtime::SoundMixer::selectOutput(runtime::SoundMixer::Output::Silent);
    sounds = TK_SoundPlayer::getInstance();
    TK_SoundPlayer::registerSoundsArray({"Button", "Jump_1", "Victory"});
    music = TK_MusicPlayer::getInstance();
    for (const char* t : {"Track_1", "Track_2", "Track_3"}) music->registerTrack(runtime::Sound::byClass(t));
  }
  void TearDown() override { runtime::ProcessState::resetAll(); }
  // The clock moves first, so frame listeners and pollers both see the new time. Pollers run after
  // the listeners, as the last step of a frame.
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      now += 1000.0 / 60;
      runtime::Clock::setVirtualMillis(now);
      runtime::EventDispatcher::broadcastEnterFrame();
      runtime::FramePollers::runAll();
    }
  }
  // Returns -1 without a channel, which cannot be mistaken for a track that is at its start.
  double trackPosition() const { return music->channel() ? music->channel()->position() : -1; }
};

}  // namespace

TEST_F(MediaTest, SingletonsRefuseDirectConstruction) {
  // FAIL is reached only when the constructor does not throw. The message is compared character by
  // character, so its spelling is part of the contract.
  try {
    TK_SoundPlayer direct;
    FAIL();
  } catch (const runtime::Error& e) {
    EXPECT_STREQ(e.what(), "Нельзя использовать конструктор класса TE_SoundPlayer, используйте метод getIncance()");
  }
  try {
    TK_MusicPlayer direct;
    FAIL();
  } catch (const runtime::Error& e) {
    EXPECT_STREQ(e.what(), "Нельзя использовать конструктор класса TE_MusicPlayer, используйте метод getIncance()");
  }
  EXPECT_EQ(TK_SoundPlayer::getInstance(), sounds);
}

TEST_F(MediaTest, SoundPlayerPlaysRegisteredClassesWhileOn) {
  TK_SoundPlayer::setVolume(0.4);
  auto channel = TK_SoundPlayer::play("Button");
  ASSERT_TRUE(channel);
  EXPECT_DOUBLE_EQ(channel->soundTransform().volume, 0.4);
  EXPECT_EQ(channel->soundTransform().pan, 0);
  EXPECT_EQ(TK_SoundPlayer::play("Unregistered"), nullptr);
  EXPECT_FALSE(TK_SoundPlayer::switchPlayer());
  EXPECT_EQ(TK_SoundPlayer::play("Button"), nullptr);
  EXPECT_TRUE(TK_SoundPlayer::switchPlayer());
  EXPECT_NE(TK_SoundPlayer::getSound("Jump_1"), nullptr);
}

TEST_F(MediaTest, TrackChangeFadesOutThenStartsTheNewTrack) {
  music->setCurrentTrack(0);  // no channel yet: starts at once
  ASSERT_TRUE(music->channel());
  auto first = music->channel();
  music->setCurrentTrack(0);  // the index playing: nothing
  EXPECT_EQ(music->channel(), first);
  EXPECT_EQ(music->volume(), 1);

  music->setCurrentTrack(1);
  frames(25);
  EXPECT_NEAR(music->volume(), 0.5, 1e-9);
  EXPECT_NEAR(first->soundTransform().volume, 0.5, 1e-9);
  music->setCurrentTrack(2);  // a second change within the fade: one restart, of the last track
  EXPECT_EQ(music->currentTrack(), 2u);
  // The second change restarts the 50-frame fade. The old channel therefore lasts 25 + 50 frames,
  // and the swap comes on the last of them.
  frames(49);
  EXPECT_EQ(music->channel(), first);
  frames(1);
  ASSERT_NE(music->channel(), first);
  auto last = music->channel();
  EXPECT_EQ(music->volume(), 1);
  EXPECT_DOUBLE_EQ(last->soundTransform().volume, 1);
  // Sixty further frames outlast a whole fade, so a leftover from the first change would show up
  // as another restart.
  frames(60);
  EXPECT_EQ(music->channel(), last);  // started once
  EXPECT_TRUE(TK_Tweener::global().isEmpty());
}

TEST_F(MediaTest, MusicSwitchesOffAndOn) {
  music->setCurrentTrack(1);
  auto playing = music->channel();
  frames(10);
  music->switchMusic(false);  // at once, no fade
  EXPECT_EQ(music->volume(), 1);
  EXPECT_FALSE(TK_MusicPlayer::enabled());
  music->setCurrentTrack(2);  // dropped while off
  EXPECT_EQ(music->currentTrack(), 1u);
  TK_MusicPlayer::setEnabled(true);  // plays the track current when it went off
  ASSERT_NE(music->channel(), playing);
  EXPECT_EQ(trackPosition(), 0);

  TK_MusicPlayer::setEnabled(false);  // off through `enabled` fades out
  frames(49);
  // The fade takes 50 frames. When it ends, the player's volume returns to 1, ready for the next
  // start, although the music is off.
  EXPECT_GT(music->volume(), 0);
  frames(1);
  EXPECT_EQ(music->volume(), 1);
  auto stopped = music->channel();
  frames(5);
  EXPECT_EQ(music->channel(), stopped);  // nothing restarts while off
  EXPECT_TRUE(TK_MusicPlayer::switchPlayer());
}

TEST_F(MediaTest, FadeToNeedsAStartedTrack) {
  // Without a channel the call is dropped entirely: the volume stays at 1 and no tween is queued.
  TK_MusicPlayer::fadeTo(0.2);
  frames(20);
  EXPECT_EQ(music->volume(), 1);
  EXPECT_TRUE(TK_Tweener::global().isEmpty());
  music->setCurrentTrack(0);
  TK_MusicPlayer::fadeTo(0.2);
  frames(10);
  EXPECT_NEAR(music->volume(), 0.2, 1e-9);
  EXPECT_NEAR(music->channel()->soundTransform().volume, 0.2, 1e-9);
}

TEST_F(MediaTest, SoundChannelCutsRestartsAndFades) {
  TK_SoundChannel slot(0.8, 0.25);
  EXPECT_EQ(slot.position(), std::numeric_limits<double>::max());
  EXPECT_TRUE(std::isnan(slot.length()));
  slot.play("Victory");
  ASSERT_TRUE(slot.inProgress());
  double length = slot.length();
  EXPECT_GT(length, 100);
  // Three frames of 16.67 ms make the 50 ms expected below.
  frames(3);
  EXPECT_NEAR(slot.position(), 50, 1e-6);
  slot.play("Victory", 20);  // cuts the sound and starts again
  EXPECT_NEAR(slot.position(), 20, 1e-6);

  TK_SoundPlayer::setEnabled(false);
  slot.play("Button");  // off: the earlier sound plays on
  EXPECT_TRUE(slot.inProgress());
  EXPECT_EQ(slot.length(), length);
  TK_SoundPlayer::setEnabled(true);

  // The argument counts frames: the sound is still running after 15 and gone after 30. A stopped
  // slot then reports the largest double as its position, as it did before its first play.
  slot.stop(30);
  frames(15);
  EXPECT_TRUE(slot.inProgress());
  EXPECT_EQ(slot.volume(), 0.8);  // the fade acts on the platform channel only
  frames(15);
  EXPECT_FALSE(slot.inProgress());
  EXPECT_EQ(slot.position(), std::numeric_limits<double>::max());

  // Pan grows by 1 for each 350 units and is 0 at 350: 175 / 350 - 1 = -0.5. It is not limited to
  // 1, so 875 gives 1.5.
  slot.calculatePan(175);
  EXPECT_DOUBLE_EQ(slot.pan(), -0.5);
  slot.calculatePan(875);
  EXPECT_DOUBLE_EQ(slot.pan(), 1.5);
}

TEST_F(MediaTest, SoundChannelCompletionKeepsThePosition) {
  TK_SoundChannel slot;
  slot.play("Button");
  slot.stop(1000);  // a fade longer than the sound
  // The division is cut to whole frames, and two more carry the clock past the end of the sound.
  frames(static_cast<int>(slot.length() / (1000.0 / 60)) + 2);
  EXPECT_FALSE(slot.inProgress());
  EXPECT_DOUBLE_EQ(slot.position(), slot.length());  // the channel stays known
  // The sound ended long before its fade, and destroying the slot must leave no tween on the
  // global tweener.
  slot.destroy();
  EXPECT_TRUE(TK_Tweener::global().isEmpty());
}
