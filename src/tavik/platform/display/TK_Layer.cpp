/*
 * Builds a world layer whose type string picks which list it gets, if any, and passes emptying and
 * input switching on to the lists and the back-end container. Material and background layers
 * become static whatever the caller asked for; other types keep the caller's flag. The input
 * methods follow gpuMode and do nothing, or report false, when the container for that mode is
 * missing.
 */
#include "tavik/platform/display/TK_Layer.h"

#include "tavik/platform/constatns/TK_LayerType.h"
#include "tavik/platform/display/objects/TK_GpuContainer.h"
#include "tavik/platform/map/TK_Room.h"

namespace tavik {

TK_Layer::TK_Layer(std::string name, std::string type, bool useSorting, bool invertSorting, bool isStatic)
    : name(std::move(name)), isStatic(isStatic), useSorting(useSorting), invertSorting(invertSorting),
      _type(std::move(type)) {
  if (_type == TK_LayerType::SPRITES || _type == TK_LayerType::OBJECTS) {
    objectList = std::make_unique<TK_PointerList>();
  } else if (_type == TK_LayerType::MATERIAL) {
    tiles = std::make_unique<std::vector<TK_Tile*>>();
    isMaterial = true;
    // The parameter isStatic hides the field here, so a plain assignment would change only the
    // argument.
    this->isStatic = true;
  } else if (_type == TK_LayerType::BACKGROUND) {
    roomList = std::make_unique<TK_RoomList>();
    this->isStatic = true;
  }
}

void TK_Layer::clear() {
  if (objectList) objectList->removeAll();
  if (tiles) tiles->clear();
  if (roomList) roomList->removeAll();
  removeAll(true);
}

bool TK_Layer::editable() const {
  if (gpuMode) return gpuContainer && gpuContainer->touchable();
  return bmdContainer && bmdContainer->mouseEnabled() && bmdContainer->mouseChildren();
}

// On the GPU layer an untouchable container takes no touches for itself or its children.
void TK_Layer::setEditable(bool v) {
  if (gpuMode) {
    if (gpuContainer) gpuContainer->setTouchable(v);
    return;
  }
  if (!bmdContainer) return;
  bmdContainer->setMouseEnabled(v);
  bmdContainer->setMouseChildren(v);
}

std::string TK_Layer::toString() const { return "TK_Layer [" + name + ":" + _type + "]"; }

}  // namespace tavik
