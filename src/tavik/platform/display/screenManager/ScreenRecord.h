#pragma once

namespace tavik {

class TK_Screen;

// The notice of a screen's show or hide step.
struct ScreenRecord {
  TK_Screen* screen = nullptr;
};

}  // namespace tavik
