/*
 * Defines the shared stage pointer and registers, during static initialization, an engine-layer
 * reset that makes it null again.
 */
#include "tavik/platform/constatns/TK_GlobalConstants.h"

#include "runtime/ProcessState.h"

namespace tavik {

runtime::Stage* TK_GlobalConstants::STAGE = nullptr;

namespace {
[[maybe_unused]] const bool resetRegistered = runtime::ProcessState::addReset(
    runtime::ProcessState::Layer::Engine, [] { TK_GlobalConstants::STAGE = nullptr; });
}  // namespace

}  // namespace tavik
