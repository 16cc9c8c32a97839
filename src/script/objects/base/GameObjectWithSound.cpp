/*
 * Gives each life its own sound signal: onLifeStart makes it, enteredGame announces the object to
 * the game, and playSoundEffect dispatches on it.
 */
#include "script/objects/base/GameObjectWithSound.h"

#include "script/gameplay/Game.h"

namespace script {

void GameObjectWithSound::resetFields() {
  Super::resetFields();
  onPlaySound_ = nullptr;
}

void GameObjectWithSound::onLifeStart() {
  Super::onLifeStart();
  onPlaySound_ = lifeSignal<tavik::TK_Signal<const SoundRecord&>>();
}

void GameObjectWithSound::enteredGame(Game& game) {
  Super::enteredGame(game);
  game.soundSourceEntered(*this);
}

void GameObjectWithSound::playSoundEffect(const std::string& soundClass) {
  // Null outside a life; the sound is then dropped.
  if (!onPlaySound_) return;
  SoundRecord record{this, soundClass};
  onPlaySound_->dispatch(record);
}

}  // namespace script
