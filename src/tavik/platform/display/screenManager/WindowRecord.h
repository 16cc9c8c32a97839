#pragma once

namespace tavik {

class TK_Window;

// The notice of a window's show or hide step.
struct WindowRecord {
  TK_Window* window = nullptr;
};

}  // namespace tavik
