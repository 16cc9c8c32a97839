/*
 * Keeps one process-wide list of callbacks and calls them in the order they were added.
 */
#include "runtime/FramePollers.h"

#include <algorithm>
#include <vector>

namespace runtime {
namespace {
std::vector<FramePollers::Poller>& pollers() {
  static auto* v = new std::vector<FramePollers::Poller>();
  return *v;
}
}  // namespace

void FramePollers::add(const Poller& p) {
  auto& v = pollers();
  if (std::find(v.begin(), v.end(), p) == v.end()) v.push_back(p);
}

void FramePollers::remove(const Poller& p) {
  auto& v = pollers();
  v.erase(std::remove(v.begin(), v.end(), p), v.end());
}

void FramePollers::runAll() {
  // A poller may add or remove pollers while it runs, so a copy is walked and each entry is looked
  // up again before its call.
  auto snapshot = pollers();
  for (auto& p : snapshot) {
    auto& v = pollers();
    if (std::find(v.begin(), v.end(), p) != v.end()) p();
  }
}

}  // namespace runtime
