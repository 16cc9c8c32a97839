/*
 * Turns hand-written lines of held keys into a recording, and held keys back into such lines.
 * parseWalkthrough checks the text and yields key ranges, heldKeys flattens them into one byte of
 * key bits per frame, and compileHeldKeys records the changes from frame to frame;
 * compileWalkthrough chains the last two. writeHeldKeys goes the other way, from bits to text. The
 * KEYS table ties together a key's written name, its code and its bit.
 */
#include "levels/WalkthroughText.h"

#include <algorithm>
#include <array>

#include "levels/LevelText.h"
#include "tavik/platform/utils/TK_WalkRecorder.h"

namespace leveltools {
namespace {

struct KeyName {
  const char* name;
  std::uint32_t code;
  std::uint8_t bit;
};
// The row order matters: it gives the index of each key's counter in heldKeys, the order of key
// events within a frame and the order of names on a shared text line.
constexpr std::array<KeyName, 3> KEYS = {{{"left", 37, HOLD_LEFT}, {"up", 38, HOLD_UP}, {"right", 39, HOLD_RIGHT}}};

std::vector<std::string_view> words(std::string_view line) {
  std::vector<std::string_view> out;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    std::size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    if (i > start) out.push_back(line.substr(start, i - start));
  }
  return out;
}

// The limit of seven digits keeps stoul from throwing and the value within 32 bits. 999999 passes
// and 1000000 is refused, though `out` is written in both cases.
bool frameNumber(std::string_view text, std::uint32_t& out) {
  if (!allDigits(text, 7)) return false;
  out = static_cast<std::uint32_t>(std::stoul(std::string(text)));
  return out < MAX_WALKTHROUGH_FRAMES;
}

}  // namespace

