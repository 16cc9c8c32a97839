#pragma once
#include "runtime/gpu/GpuImage.h"

namespace script {

// The dim picture of the GPU display path: the texture of the library picture BlackTexture with
// only its inner part shown (texture coordinates 0.1 to 0.9), stretched to the given size (px).
// Without that texture it draws nothing. Owned through std::shared_ptr.
class BackSprite : public runtime::GpuImage {
 public:
  BackSprite(double width, double height);
};

}  // namespace script
