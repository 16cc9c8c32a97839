#include "tavik/platform/errors/TK_CoreErrors.h"

namespace tavik {

void TK_CoreErrors::noLayerError() { throw TK_CoreError("There is no registered layer with this name."); }
void TK_CoreErrors::layerExist() { throw TK_CoreError("The layer with this name is already exist."); }
void TK_CoreErrors::noLayerIndexError() { throw TK_CoreError("There is no registered layer with this index"); }
void TK_CoreErrors::cannotCreateRoom() { throw TK_CoreError("blah"); }
void TK_CoreErrors::roomIsNotEmpty() { throw TK_CoreError("blah"); }
void TK_CoreErrors::layerMaterial() { throw TK_CoreError("You can use only one material in layer."); }
void TK_CoreErrors::roomIsEmpty() { throw TK_CoreError("Room is empty"); }
void TK_CoreErrors::cameraPositionError() { throw TK_CoreError("Camera position error"); }
void TK_CoreErrors::cameraSizeError() { throw TK_CoreError("Unable to change camera size."); }
void TK_CoreErrors::materialError() { throw TK_CoreError("Material error."); }
void TK_CoreErrors::abstractClassError() { throw TK_CoreError("Abstract class error."); }
void TK_CoreErrors::coreClassError() { throw TK_CoreError("Core class error."); }
void TK_CoreErrors::faderError() { throw TK_CoreError("Fader error."); }
void TK_CoreErrors::screenError(const std::string&) { throw TK_CoreError("Screen error."); }
void TK_CoreErrors::windowError(const std::string&) { throw TK_CoreError("Window error."); }
void TK_CoreErrors::screenManagerError() { throw TK_CoreError("screenManagerError"); }
void TK_CoreErrors::settingsClassError() {
  throw TK_CoreError("You can't use the constructor. Use method getSettings().");
}

}  // namespace tavik
