/*
 * Creates and releases the pooled wrappers of tile bodies, numbering them from a shared counter. A
 * release cuts the links from the list, the tiles and the physics space before the wrapper returns
 * to the pool.
 */
#include "tavik/platform/map/TK_TileBody.h"

#include "physics/Space.h"
#include "runtime/ProcessState.h"
#include "tavik/platform/map/TK_Tile.h"

namespace tavik {

std::int32_t TK_TileBody::lastID = 0;

namespace {
[[maybe_unused]] const bool resetRegistered =
    runtime::ProcessState::addReset(runtime::ProcessState::Layer::Engine, [] { TK_TileBody::lastID = 0; });
}  // namespace

TK_TileBody* TK_TileBody::create(physics::BodyPtr body) {
  return acquire([&](TK_TileBody& wrapper) {
    wrapper.body = std::move(body);
    wrapper.id = lastID++;
    wrapper.disposed = false;
  });
}

void TK_TileBody::dispose() {
  if (disposed) return;
  if (inList && list) list->removeItem(this);
  // The other tiles of a composed polygon forget the wrapper before it can be handed out again.
  for (TK_Tile* tile : tiles)
    if (tile->body == this) tile->body = nullptr;
  if (body) {
    // The body may live on through other references, so its pointer to this wrapper's tile list is
    // cleared, but only if it still points there.
    if (body->userData().extra == &tiles) body->userData().extra = nullptr;
    if (physics::Space* space = body->space()) space->remove(body);
    body.reset();
  }
  tiles.clear();
  isAdded = false;
  needRemove = false;
  id = 0;
  // This flag marks a released wrapper; an id of 0 does not, as the first wrapper created also
  // gets 0.
  disposed = true;
  release();
}

}  // namespace tavik
