#include "script/objects/base/LevelObject.h"

#include <array>

#include "script/constants/ObjectType.h"
#include "tavik/platform/textures/TK_BmdAssets.h"

namespace script {
namespace {

// The type tags in the order of their user-data kind (kind 0 is no tag).
constexpr std::array<std::string_view, 8> kTypeTags = {
    ObjectType::HERO,   ObjectType::STAR,     ObjectType::KEY,         ObjectType::ENEMY,
    ObjectType::BULLET, ObjectType::ELEVATOR, ObjectType::CHECK_POINT, ObjectType::CHEST,
};

}  // namespace

const runtime::ClassInfo& art(std::string_view name) { return tavik::TK_BmdAssets::getDefinition(name); }

void tagBody(physics::Body& body, std::initializer_list<physics::CallbackType> types, const char* objectType) {
  for (physics::CallbackType t : types) body.addCallbackType(t);
  if (!objectType) return;
  for (std::size_t i = 0; i < kTypeTags.size(); ++i)
    if (kTypeTags[i] == objectType) body.userData().kind = static_cast<std::uint32_t>(i + 1);
}

std::string_view bodyType(const physics::Body& body) {
  std::uint32_t kind = body.userData().kind;
  return kind >= 1 && kind <= kTypeTags.size() ? kTypeTags[kind - 1] : std::string_view();
}

}  // namespace script
