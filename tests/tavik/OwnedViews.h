#pragma once
#include <utility>
#include <vector>

#include "tavik/platform/display/views/TK_View.h"

namespace fixtures {

// The views a test makes directly (not through a pool): kept until the test ends, then disposed
// (when still live) and freed, the newest first.
class OwnedViews {
 public:
  OwnedViews() = default;
  OwnedViews(const OwnedViews&) = delete;
  OwnedViews& operator=(const OwnedViews&) = delete;
  ~OwnedViews() { clear(); }

  template <class T, class... Args>
  T* make(Args&&... args) {
    return keep(tavik::TK_View::construct<T>(std::forward<Args>(args)...));
  }
  template <class T>
  T* keep(tavik::ViewPtr<T> view) {
    T* raw = view.get();
    views_.push_back(std::move(view));
    return raw;
  }
  void clear() {
    while (!views_.empty()) views_.pop_back();
  }

 private:
  std::vector<tavik::ViewPtr<tavik::TK_View>> views_;
};

}  // namespace fixtures
