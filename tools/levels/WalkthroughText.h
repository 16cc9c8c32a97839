#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/Errors.h"

// Walkthroughs written by hand: frame ranges of held keys, compiled into the document that
// TK_WalkRecorder writes and TK_WalkPlayer replays (one token per frame, mouse at 0,0).
//
//   # Level 1                 a comment; blank lines are skipped
//   0-45 right                Right is held from frame 0 through frame 45 (released at 46)
//   30 up                     Up is held for frame 30 only
//   50-80 left up             several keys in one range
//   600 end                   the walkthrough lasts 600 frames (0 to 599); optional
//
// Frames count from 0, the frame the player hands out first. Ranges of one key may overlap
// (the key stays held). Without an `end` line the walkthrough lasts until the frame after the
// last release, so that every release is recorded.
namespace leveltools {

class WalkthroughError : public runtime::Error {
 public:
  using runtime::Error::Error;
};

struct KeyRange {
  std::uint32_t first = 0, last = 0;  // frames, inclusive
  std::uint32_t key = 0;              // key code: 37 left, 38 up, 39 right
};

struct WalkthroughPlan {
  std::vector<KeyRange> ranges;  // in the order written
  std::uint32_t frames = 0;      // length of the walkthrough
};

// The most frames a walkthrough may last (about 4.6 hours at 60 frames per second).
constexpr std::uint32_t MAX_WALKTHROUGH_FRAMES = 1000000;

// The keys held in each frame of a walkthrough, one set of bits per frame.
using HeldKeys = std::vector<std::uint8_t>;
constexpr std::uint8_t HOLD_LEFT = 1, HOLD_UP = 2, HOLD_RIGHT = 4;

// Reads a text walkthrough; WalkthroughError "NAME: line N: ..." for the first bad line.
WalkthroughPlan parseWalkthrough(std::string_view text, std::string_view name);
// The walkthrough document, as TK_WalkRecorder would have recorded the plan.
std::string compileWalkthrough(const WalkthroughPlan& plan);

// The keys the plan holds in each of its frames.
HeldKeys heldKeys(const WalkthroughPlan& plan);
// The walkthrough document of the held keys. With `before` (the keys held before its first
// frame, as a running game's flags), the first frame states every key, pressed or released, so
// that the document can take over a game in play; otherwise it starts from no key held.
std::string compileHeldKeys(const HeldKeys& held, std::optional<std::uint8_t> before = std::nullopt);
// The text lines of the held keys from frame `from` on: one line per run of a key (runs of
// several keys over the same frames share a line), in the order of their first frames, e.g.
//   0-80 right
//   104 up
// No end line.
std::string writeHeldKeys(const HeldKeys& held, std::uint32_t from = 0);
// The text without its end line (the rest kept as written), so that lines can follow it.
std::string withoutEndLine(std::string_view text);

}  // namespace leveltools
