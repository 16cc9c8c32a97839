#include "script/objects/base/GameObjectWithSound.h"

namespace script {

void GameObjectWithSound::constructor() {
  TK_PhysicObject::constructor();
  onPlaySound_ = tavik::TK_Signal<const SoundRecord&>::create();
}

void GameObjectWithSound::playSoundEffect(const std::string& soundClass) {
  if (!onPlaySound_) return;
  SoundRecord record{this, soundClass};
  onPlaySound_->dispatch(record);
}

void GameObjectWithSound::destructor() {
  if (_isDestroyed) return;
  TK_PhysicObject::destructor();
  if (onPlaySound_) onPlaySound_->dispose();
  onPlaySound_ = nullptr;
}

}  // namespace script
