#pragma once
#include "tavik/platform/data/IntrusiveList.h"
#include "tavik/platform/data/ListLinks.h"

namespace tavik {

class TK_Room;

// Rooms linked through their own `next` and `prev`. The caller adds a room only while it is in
// no list. Owns no room.
template <class Room>
class RoomListOf final
    : public IntrusiveList<RoomListOf<Room>, Room, UntrackedLinks<RoomListOf<Room>>> {
 public:
  void removeAll() { this->unlinkAll(); }
};

using TK_RoomList = RoomListOf<TK_Room>;

}  // namespace tavik
