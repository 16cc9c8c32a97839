/*
 * Forms the text of a source from what getClassName() returns for it, inside "[object ...]".
 */
#include "tavik/platform/tweener/TK_TweenTarget.h"

#include "tavik/platform/utils/global/getClassName.h"

namespace tavik {

std::string TK_TweenTarget::tweenTargetName() const {
  std::string text = "[object ";
  text += getClassName(*this);
  text += "]";
  return text;
}

}  // namespace tavik
