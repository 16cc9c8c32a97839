#pragma once
#include <string>

#include "script/objects/base/LevelObject.h"
#include "tavik/platform/objects/TK_PhysicObject.h"
#include "tavik/platform/signals/TK_Signal.h"

namespace script {

// What onPlaySound carries: the object that plays and the sound class.
struct SoundRecord {
  tavik::TK_GameObject* object = nullptr;
  std::string soundClass;
};

// The base of objects whose sounds are heard where they are (the enemies, the spitter's bullet).
// Each life has a fresh onPlaySound signal without listeners; the game subscribes to it whenever
// the object enters its world and plays the sound positionally.
class GameObjectWithSound : public ObjectClass<GameObjectWithSound, tavik::TK_PhysicObject> {
 public:
  static constexpr const char* QUALIFIED_NAME = "script.objects.base.GameObjectWithSound";

  tavik::TK_Signal<const SoundRecord&>& onPlaySound() const { return *onPlaySound_; }
  // Raises onPlaySound with {this object, the sound class}.
  void playSoundEffect(const std::string& soundClass);

  void enteredGame(Game& game) override;

 protected:
  void resetFields() override;
  void onLifeStart() override;

 private:
  tavik::TK_Signal<const SoundRecord&>* onPlaySound_ = nullptr;
};

}  // namespace script