WalkthroughPlan parseWalkthrough(std::string_view text, std::string_view name) {
  WalkthroughPlan plan;
  bool ended = false;
  std::uint32_t lineNumber = 0;
  std::uint32_t lastHeld = 0;
  bool anyRange = false;
  for (std::size_t start = 0; start <= text.size();) {
    std::size_t end = std::min(text.find('\n', start), text.size());
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    ++lineNumber;
    if (std::size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    std::vector<std::string_view> w = words(line);
    if (w.empty()) continue;
    auto fail = [&](const std::string& what) {
      throw WalkthroughError(std::string(name) + ": line " + std::to_string(lineNumber) + ": " + what);
    };
    if (ended) fail("nothing may follow the end line");
    std::string_view range = w[0];
    std::uint32_t first = 0, last = 0;
    std::size_t dash = range.find('-');
    // A lone frame is a range of one. The `, true` is needed because the assignment yields the
    // frame number, and frame 0 would count as a failure.
    bool ok = dash == std::string_view::npos ? frameNumber(range, first) && ((last = first), true)
                                             : frameNumber(range.substr(0, dash), first) &&
                                                   frameNumber(range.substr(dash + 1), last);
    if (!ok)
      fail(inQuotes(range) + " is not a frame (0 to " + std::to_string(MAX_WALKTHROUGH_FRAMES - 1) +
           ") or a range of frames such as 0-45");
    if (last < first) fail("the range " + std::string(range) + " ends before it begins");
    if (w.size() < 2) fail("a frame range names the keys held (left, right, up) or ends the walkthrough (end)");
    if (w.size() == 2 && w[1] == "end") {
      if (dash != std::string_view::npos) fail("the end line names one frame: the walkthrough's length");
      // Frames count from 0, so after "0-45 right" an end at 46 is accepted and one at 45 is
      // refused.
      if (anyRange && first <= lastHeld)
        fail("the walkthrough ends at frame " + std::to_string(first) + ", but a key is held at frame " +
             std::to_string(lastHeld));
      plan.frames = first;
      ended = true;
      continue;
    }
    for (std::size_t i = 1; i < w.size(); ++i) {
      auto key = std::find_if(KEYS.begin(), KEYS.end(), [&](const KeyName& k) { return w[i] == k.name; });
      if (key == KEYS.end()) fail(inQuotes(w[i]) + " is no key: the keys are left, right and up");
      plan.ranges.push_back({first, last, key->code});
    }
    lastHeld = anyRange ? std::max(lastHeld, last) : last;
    anyRange = true;
  }
  // The frame after the last held one takes the release: "0-45 right" gives 45 + 2 = 47 frames, 0
  // to 46. At the cap, a key held in frame 999999 has no such frame.
  if (!ended) plan.frames = anyRange ? std::min(lastHeld + 2, MAX_WALKTHROUGH_FRAMES) : 0;
  if (plan.frames == 0) throw WalkthroughError(std::string(name) + ": the walkthrough holds no frame");
  return plan;
}

std::string compileWalkthrough(const WalkthroughPlan& plan) { return compileHeldKeys(heldKeys(plan)); }

// Overlapping ranges add up: right at 0-10 and 5-20 puts +1 at frames 0 and 5 and -1 at 11 and 21.
// The running count goes 1, 2, 1, 0, so the key stays held through frame 20.
HeldKeys heldKeys(const WalkthroughPlan& plan) {
  // Per key, the change of its held count at each frame: +1 where a range starts, -1 after it.
  std::vector<std::array<std::int32_t, KEYS.size()>> change(plan.frames + 1, {0, 0, 0});
  for (const KeyRange& r : plan.ranges) {
    auto k = static_cast<std::size_t>(
        std::find_if(KEYS.begin(), KEYS.end(), [&](const KeyName& n) { return n.code == r.key; }) - KEYS.begin());
    if (k >= KEYS.size() || r.first >= plan.frames) continue;
    change[r.first][k] += 1;
    // A range that reaches the plan's end or runs past it puts its -1 in the extra last entry,
    // which the loop below does not read.
    change[std::min(r.last + 1, plan.frames)][k] -= 1;
  }
  HeldKeys held(plan.frames, 0);
  std::array<std::int32_t, KEYS.size()> count{0, 0, 0};
  for (std::uint32_t f = 0; f < plan.frames; ++f)
    for (std::size_t k = 0; k < KEYS.size(); ++k) {
      count[k] += change[f][k];
      if (count[k] > 0) held[f] = static_cast<std::uint8_t>(held[f] | KEYS[k].bit);
    }
  return held;
}

std::string compileHeldKeys(const HeldKeys& held, std::optional<std::uint8_t> before) {
  tavik::TK_WalkRecorder recorder("walkthrough");
  std::uint8_t was = before.value_or(0);
  for (std::size_t f = 0; f < held.size(); ++f) {
    // Called in each frame, before its key events, so that frames without a key change are
    // recorded too.
    recorder.addMouseXY(0, 0);
    for (const KeyName& k : KEYS) {
      const bool had = (was & k.bit) != 0, has = (held[f] & k.bit) != 0;
      // With `before`, frame 0 states even unchanged keys. If right was held before and frame 0
      // holds up and right, it records left released, up pressed and right pressed.
      if (has && (!had || (f == 0 && before))) recorder.keyDown(k.code);
      if (!has && (had || (f == 0 && before))) recorder.keyUp(k.code);
    }
    was = held[f];
  }
  return recorder.xml();
}

std::string writeHeldKeys(const HeldKeys& held, std::uint32_t from) {
  struct Run {
    std::uint32_t first, last;
    std::string keys;
  };
  std::vector<Run> runs;
  for (const KeyName& k : KEYS) {
    for (std::size_t f = from; f < held.size();) {
      if (!(held[f] & k.bit)) {
        ++f;
        continue;
      }
      std::size_t last = f;
      while (last + 1 < held.size() && (held[last + 1] & k.bit)) ++last;
      // Runs share a line only when both ends agree: up at 0-30 and right at 0-80 stay two lines.
      auto same = std::find_if(runs.begin(), runs.end(), [&](const Run& r) { return r.first == f && r.last == last; });
      if (same != runs.end()) {
        same->keys += ' ';
        same->keys += k.name;
      } else {
        runs.push_back({static_cast<std::uint32_t>(f), static_cast<std::uint32_t>(last), k.name});
      }
      f = last + 1;
    }
  }
  // Runs were gathered key by key, so they still need ordering by time. The stable sort keeps the
  // KEYS order for equal first frames: "0-30 up" comes before "0-80 right".
  std::stable_sort(runs.begin(), runs.end(), [](const Run& a, const Run& b) { return a.first < b.first; });
  std::string out;
  for (const Run& r : runs) {
    out += std::to_string(r.first);
    if (r.last != r.first) {
      out += '-';
      out += std::to_string(r.last);
    }
    out += ' ';
    out += r.keys;
    out += '\n';
  }
  return out;
}

std::string withoutEndLine(std::string_view text) {
  std::string out;
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = std::min(text.find('\n', start), text.size());
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    // The comment and the '\r' are cut only from the copy under test, so a kept line goes out
    // whole. Each kept line gets a newline, even if the text's last one had none.
    std::string_view code = line.substr(0, line.find('#'));
    if (!code.empty() && code.back() == '\r') code.remove_suffix(1);
    std::vector<std::string_view> w = words(code);
    if (w.size() == 2 && w[1] == "end") continue;
    out.append(line);
    out += '\n';
  }
  return out;
}

}  // namespace leveltools
