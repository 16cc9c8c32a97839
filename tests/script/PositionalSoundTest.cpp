/*
 * Checks how loud and how far to one side sounds play around a hero at (1000, 500), by comparing
 * loop and effect channels with worked volumes and pans. Sources and views are placed relative to
 * Hero::posX and posY, which are static, so they are set before anything is placed and put back
 * afterwards. A loop channel keeps the sources registered with it and starts, adjusts or stops its
 * one loop as they are added, updated and removed. An effect channel takes a view at each play and
 * returns null when nothing is to be heard.
 */
#include <cmath>
#include <memory>
#include <vector>

#include "runtime/Recyclable.h"
#include "runtime/Sound.h"
#include "script/GameWorldFixture.h"
#include "script/media/IObjectWithSound.h"
#include "script/media/SoundEffectChannel.h"
#include "script/media/SoundLoopChannel.h"
#include "script/media/Sounds.h"
#include "script/objects/characters/Hero.h"
#include "tavik/platform/display/views/TK_ViewContainer.h"
#include "tavik/platform/media/TK_SoundPlayer.h"

namespace game_world {
namespace {

using script::Hero;
using script::SoundEffectChannel;
using script::SoundLoopChannel;

// The fields are open so that a test can flip playing while the source is registered; the channel
// notices the change at its next update().
struct Source : script::IObjectWithSound {
  Source(double x, double y, bool playing = true) : px(x), py(y), playing(playing) {}
  bool loopPlayed() const override { return playing; }
  double x() const override { return px; }
  double y() const override { return py; }
  double px, py;
  bool playing;
};

// A source with a pool life, as the level objects have.
struct PooledSource : Source, runtime::Recyclable {
  using Source::Source;
};

class PositionalSound : public GameWorld {
 protected:
  void SetUp() override {
    GameWorld::SetUp();
    Hero::posX = 1000;
    Hero::posY = 500;
  }
  void TearDown() override {
    // The sound switch is process-wide. Left off by a test that ended early, it would make later
    // tests get null channels.
    tavik::TK_SoundPlayer::setEnabled(true);
    Hero::posX = Hero::posY = 0;
    GameWorld::TearDown();
  }
  // A view at an offset from the hero, disposed with the test.
  tavik::TK_View* viewAt(double dx, double dy) {
    // The offset is resolved against the hero's position at the time of the call, so moving the
    // hero afterwards changes the real distance.
    tavik::TK_ViewContainer* v = tavik::TK_ViewContainer::create();
    v->setPosition(Hero::posX + dx, Hero::posY + dy);
    views.emplace_back(v);
    return v;
  }
  std::vector<tavik::PoolPtr<tavik::TK_ViewContainer>> views;
};

TEST_F(PositionalSound, LoopVolumeFollowsTheNearestPlayingSource) {
  // With d the straight distance to the hero, the volume is 1 - (d - 150) / 550, but not below
  // minVolume. 425 gives 1 - 275 / 550 = 0.5, and (255, 340) is also 425 away. There is no cap at
  // 1: a source right on the hero gives 1 + 150 / 550.
  struct Case {
    double dx, dy, minVolume, volume;
  } cases[] = {{150, 0, 0.3, 1},    {425, 0, 0.3, 0.5}, {255, 340, 0.3, 0.5},         {700, 0, 0.3, 0.3},
               {1000, 0, 0.3, 0.3}, {700, 0, 0, 0},     {0, 0, 0.3, 1 + 150.0 / 550}, {-150, 0, 0.3, 1}};
  for (const Case& c : cases) {
    SoundLoopChannel loop(script::Sounds::Elevator, c.minVolume);
    Source s(Hero::posX + c.dx, Hero::posY + c.dy);
    loop.objectAdded(&s);
    ASSERT_NE(loop.loopSound(), nullptr);
    EXPECT_NEAR(loop.volume(), c.volume, 1e-12) << c.dx << "," << c.dy;
    EXPECT_NEAR(loop.loopSound()->soundTransform().volume, c.volume, 1e-12) << c.dx << "," << c.dy;
    // The source is destroyed before the channel, being declared later, so it is unregistered
    // while its pointer is still valid.
    loop.objectRemoved(&s);
  }
  // The nearest of several decides.
  SoundLoopChannel loop(script::Sounds::Elevator);
  // The farther source is registered first, so order cannot explain the result: 600 alone would
  // give 1 - 450 / 550, about 0.18, while 425 gives 0.5.
  Source far(Hero::posX + 600, Hero::posY), near(Hero::posX - 425, Hero::posY);
  loop.objectAdded(&far);
  loop.objectAdded(&near);
  EXPECT_NEAR(loop.volume(), 0.5, 1e-12);
}

TEST_F(PositionalSound, LoopPanFollowsTheSourcesOffsetsFromTheHero) {
  // Pan is (|dx| - 100) / 400 with the sign of dx, and 0 within 100 of the hero: 300 gives 0.5 and
  // 700 gives 1.5. On one side the smallest offset beyond 100 decides, so 50 beside 300 still
  // gives 0.5. Sources on both sides, as -300 and 200, give 0.
  struct Case {
    std::vector<double> offsets;
    double pan;
  } cases[] = {{{300}, 0.5},      {{-300}, -0.5},   {{90}, 0},        {{-100}, 0},         {{700}, 1.5},
               {{300, 600}, 0.5}, {{-300, 200}, 0}, {{50, 300}, 0.5}, {{-600, -300}, -0.5}};
  for (const Case& c : cases) {
    SoundLoopChannel loop(script::Sounds::Elevator);
    std::vector<std::unique_ptr<Source>> sources;
    for (double dx : c.offsets) {
      sources.push_back(std::make_unique<Source>(Hero::posX + dx, Hero::posY + 40));
      loop.objectAdded(sources.back().get());
    }
    ASSERT_NE(loop.loopSound(), nullptr);
    EXPECT_DOUBLE_EQ(loop.pan(), c.pan) << c.offsets.front();
    EXPECT_DOUBLE_EQ(loop.loopSound()->soundTransform().pan, c.pan) << c.offsets.front();
  }
}

TEST_F(PositionalSound, LoopPlaysFromTheFirstPlayingSourceToTheLastAndForgetsRemovedOnes) {
  SoundLoopChannel loop(script::Sounds::Elevator);
  Source a(Hero::posX + 300, Hero::posY, false), b(Hero::posX - 425, Hero::posY, false);
  loop.objectAdded(&a);
  loop.objectAdded(&a);
  EXPECT_EQ(loop.sourceCount(), 1u);
  EXPECT_EQ(loop.loopSound(), nullptr);  // nobody wants it yet
  // NaN stands for a volume not yet worked out; it equals nothing, itself included, hence isnan.
  EXPECT_TRUE(std::isnan(loop.volume()));

  a.playing = true;
  loop.update();
  ASSERT_NE(loop.loopSound(), nullptr);
  auto first = loop.loopSound();
  EXPECT_NEAR(loop.volume(), 1 - 150.0 / 550, 1e-12);
  loop.objectAdded(&b);
  EXPECT_EQ(loop.loopSound(), first);  // the same loop, adjusted
  a.playing = false;
  loop.update();
  EXPECT_EQ(loop.loopSound(), nullptr);  // b does not play: the loop stops

  // Started again at the same place: the new loop is given the stored volume and pan at once.
  a.playing = true;
  loop.update();
  ASSERT_NE(loop.loopSound(), nullptr);
  EXPECT_NE(loop.loopSound(), first);
  EXPECT_NEAR(loop.loopSound()->soundTransform().volume, 1 - 150.0 / 550, 1e-12);
  EXPECT_DOUBLE_EQ(loop.loopSound()->soundTransform().pan, 0.5);

  loop.objectRemoved(&a);
  EXPECT_EQ(loop.loopSound(), nullptr);
  EXPECT_EQ(loop.sourceCount(), 1u);
}

TEST_F(PositionalSound, ASourceWhosePoolLifeEndedIsDroppedAtTheNextUpdate) {
  SoundLoopChannel loop(script::Sounds::Elevator);
  PooledSource s(Hero::posX + 200, Hero::posY);
  loop.objectAdded(&s);
  ASSERT_NE(loop.loopSound(), nullptr);
  // The object is still in scope and still says it plays, so only the ended pool life can make the
  // channel drop it.
  s.fileInFreeList();  // destroyed without unregistering
  loop.update();
  EXPECT_EQ(loop.sourceCount(), 0u);
  EXPECT_EQ(loop.loopSound(), nullptr);
}

TEST_F(PositionalSound, NothingPlaysWithSoundOffAndTheLoopIsAskedForAgainLater) {
  tavik::TK_SoundPlayer::setEnabled(false);
  SoundLoopChannel loop(script::Sounds::Elevator);
  Source s(Hero::posX, Hero::posY);
  loop.objectAdded(&s);
  // The source stays registered although no loop could start, which lets the later update()
  // succeed without adding it again.
  EXPECT_EQ(loop.loopSound(), nullptr);
  EXPECT_EQ(SoundEffectChannel().play(script::Sounds::Spit, viewAt(0, 0)), nullptr);
  tavik::TK_SoundPlayer::setEnabled(true);
  loop.update();
  EXPECT_NE(loop.loopSound(), nullptr);

  SoundLoopChannel unknown("NoSuchSound");
  unknown.objectAdded(&s);
  EXPECT_EQ(unknown.loopSound(), nullptr);
}

TEST_F(PositionalSound, OneShotFromALoopChannelPlaysAtItsDistanceVolumeCentred) {
  SoundLoopChannel loop(script::Sounds::Elevator);
  // At 1000 the distance formula falls below zero, so the default floor of 0.4 shows. The pan
  // stays 0 where a loop's would be 900 / 400.
  auto far = loop.playSoundFrom(script::Sounds::ElevatorStop, viewAt(1000, 0));
  ASSERT_NE(far, nullptr);
  EXPECT_DOUBLE_EQ(far->soundTransform().volume, 0.4);
  EXPECT_DOUBLE_EQ(far->soundTransform().pan, 0);
  auto near = loop.playSoundFrom(script::Sounds::ElevatorStop, viewAt(0, 425), 0.1);
  ASSERT_NE(near, nullptr);
  EXPECT_DOUBLE_EQ(near->soundTransform().volume, 0.5);
  far->stop();
  near->stop();
}

TEST_F(PositionalSound, EffectsArePannedAndFadedByTheirOffsetFromTheHero) {
  // Sideways the volume fades from 350 to 900, as 1 - 275 / 550 = 0.5 at 625; up and down it fades
  // from 350 to 560, as 1 - 105 / 210 = 0.5 at 455. The smaller of the two counts, not their
  // product: (625, 455) gives 0.5, not 0.25. At 900 or 560 nothing plays, and 350.9 is still at
  // full volume.
  struct Case {
    double dx, dy;
    bool plays;
    double volume, pan;
  } cases[] = {{900, 0, false, 0, 0},         {-900, 0, false, 0, 0},
               {0, 560, false, 0, 0},         {625, 0, true, 0.5, 1.3125},
               {-625, 0, true, 0.5, -1.3125}, {300, 0, true, 1, 0.5},
               {0, 455, true, 0.5, 0},        {0, -455, true, 0.5, 0},
               {100, 0, true, 1, 0},          {899, 0, true, 1 - 549.0 / 550, 1.9975},
               {625, 455, true, 0.5, 1.3125}, {0, 350.9, true, 1, 0}};
  SoundEffectChannel effects;
  for (const Case& c : cases) {
    auto channel = effects.play(script::Sounds::Spit, viewAt(c.dx, c.dy));
    ASSERT_EQ(channel != nullptr, c.plays) << c.dx << "," << c.dy;
    if (!channel) continue;
    EXPECT_NEAR(channel->soundTransform().volume, c.volume, 1e-12) << c.dx << "," << c.dy;
    EXPECT_NEAR(channel->soundTransform().pan, c.pan, 1e-12) << c.dx << "," << c.dy;
    channel->stop();
  }
  EXPECT_EQ(effects.play(script::Sounds::Spit, nullptr), nullptr);
}

}  // namespace
}  // namespace game_world
