#pragma once
// STAND-IN for the base of the enemies and the spitter's bullet until the game objects land: the
// positional-sound notice that the game routes to its sound effect channel.
#include <string>

#include "tavik/platform/objects/TK_PhysicObject.h"
#include "tavik/platform/pools/Pooled.h"
#include "tavik/platform/signals/TK_Signal.h"

namespace script {

// What onPlaySound carries: the object that plays and the sound class.
struct SoundRecord {
  tavik::TK_GameObject* object = nullptr;
  std::string soundClass;
};

class GameObjectWithSound : public tavik::TK_PhysicObject {
 public:
  GameObjectWithSound();

  // Raised by playSoundEffect; the objects attach no listener to it themselves.
  tavik::TK_Signal<const SoundRecord&>& onPlaySound() const { return *onPlaySound_; }
  void playSoundEffect(const std::string& soundClass);

 private:
  tavik::PoolPtr<tavik::TK_Signal<const SoundRecord&>> onPlaySound_;
};

}  // namespace script
