#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tavik/platform/data/TK_PointerList.h"
#include "tavik/platform/data/TK_RoomList.h"
#include "tavik/platform/display/views/TK_ViewContainer.h"

namespace tavik {

class TK_Tile;

// A named world layer: a view container in world pixels that holds objects ("sprites",
// "objects": `objectList`), tiles ("material": `tiles`, always static) or room backgrounds
// ("background": `roomList`, always static); "physic" and other types hold none of the lists.
// The streaming engines add and remove the back-end views of tiles and objects straight in
// `bmdContainer` (not in the child views list); the camera view moves and sorts the layer.
// Made directly (TK_View::construct) by the engine core, which owns it for the run.
class TK_Layer : public TK_ViewContainer {
 public:
  TK_Layer(std::string name, std::string type, bool useSorting = false, bool invertSorting = false,
           bool isStatic = false);

  // Disposes every pointer of `objectList`, empties `tiles`, unlinks every room of `roomList`
  // (their isAdded stays) and then removes and disposes the child views of the container.
  void clear();
  // Pointer input of the container and of everything in it.
  bool editable() const;
  void setEditable(bool v);
  const std::string& type() const { return _type; }
  // "TK_Layer [" name ":" type "]".
  std::string toString() const override;

  std::uint32_t index = 0;
  std::string name;
  bool isStatic;
  bool useSorting;
  bool invertSorting;
  bool resort = false;
  std::int32_t zIndex = 0;
  // Made by type; null where the type has none.
  std::unique_ptr<TK_PointerList> objectList;
  std::unique_ptr<std::vector<TK_Tile*>> tiles;
  std::unique_ptr<TK_RoomList> roomList;

  // engine-internal
  bool isMaterial = false;

 protected:
  std::string _type;
};

}  // namespace tavik
