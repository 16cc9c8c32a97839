#pragma once
#include "runtime/gpu/GpuSprite.h"

namespace tavik {

// The back end of a view container in GPU mode: the GPU layer's sprite container, made without
// arguments and open to derivation (the world's GPU tile views). Owned through std::shared_ptr
// by its view; the clip controller files its controllers under it.
class TK_GpuContainer : public runtime::GpuSprite {
 public:
  TK_GpuContainer() = default;
};

}  // namespace tavik
