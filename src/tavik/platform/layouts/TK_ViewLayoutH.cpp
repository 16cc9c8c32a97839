/*
 * Runs the shared stacking along x: update() passes the stored vertical alignment to stack(), and
 * the size getters measure the children with the same axis choice.
 */
#include "tavik/platform/layouts/TK_ViewLayoutH.h"

namespace tavik {

TK_ViewLayoutH::TK_ViewLayoutH(int spacing, std::string alignV) : TK_ViewLayout(spacing), objectsAlignV_(std::move(alignV)) {}

void TK_ViewLayoutH::update() { stack(true, objectsAlignV_); }

void TK_ViewLayoutH::setObjectsAlignV(const std::string& v) {
  objectsAlignV_ = v;
  update();
}

double TK_ViewLayoutH::width() const { return lengthAlong(true) + paddingH(); }
double TK_ViewLayoutH::height() const { return largestAcross(true); }

}  // namespace tavik
