#include "tavik/platform/map/TK_TileBody.h"

#include "physics/Space.h"

namespace tavik {

std::int32_t TK_TileBody::lastID = 0;

TK_TileBody* TK_TileBody::create(physics::BodyPtr body) {
  TK_TileBody* wrapper = acquire();
  wrapper->body = std::move(body);
  wrapper->id = lastID++;
  wrapper->disposed = false;
  return wrapper;
}

void TK_TileBody::dispose() {
  if (disposed) return;
  if (inList && list) list->removeItem(this);
  if (body) {
    if (body->userData().extra == &tiles) body->userData().extra = nullptr;
    if (physics::Space* space = body->space()) space->remove(body);
    body.reset();
  }
  tiles.clear();
  isAdded = false;
  needRemove = false;
  id = 0;
  disposed = true;
  release();
}

}  // namespace tavik
