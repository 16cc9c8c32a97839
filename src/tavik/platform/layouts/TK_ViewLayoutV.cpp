/*
 * Runs the shared stacking along y, so the item heights add up to the length while the widest item
 * sets the width, each with its padding added.
 */
#include "tavik/platform/layouts/TK_ViewLayoutV.h"

namespace tavik {

TK_ViewLayoutV::TK_ViewLayoutV(int spacing, std::string alignH) : TK_ViewLayout(spacing), objectsAlignH_(std::move(alignH)) {}

void TK_ViewLayoutV::update() { stack(false, objectsAlignH_); }

void TK_ViewLayoutV::setObjectsAlignH(const std::string& v) {
  objectsAlignH_ = v;
  update();
}

double TK_ViewLayoutV::width() const { return largestAcross(false) + paddingH(); }
double TK_ViewLayoutV::height() const { return lengthAlong(false) + paddingV(); }

}  // namespace tavik
