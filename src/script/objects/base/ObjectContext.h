#pragma once
#include <memory>
#include <string_view>

namespace runtime {
class SoundChannel;
}
namespace tavik {
class TK_Core;
class TK_GameObject;
}  // namespace tavik

namespace script {

class Game;

// The sounds a level object plays: effects heard alike everywhere (the sound player), and
// positional ones heard from where the object is, by its distance from the hero. Keeps no state.
class ObjectSounds {
 public:
  virtual ~ObjectSounds() = default;
  // The channel the sound plays on (the caller may stop it), or null when nothing plays.
  virtual std::shared_ptr<runtime::SoundChannel> play(std::string_view soundClass) const;
  virtual void playFrom(std::string_view soundClass, const tavik::TK_GameObject& object) const;
  // The sounds of a world without a game of ours.
  static const ObjectSounds& standard();
};

// What a level object reaches of the game it plays in: given when the object enters a world
// (TK_Core::createObject), forgotten when its life ends. `game` is null in a world whose game is
// not this game's (the engine-level rooms of tests): hooks that need the game then do nothing.
struct ObjectContext {
  Game* game = nullptr;
  tavik::TK_Core* core = nullptr;
  const ObjectSounds* sounds = &ObjectSounds::standard();

  // The context of a world: its core, the core's game when it is this game's, and that game's sounds.
  static ObjectContext of(tavik::TK_Core& core);
};

}  // namespace script
