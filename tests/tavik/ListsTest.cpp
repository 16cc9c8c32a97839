/*
 * Tests the intrusive lists, whose links live in the items, and the list that keeps its links in
 * maps of its own. Small structs supply the link fields that the list templates touch, so order,
 * ownership and flags can be checked without an engine world. An item of an intrusive list belongs
 * to at most one list at a time, and the tests pin down what each list does when that rule is
 * strained. Pointers and joint lists also come from static pools, so their tests compare pool
 * sizes before and after.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tavik/platform/data/TK_JointsList.h"
#include "tavik/platform/data/TK_ObjectList.h"
#include "tavik/platform/data/TK_PointerList.h"
#include "tavik/platform/data/TK_RoomList.h"
#include "tavik/platform/data/TK_TavikList.h"
#include "tavik/platform/data/TK_TileBodyList.h"
#include "tavik/platform/data/TK_TileList.h"

using namespace tavik;

namespace {

// Stand-ins with the link fields of the engine world's items.
struct Obj {
  std::string name;
  Obj* next = nullptr;
  Obj* prev = nullptr;
  ObjectListOf<Obj>* objectList = nullptr;
  int destroyed = 0;
  // Unlinks itself through its owner before clearing its own links, because removal needs them to
  // join the neighbours. The counter shows whether a list destroyed the object once, more than
  // once or not at all.
  void destructor() {
    ++destroyed;
    if (objectList) objectList->removeItem(this);
    next = prev = nullptr;
  }
};

struct Room {
  Room* next = nullptr;
  Room* prev = nullptr;
};

struct Tile {
  Tile* next = nullptr;
  Tile* prev = nullptr;
  TileListOf<Tile>* list = nullptr;
  bool isAdded = false;
};

struct Body {
  Body* next = nullptr;
  Body* prev = nullptr;
  TileBodyListOf<Body>* list = nullptr;
  bool inList = false;
};

struct Joint;
struct Axis {
  Axis* next = nullptr;
  Axis* prev = nullptr;
  JointsListOf<Axis>* list = nullptr;
  Joint* joint = nullptr;
};
struct Joint {
  Axis first, second;
  int closed = 0;
  // Takes both axes out of whatever lists hold them, so closing a joint from one object also
  // changes the other object's list. A list that disposes joints while emptying itself must expect
  // its head to change under it.
  void dispose() {
    for (Axis* axis : {&first, &second}) {
      if (axis->list) axis->list->removeItem(axis);
      axis->joint = nullptr;
    }
    ++closed;
  }
};

// Follows the next links alone, so the prev links need checks of their own. A cycle would make it
// run without end.
template <class Item>
std::vector<Item*> walk(Item* head) {
  std::vector<Item*> out;
  for (Item* i = head; i; i = i->next) out.push_back(i);
  return out;
}

}  // namespace

TEST(ObjectList, NewestFirstRemovalAndMoving) {
  Obj a{"a"}, b{"b"}, c{"c"};
  ObjectListOf<Obj> list("dynamic"), other("static");
  list.addItem(&a);
  list.addItem(&b);
  list.addItem(&c);
  EXPECT_EQ(walk(list.firstItem), (std::vector<Obj*>{&c, &b, &a}));
  EXPECT_EQ(list.length(), 3u);

  list.addItem(&a);  // already here: keeps its place
  EXPECT_EQ(walk(list.firstItem), (std::vector<Obj*>{&c, &b, &a}));

  list.removeItem(&c);  // the head: its next becomes the head
  EXPECT_EQ(list.firstItem, &b);
  EXPECT_EQ(b.prev, nullptr);
  EXPECT_EQ(c.objectList, nullptr);

  // Adding to a second list unlinks the object from the first, which leaves a as the sole item
  // there.
  other.addItem(&b);  // moves from the first list
  EXPECT_EQ(walk(list.firstItem), (std::vector<Obj*>{&a}));
  EXPECT_EQ(b.objectList, &other);
  list.removeItem(&b);  // another list's object: nothing changes
  EXPECT_EQ(walk(other.firstItem), (std::vector<Obj*>{&b}));
  EXPECT_EQ(walk(list.firstItem), (std::vector<Obj*>{&a}));

  list.removeItem(&a);
  EXPECT_EQ(list.firstItem, nullptr);
}

TEST(ObjectList, RemoveAllUnlinksClearDestroys) {
  Obj a, b, c;
  ObjectListOf<Obj> list;
  list.addItem(&a);
  list.addItem(&b);
  list.removeAll();
  EXPECT_EQ(list.firstItem, nullptr);
  for (Obj* o : {&a, &b}) {
    EXPECT_EQ(o->next, nullptr);
    EXPECT_EQ(o->objectList, nullptr);
    EXPECT_EQ(o->destroyed, 0);
  }
  list.addItem(&a);
  list.addItem(&b);
  list.addItem(&c);
  // Each destructor calls back into removeItem while the list is being emptied. A count of 1 per
  // object shows that this re-entry neither skips an object nor destroys one twice.
  list.clear();
  EXPECT_EQ(list.firstItem, nullptr);
  for (Obj* o : {&a, &b, &c}) EXPECT_EQ(o->destroyed, 1);
}

TEST(PointerList, PointersStandForObjectsInManyLists) {
  Obj object;
  TK_PointerList layer, cell;
  // The cast object is used here for its address alone. Obj is not a real game object, so nothing
  // in this test may read through the pointer.
  TK_ObjectPointer* inLayer = TK_ObjectPointer::create(reinterpret_cast<TK_GameObject*>(&object));
  TK_ObjectPointer* inCell = TK_ObjectPointer::create(reinterpret_cast<TK_GameObject*>(&object));
  layer.addItem(inLayer);
  cell.addItem(inCell);
  cell.addItem(inLayer);  // linked in another pointer list: nothing changes
  EXPECT_EQ(cell.length(), 1u);
  EXPECT_EQ(inLayer->list, &layer);
  EXPECT_TRUE(inLayer->inList);

  inLayer->removeFromList();  // the layer pointer stays with its object, out of the pool
  EXPECT_FALSE(inLayer->inList);
  EXPECT_EQ(inLayer->object, reinterpret_cast<TK_GameObject*>(&object));
  EXPECT_EQ(layer.firstItem, nullptr);

  // The pool is static and may already hold pointers from earlier tests, so the checks compare
  // against this starting size.
  std::size_t pool = TK_ObjectPointer::poolLength();
  cell.removeAll();  // pools every pointer
  EXPECT_EQ(TK_ObjectPointer::poolLength(), pool + 1);
  EXPECT_EQ(inCell->object, nullptr);
  inCell->dispose();  // a stale holder's dispose does not pool it twice
  EXPECT_EQ(TK_ObjectPointer::poolLength(), pool + 1);
  inLayer->dispose();
  EXPECT_EQ(TK_ObjectPointer::poolLength(), pool + 2);
  EXPECT_EQ(inLayer->object, nullptr);
  EXPECT_EQ(TK_ObjectPointer::create(nullptr), inLayer);  // last disposed, first handed out
  inLayer->dispose();
}

TEST(WorldLists, TilesBodiesAndRoomsKeepTheirFlags) {
  Tile t1, t2;
  TileListOf<Tile> tiles;
  tiles.addItem(&t1);
  tiles.addItem(&t2);
  EXPECT_TRUE(t1.isAdded);
  EXPECT_EQ(t2.list, &tiles);
  tiles.removeItem(&t2);
  EXPECT_FALSE(t2.isAdded);
  EXPECT_EQ(t2.list, nullptr);
  tiles.clear();
  EXPECT_FALSE(t1.isAdded);
  EXPECT_EQ(tiles.firstItem, nullptr);

  Body b1, b2;
  TileBodyListOf<Body> bodies;
  bodies.addItem(&b1);
  bodies.addItem(&b2);
  EXPECT_TRUE(b2.inList);
  bodies.clear();
  EXPECT_FALSE(b1.inList);
  EXPECT_EQ(b1.next, nullptr);

  Room r1, r2, r3;
  RoomListOf<Room> rooms;
  rooms.addItem(&r1);
  rooms.addItem(&r2);
  rooms.addItem(&r3);
  // The order was r3, r2, r1. Both directions must be repaired: r3 leads on to r1, and r1 points
  // back to r3.
  rooms.removeItem(&r2);  // from the middle: neighbours joined
  EXPECT_EQ(walk(rooms.firstItem), (std::vector<Room*>{&r3, &r1}));
  EXPECT_EQ(r1.prev, &r3);
  rooms.removeAll();
  EXPECT_EQ(r3.next, nullptr);
  EXPECT_EQ(r1.prev, nullptr);
}

TEST(WorldLists, MisuseIsIgnored) {
  Tile tile;
  TileListOf<Tile> a, b;
  a.addItem(&tile);
  // In a debug build the call runs in a child process that must die with this message, so the
  // parent's lists stay untouched. In a release build it runs right here, and the checks below
  // then prove that the call changed nothing.
  EXPECT_DEBUG_DEATH(b.addItem(&tile), "another list");
  EXPECT_DEBUG_DEATH(b.removeItem(&tile), "not in this list");
  EXPECT_EQ(walk(a.firstItem), (std::vector<Tile*>{&tile}));
  EXPECT_EQ(b.firstItem, nullptr);
}

TEST(JointsList, EmptyingDisposesJointsOnBothObjects) {
  auto* mine = JointsListOf<Axis>::create();
  auto* theirs = JointsListOf<Axis>::create();
  Joint j1, j2;
  for (Joint* j : {&j1, &j2}) {
    j->first.joint = j->second.joint = j;
    mine->addItem(&j->first);
  }
  theirs->addItem(&j1.second);
  theirs->addItem(&j2.second);
  // Each joint has its second axis in the other list. Emptying this one closes the joints, which
  // empties the other list too, and each joint is closed exactly once.
  mine->removeAll();
  EXPECT_EQ(mine->firstItem, nullptr);
  EXPECT_EQ(theirs->firstItem, nullptr);
  EXPECT_EQ(j1.closed, 1);
  EXPECT_EQ(j2.closed, 1);

  std::size_t pool = JointsListOf<Axis>::poolLength();
  mine->dispose();
  // The repeated dispose must not pool the list twice, or two later create calls could hand out
  // the same list.
  mine->dispose();
  EXPECT_EQ(JointsListOf<Axis>::poolLength(), pool + 1);
  EXPECT_EQ(JointsListOf<Axis>::create(), mine);
  mine->dispose();
  theirs->dispose();
}

TEST(TavikList, HeadTailAndMembership) {
  // The equal values are deliberate: members are told apart by address, not by content.
  int a = 0, b = 0, c = 0;
  TK_TavikList<int> list;
  EXPECT_EQ(list.popItem(), nullptr);
  EXPECT_EQ(list.shiftItem(), nullptr);
  list.addItem(&a);
  list.addItem(&b);
  list.addItemToEnd(&c);
  // The order goes from b, a, c to c, b, a, so a becomes the new tail.
  list.addItem(&c);  // a member moves to the head
  EXPECT_EQ(list.firstItem, &c);
  EXPECT_EQ(list.lastItem, &a);
  EXPECT_EQ(list.next.at(&c), &b);
  EXPECT_EQ(list.length(), 3u);
  EXPECT_EQ(list.popItem(), &a);
  EXPECT_EQ(list.lastItem, &b);
  EXPECT_EQ(list.next.count(&b), 0u);
  list.removeAll();
  list.addItem(&a);
  EXPECT_EQ(list.length(), 1u);
  // A sole item has no neighbours, so neither map holds an entry for it. Code that reads the maps
  // must allow for a missing key.
  EXPECT_EQ(list.next.count(&a) + list.prev.count(&a), 0u);
  EXPECT_EQ(list.getItemIndex(&a), -1);  // indexing off
}

TEST(TavikList, IndexingFollowsPositions) {
  int a = 0, b = 0, c = 0, stranger = 0;
  TK_TavikList<int> list(false, true);
  list.addItem(&a);
  list.addItem(&b);
  list.addItemToEnd(&c);
  EXPECT_EQ(list.getItemIndex(&b), 0);
  EXPECT_EQ(list.getItemIndex(&a), 1);
  EXPECT_EQ(list.getItemIndex(&c), 2);
  // Taking the head b moves the others down by one: a goes from 1 to 0 and c from 2 to 1.
  EXPECT_EQ(list.shiftItem(), &b);
  EXPECT_EQ(list.getItemIndex(&a), 0);
  EXPECT_EQ(list.getItemIndex(&c), 1);
  EXPECT_EQ(list.getItemIndex(&stranger), -1);
  list.removeItem(&a);
  EXPECT_EQ(list.getItemIndex(&c), 0);
  EXPECT_EQ(list.firstItem, &c);
}
