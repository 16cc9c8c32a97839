#pragma once
#include <string>

namespace harlo {

// The platform flags of the shell, read from the first three characters of the runtime's version
// text ("AND ...", "IOS ..."). "On phones" in the shell means isMobile; every other system is a
// desktop. Computed once, when first asked, unless a development run or a test sets the text.
class os {
 public:
  static bool isAndroid();
  static bool isIos();
  static bool isMobile() { return isAndroid() || isIos(); }

  // Stands in for the runtime's version text (--emulate-os: "AND 1.0" or "IOS 1.0"); an empty
  // text goes back to the runtime's own.
  static void useVersionText(const std::string& text);
  static const std::string& versionText();
};

}  // namespace harlo
