/*
 * Keeps the bookkeeping of one object life and the type tags on bodies. Callbacks are bound to a
 * life token, and releaseLife drops the game's tweens, the kept views and signals, and the
 * context.
 */
#include "script/objects/base/LevelObject.h"

#include <array>

#include "script/constants/ObjectType.h"
#include "tavik/platform/core/TK_Core.h"
#include "tavik/platform/core/TK_Game.h"
#include "tavik/platform/textures/TK_BmdAssets.h"

namespace script {
namespace {

// The type tags in the order of their user-data kind (kind 0 is no tag).
constexpr std::array<std::string_view, 8> kTypeTags = {
    ObjectType::HERO,   ObjectType::STAR,     ObjectType::KEY,         ObjectType::ENEMY,
    ObjectType::BULLET, ObjectType::ELEVATOR, ObjectType::CHECK_POINT, ObjectType::CHEST,
};

}  // namespace

runtime::LifeToken LevelObject::life() { return runtime::LifeToken(&gameObject()); }

std::shared_ptr<tavik::TK_Tween> LevelObject::gameTimeout(double ticks, std::function<void()> callback) {
  if (!context_.core || !context_.core->game) return nullptr;
  return context_.core->game->tweener.addTimeoutFrom(&gameObject(), ticks, guarded(std::move(callback)));
}

std::function<void()> LevelObject::guarded(std::function<void()> callback) {
  // The token is taken now, not at the call, so a pooled object already in its next life does not
  // receive a callback from the last one.
  return [life = life(), callback = std::move(callback)] {
    if (life.alive()) callback();
  };
}

void LevelObject::releaseLife() {
  if (context_.core && context_.core->game) context_.core->game->tweener.remove(&gameObject());
  std::vector<Held> held;
  // The list is emptied before anything is disposed, so a dispose that reaches back into held_
  // cannot disturb the loop.
  held.swap(held_);
  for (auto it = held.rbegin(); it != held.rend(); ++it)
    if (it->life.alive()) it->dispose(it->object);
  context_ = ObjectContext();
}

const runtime::ClassInfo& art(std::string_view name) { return tavik::TK_BmdAssets::getDefinition(name); }

void tagBody(physics::Body& body, std::initializer_list<physics::CallbackType> types, const char* objectType) {
  for (physics::CallbackType t : types) body.addCallbackType(t);
  if (!objectType) return;
  // Stored as index + 1 because 0 means no tag: STAR, at index 1, becomes 2, and bodyType reads
  // entry 2 - 1 again.
  for (std::size_t i = 0; i < kTypeTags.size(); ++i)
    if (kTypeTags[i] == objectType) body.userData().kind = static_cast<std::uint32_t>(i + 1);
}

std::string_view bodyType(const physics::Body& body) {
  std::uint32_t kind = body.userData().kind;
  return kind >= 1 && kind <= kTypeTags.size() ? kTypeTags[kind - 1] : std::string_view();
}

}  // namespace script
