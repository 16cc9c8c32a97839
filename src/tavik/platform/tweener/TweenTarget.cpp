/*
 * Supplies the default text of a source, its class name inside "[object ...]", which subclasses
 * may override.
 */
#include "tavik/platform/tweener/TweenTarget.h"

#include "tavik/platform/utils/global/getClassName.h"

namespace tavik {

std::string TweenTarget::tweenTargetName() const {
  std::string text = "[object ";
  text += getClassName(*this);
  text += "]";
  return text;
}

}  // namespace tavik
