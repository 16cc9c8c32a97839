#include "script/assets/ObjectClasses.h"

#include <type_traits>
#include <utility>

#include "script/assets/Assets.h"
#include "script/gameplay/GameBackground.h"
#include "script/gameplay/GameBackground_2.h"
#include "script/objects/characters/Bat.h"
#include "script/objects/characters/Hero.h"
#include "script/objects/characters/Spike.h"
#include "script/objects/characters/Spider.h"
#include "script/objects/characters/SpiderOnWeb.h"
#include "script/objects/characters/SpikeBall.h"
#include "script/objects/characters/Spitter.h"
#include "script/objects/gear/Box.h"
#include "script/objects/gear/Button.h"
#include "script/objects/gear/CheckPoint.h"
#include "script/objects/gear/Chest.h"
#include "script/objects/gear/Cloud.h"
#include "script/objects/gear/Door.h"
#include "script/objects/gear/Elevator.h"
#include "script/objects/gear/Exit.h"
#include "script/objects/gear/Island.h"
#include "script/objects/gear/Key.h"
#include "script/objects/gear/Lever.h"
#include "script/objects/gear/Platform.h"
#include "script/objects/gear/Saw.h"
#include "script/objects/gear/Spring.h"
#include "script/objects/gear/Star.h"
#include "script/objects/new_gear/Brick.h"
#include "script/objects/new_gear/Heart.h"
#include "script/objects/new_gear/SpringOnWheels.h"
#include "script/objects/special/LeftKeyTutorial.h"
#include "script/objects/special/Tutorial.h"
#include "tavik/platform/display/TK_DynamicBackground.h"
#include "tavik/platform/objects/TK_GameObject.h"

namespace script {
namespace {

using Make = std::optional<runtime::ClassInfo> (*)();

// One row of the class table: the short name a level document uses and how to make the record.
struct Entry {
  std::string_view shortName;
  Make make;
};

// The part of a qualified name after its last ".".
constexpr std::string_view lastPart(std::string_view qualifiedName) {
  return qualifiedName.substr(qualifiedName.rfind('.') + 1);
}

// The library picture of that name (an art symbol), when the art library has it.
template <const char* Name>
std::optional<runtime::ClassInfo> makePicture() {
  if (const runtime::ClassInfo* info = runtime::ClassRegistry::instance().findQualified(Name)) return *info;
  return std::nullopt;
}
template <const char* Name>
constexpr Entry picture() {
  return {Name, &makePicture<Name>};
}

// A level object of class T: filed under its qualified name with the qualified name of the base
// that the class derives from (ObjectClass<T, Base>).
template <class T>
std::optional<runtime::ClassInfo> makeLevelObject() {
  return tavik::TK_GameObject::classInfo<T>(T::QUALIFIED_NAME, T::Super::QUALIFIED_NAME);
}
template <class T>
constexpr Entry levelObject() {
  static_assert(std::is_same_v<typename T::Class, T>, "a level-object class derives through ObjectClass<Class, Base>");
  static_assert(std::string_view(T::QUALIFIED_NAME) != std::string_view(T::Super::QUALIFIED_NAME),
                "a level-object class declares its own QUALIFIED_NAME");
  return {lastPart(T::QUALIFIED_NAME), &makeLevelObject<T>};
}

template <class T>
std::optional<runtime::ClassInfo> makeBackground() {
  return tavik::TK_DynamicBackground::classInfo<T>(T::CLASS_NAME);
}
template <class T>
constexpr Entry background() {
  return {lastPart(T::CLASS_NAME), &makeBackground<T>};
}

constexpr char BACKGROUND_1[] = "Background_1";
constexpr char BACKGROUND_2[] = "Background_2";

// The class table: one line per class the game has. Its order is free (gameObjects() follows the
// order of Assets::GAME_OBJECTS).
constexpr Entry TABLE[] = {
    picture<BACKGROUND_1>(),
    picture<BACKGROUND_2>(),
    background<GameBackground>(),
    background<GameBackground_2>(),
    levelObject<Tutorial>(),
    levelObject<Hero>(),
    levelObject<Bat>(),
    levelObject<Spider>(),
    levelObject<SpiderOnWeb>(),
    levelObject<Spike>(),
    levelObject<SpikeBall>(),
    levelObject<Spitter>(),
    levelObject<CheckPoint>(),
    levelObject<Box>(),
    levelObject<Star>(),
    levelObject<Lever>(),
    levelObject<Button>(),
    levelObject<Key>(),
    levelObject<Door>(),
    levelObject<Elevator>(),
    levelObject<Spring>(),
    levelObject<Exit>(),
    levelObject<Heart>(),
    levelObject<Platform>(),
    levelObject<Island>(),
    levelObject<Cloud>(),
    levelObject<Saw>(),
    levelObject<Brick>(),
    levelObject<SpringOnWheels>(),
    levelObject<Chest>(),
    levelObject<LeftKeyTutorial>(),
};

}  // namespace

std::optional<runtime::ClassInfo> ObjectClasses::find(std::string_view shortName) {
  for (const Entry& entry : TABLE)
    if (entry.shortName == shortName) return entry.make();
  return std::nullopt;
}

std::vector<runtime::ClassInfo> ObjectClasses::gameObjects() {
  std::vector<runtime::ClassInfo> classes;
  for (std::string_view name : Assets::GAME_OBJECTS)
    if (std::optional<runtime::ClassInfo> info = find(name)) classes.push_back(std::move(*info));
  return classes;
}

}  // namespace script
