#pragma once
#include "tavik/platform/data/TK_IntrusiveList.h"
#include "tavik/platform/data/TK_ListLinks.h"

namespace tavik {

class TK_Room;

// Rooms linked through their own `next` and `prev`. The caller adds a room only while it is in
// no list. Owns no room.
template <class Room>
class TK_RoomListOf final
    : public TK_IntrusiveList<TK_RoomListOf<Room>, Room, TK_UntrackedLinks<TK_RoomListOf<Room>>> {
 public:
  void removeAll() { this->unlinkAll(); }
};

using TK_RoomList = TK_RoomListOf<TK_Room>;

}  // namespace tavik
