#include "script/assets/ObjectClasses.h"

#include <utility>

#include "script/assets/Assets.h"
#include "script/gameplay/GameBackground.h"
#include "script/gameplay/GameBackground_2.h"
#include "script/objects/characters/Hero.h"
#include "script/objects/characters/SpiderOnWeb.h"
#include "script/objects/characters/SpikeBall.h"
#include "script/objects/gear/Box.h"
#include "script/objects/gear/CheckPoint.h"
#include "script/objects/gear/Chest.h"
#include "script/objects/gear/Cloud.h"
#include "script/objects/gear/Door.h"
#include "script/objects/gear/Elevator.h"
#include "script/objects/gear/Exit.h"
#include "script/objects/gear/Island.h"
#include "script/objects/gear/Key.h"
#include "script/objects/gear/Lever.h"
#include "script/objects/gear/Saw.h"
#include "script/objects/gear/Spring.h"
#include "script/objects/gear/Star.h"
#include "script/objects/new_gear/Heart.h"
#include "tavik/platform/display/TK_DynamicBackground.h"
#include "tavik/platform/objects/TK_GameObject.h"

namespace script {
namespace {

using Make = std::optional<runtime::ClassInfo> (*)();

// The library picture of that name (an art symbol), when the art library has it.
template <const char* Name>
std::optional<runtime::ClassInfo> picture() {
  if (const runtime::ClassInfo* info = runtime::ClassRegistry::instance().findQualified(Name)) return *info;
  return std::nullopt;
}

// A level object of class T, filed under its qualified name with the qualified name of its base.
template <class T, const char* Base>
std::optional<runtime::ClassInfo> levelObject() {
  return tavik::TK_GameObject::classInfo<T>(T::QUALIFIED_NAME, Base);
}

template <class T>
std::optional<runtime::ClassInfo> background() {
  return tavik::TK_DynamicBackground::classInfo<T>(T::CLASS_NAME);
}

constexpr char PHYSIC_OBJECT[] = "tavik.platform.objects.TK_PhysicObject";
constexpr char MONSTER[] = "script.objects.characters.Monster";
constexpr char PUSHED_OBJECT[] = "script.objects.gear.base.PushedObject";
constexpr char SWITCHABLE_OBJECT[] = "script.objects.gear.base.SwitchableObject";
constexpr char MOVING_GEAR[] = "script.objects.gear.base.MovingGear";
constexpr char BACKGROUND_1[] = "Background_1";
constexpr char BACKGROUND_2[] = "Background_2";

// Short name -> record. Level objects add their line here as they join the game.
const std::pair<std::string_view, Make> TABLE[] = {
    {"Background_1", &picture<BACKGROUND_1>},
    {"Background_2", &picture<BACKGROUND_2>},
    {"GameBackground", &background<GameBackground>},
    {"GameBackground_2", &background<GameBackground_2>},
    {"Hero", &levelObject<Hero, PHYSIC_OBJECT>},
    {"SpiderOnWeb", &levelObject<SpiderOnWeb, MONSTER>},
    {"SpikeBall", &levelObject<SpikeBall, MONSTER>},
    {"CheckPoint", &levelObject<CheckPoint, PHYSIC_OBJECT>},
    {"Box", &levelObject<Box, PUSHED_OBJECT>},
    {"Star", &levelObject<Star, PHYSIC_OBJECT>},
    {"Lever", &levelObject<Lever, SWITCHABLE_OBJECT>},
    {"Key", &levelObject<Key, PHYSIC_OBJECT>},
    {"Door", &levelObject<Door, PHYSIC_OBJECT>},
    {"Elevator", &levelObject<Elevator, PHYSIC_OBJECT>},
    {"Spring", &levelObject<Spring, PHYSIC_OBJECT>},
    {"Exit", &levelObject<Exit, PHYSIC_OBJECT>},
    {"Heart", &levelObject<Heart, PHYSIC_OBJECT>},
    {"Island", &levelObject<Island, MOVING_GEAR>},
    {"Cloud", &levelObject<Cloud, PHYSIC_OBJECT>},
    {"Saw", &levelObject<Saw, MOVING_GEAR>},
    {"Brick", &levelObject<Brick, PHYSIC_OBJECT>},
    {"SpringOnWheels", &levelObject<SpringOnWheels, PHYSIC_OBJECT>},
    {"Chest", &levelObject<Chest, PHYSIC_OBJECT>},
};

}  // namespace

std::optional<runtime::ClassInfo> ObjectClasses::find(std::string_view shortName) {
  for (const auto& [name, make] : TABLE)
    if (name == shortName) return make();
  return std::nullopt;
}

std::vector<runtime::ClassInfo> ObjectClasses::gameObjects() {
  std::vector<runtime::ClassInfo> classes;
  for (std::string_view name : Assets::GAME_OBJECTS)
    if (std::optional<runtime::ClassInfo> info = find(name)) classes.push_back(std::move(*info));
  return classes;
}

}  // namespace script
