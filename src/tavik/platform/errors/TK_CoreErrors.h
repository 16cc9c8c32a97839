#pragma once
#include <string>

#include "runtime/Errors.h"

namespace tavik {

// An engine misuse error: what() is "CORE_ERROR: " and the error's text.
class CoreError : public runtime::Error {
 public:
  explicit CoreError(const std::string& text) : runtime::Error("CORE_ERROR: " + text) {}
};

// The engine's table of misuse errors; each function throws CoreError. The names given to
// screenError and windowError are not part of the message.
class TK_CoreErrors {
 public:
  [[noreturn]] static void noLayerError();
  [[noreturn]] static void layerExist();
  [[noreturn]] static void noLayerIndexError();
  [[noreturn]] static void cannotCreateRoom();
  [[noreturn]] static void roomIsNotEmpty();
  [[noreturn]] static void layerMaterial();
  [[noreturn]] static void roomIsEmpty();
  [[noreturn]] static void cameraPositionError();
  [[noreturn]] static void cameraSizeError();
  [[noreturn]] static void materialError();
  [[noreturn]] static void abstractClassError();
  [[noreturn]] static void coreClassError();
  [[noreturn]] static void faderError();
  [[noreturn]] static void screenError(const std::string& name);
  [[noreturn]] static void windowError(const std::string& name);
  [[noreturn]] static void screenManagerError();
  [[noreturn]] static void settingsClassError();
};

}  // namespace tavik
