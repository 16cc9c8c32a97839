#pragma once
#include <string>

#include "tavik/platform/layouts/TK_ViewLayout.h"

namespace tavik {

// Stacks its items left to right, `spacing` px apart; `objectsAlignV` ("top", "bottom", "center" or "zero")
// places each item across the line. Made with TK_View::construct<TK_ViewLayoutH>(spacing, alignV).
class TK_ViewLayoutH : public TK_ViewLayout {
 public:
  explicit TK_ViewLayoutH(int spacing = 10, std::string alignV = "none");

  void update() final;
  const std::string& objectsAlignV() const { return objectsAlignV_; }
  void setObjectsAlignV(const std::string& v);

  // Width: the items' widths (hidden ones included), the spacings between them and paddingH;
  // height: the largest item height.
  double width() const override;
  double height() const override;

 private:
  std::string objectsAlignV_;
};

}  // namespace tavik
