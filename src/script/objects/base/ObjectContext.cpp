/*
 * Plays the sounds of level objects and ties an object to its world: of() records the core, casts
 * the core's game once, and takes that game's sounds when the cast succeeds.
 */
#include "script/objects/base/ObjectContext.h"

#include <string>

#include "script/gameplay/Game.h"
#include "script/media/SoundEffectChannel.h"
#include "tavik/platform/core/TK_Core.h"
#include "tavik/platform/media/TK_SoundPlayer.h"
#include "tavik/platform/objects/TK_GameObject.h"

namespace script {

std::shared_ptr<runtime::SoundChannel> ObjectSounds::play(std::string_view soundClass) const {
  return tavik::TK_SoundPlayer::play(std::string(soundClass));
}

void ObjectSounds::playFrom(std::string_view soundClass, const tavik::TK_GameObject& object) const {
  SoundEffectChannel().play(std::string(soundClass), &object);
}

const ObjectSounds& ObjectSounds::standard() {
  static const ObjectSounds sounds;  // stateless
  return sounds;
}

ObjectContext ObjectContext::of(tavik::TK_Core& core) {
  ObjectContext context;
  context.core = &core;
  context.game = dynamic_cast<Game*>(core.game);  // once per entry, not per contact
  // When the cast gives null, sounds keeps its initial value, standard(), so the pointer is set
  // either way.
  if (context.game) context.sounds = &context.game->sounds();
  return context;
}

}  // namespace script
