/*
 * Gathers reset callbacks in one list as they register, then replays it once per layer.
 */
#include "runtime/ProcessState.h"

#include <vector>

namespace runtime {
namespace {
struct Reset {
  ProcessState::Layer layer;
  void (*reset)();
};

std::vector<Reset>& resets() {
  static auto* all = new std::vector<Reset>();
  return *all;
}
}  // namespace

bool ProcessState::addReset(Layer layer, void (*reset)()) {
  // A null reset is dropped, still returning true.
  if (reset) resets().push_back({layer, reset});
  return true;
}

void ProcessState::resetAll() {
  // Game (3) down to Runtime (0); a reset must not call addReset, since push_back can invalidate
  // the iterators.
  for (int layer = static_cast<int>(Layer::Game); layer >= static_cast<int>(Layer::Runtime); --layer)
    for (auto it = resets().rbegin(); it != resets().rend(); ++it)
      if (static_cast<int>(it->layer) == layer) it->reset();
}

}  // namespace runtime
