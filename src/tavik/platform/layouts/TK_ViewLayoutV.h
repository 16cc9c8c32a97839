#pragma once
#include <string>

#include "tavik/platform/layouts/TK_ViewLayout.h"

namespace tavik {

// Stacks its items top to bottom, `spacing` px apart; `objectsAlignH` ("left", "right", "center" or "zero")
// places each item across the line. Made with TK_View::construct<TK_ViewLayoutV>(spacing, alignH).
class TK_ViewLayoutV : public TK_ViewLayout {
 public:
  explicit TK_ViewLayoutV(int spacing = 10, std::string alignH = "none");

  void update() final;
  const std::string& objectsAlignH() const { return objectsAlignH_; }
  void setObjectsAlignH(const std::string& v);

  // Width: the largest item width and paddingH; height: the items' heights (hidden ones
  // included), the spacings between them and paddingV.
  double width() const override;
  double height() const override;

 private:
  std::string objectsAlignH_;
};

}  // namespace tavik
