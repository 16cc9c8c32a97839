#pragma once
#include <string_view>

namespace tavik {

class TK_TextureType {
 public:
  static constexpr const char* LD = "ld";
  static constexpr const char* SD = "sd";
  static constexpr const char* HD = "hd";

  // "baseline" -> ld, "baselineConstrained" -> sd, "baselineExtended" -> hd, anything else -> ld.
  static const char* getTypeByProfile(std::string_view profile);
};

}  // namespace tavik
