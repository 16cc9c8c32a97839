/*
 * Throws a CoreError with a fixed text for each kind of engine misuse, the "CORE_ERROR: " prefix
 * being added by the CoreError constructor. None of the functions returns, so a caller such as
 * TK_Map::addRoom can use a call as a guard and go on without a return of its own.
 */
#include "tavik/platform/errors/TK_CoreErrors.h"

namespace tavik {

void TK_CoreErrors::noLayerError() { throw CoreError("There is no registered layer with this name."); }
void TK_CoreErrors::layerExist() { throw CoreError("The layer with this name is already exist."); }
void TK_CoreErrors::noLayerIndexError() { throw CoreError("There is no registered layer with this index"); }
// TK_Map::addRoom raises this for a position outside the grid. The text is the same as that of
// roomIsNotEmpty, so the message alone does not tell the two apart.
void TK_CoreErrors::cannotCreateRoom() { throw CoreError("blah"); }
void TK_CoreErrors::roomIsNotEmpty() { throw CoreError("blah"); }
void TK_CoreErrors::layerMaterial() { throw CoreError("You can use only one material in layer."); }
void TK_CoreErrors::roomIsEmpty() { throw CoreError("Room is empty"); }
void TK_CoreErrors::cameraPositionError() { throw CoreError("Camera position error"); }
void TK_CoreErrors::cameraSizeError() { throw CoreError("Unable to change camera size."); }
void TK_CoreErrors::materialError() { throw CoreError("Material error."); }
void TK_CoreErrors::abstractClassError() { throw CoreError("Abstract class error."); }
void TK_CoreErrors::coreClassError() { throw CoreError("Core class error."); }
void TK_CoreErrors::faderError() { throw CoreError("Fader error."); }
void TK_CoreErrors::screenError(const std::string&) { throw CoreError("Screen error."); }
void TK_CoreErrors::windowError(const std::string&) { throw CoreError("Window error."); }
void TK_CoreErrors::screenManagerError() { throw CoreError("screenManagerError"); }
void TK_CoreErrors::settingsClassError() {
  throw CoreError("You can't use the constructor. Use method getSettings().");
}

}  // namespace tavik
