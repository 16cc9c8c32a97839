// STAND-IN: see GameObjectWithSound.h.
#include "script/objects/base/GameObjectWithSound.h"

namespace script {

GameObjectWithSound::GameObjectWithSound() : onPlaySound_(tavik::TK_Signal<const SoundRecord&>::create()) {}

void GameObjectWithSound::playSoundEffect(const std::string& soundClass) {
  SoundRecord record{this, soundClass};
  onPlaySound_->dispatch(record);
}

}  // namespace script
