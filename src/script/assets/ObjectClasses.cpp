#include "script/assets/ObjectClasses.h"

#include <utility>

#include "script/assets/Assets.h"
#include "script/gameplay/GameBackground.h"
#include "script/gameplay/GameBackground_2.h"
#include "tavik/platform/display/TK_DynamicBackground.h"

namespace script {
namespace {

using Make = std::optional<runtime::ClassInfo> (*)();

// The library picture of that name (an art symbol), when the art library has it.
template <const char* Name>
std::optional<runtime::ClassInfo> picture() {
  if (const runtime::ClassInfo* info = runtime::ClassRegistry::instance().findQualified(Name)) return *info;
  return std::nullopt;
}

template <class T>
std::optional<runtime::ClassInfo> background() {
  return tavik::TK_DynamicBackground::classInfo<T>(T::CLASS_NAME);
}

constexpr char BACKGROUND_1[] = "Background_1";
constexpr char BACKGROUND_2[] = "Background_2";

// Short name -> record. Level objects add their line here as they join the game.
const std::pair<std::string_view, Make> TABLE[] = {
    {"Background_1", &picture<BACKGROUND_1>},
    {"Background_2", &picture<BACKGROUND_2>},
    {"GameBackground", &background<GameBackground>},
    {"GameBackground_2", &background<GameBackground_2>},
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
