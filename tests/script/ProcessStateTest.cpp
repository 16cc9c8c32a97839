// The game's process-wide state goes back to what a new process has at every resetAll().
#include <gtest/gtest.h>

#include "runtime/ProcessState.h"
#include "script/gameplay/Game.h"
#include "script/objects/characters/Hero.h"

namespace {

TEST(GameProcessState, TheTimeStampAndTheHerosPublishedStateStartAgain) {
  script::Game::timeStamp = 77;
  script::Hero::posX = 5;
  script::Hero::happySound = 2;
  runtime::ProcessState::resetAll();
  EXPECT_EQ(script::Game::timeStamp, 0);
  EXPECT_EQ(script::Hero::posX, 0);
  EXPECT_EQ(script::Hero::happySound, 0);
}

}  // namespace
