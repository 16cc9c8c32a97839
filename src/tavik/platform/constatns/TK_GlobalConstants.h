#pragma once

namespace runtime {
class Stage;
}

namespace tavik {

class TK_GlobalConstants {
 public:
  // The name that means "no background".
  static constexpr const char* NONE = "None";
  // The runtime stage; null until the game's root sets it, before any view is made. Not owned.
  static runtime::Stage* STAGE;
};

}  // namespace tavik
