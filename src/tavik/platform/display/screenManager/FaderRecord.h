#pragma once

namespace tavik {

class TK_ScreenFader;

// The notice of a fade step; `fader` is null for the middle of a change without a fader.
struct FaderRecord {
  TK_ScreenFader* fader = nullptr;
};

}  // namespace tavik
