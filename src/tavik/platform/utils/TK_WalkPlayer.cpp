/*
 * Parses a walkthrough document into a list of steps at construction and then hands them out in
 * order. The `data` text of each element under the root is cut at spaces into tokens, one per
 * frame, and each token at underscores into a position, clicks and keys. getStep() uses the public
 * timer as its index into the list, so setting the timer moves the playback. Frames emptied by
 * destroy() still advance it.
 */
#include "tavik/platform/utils/TK_WalkPlayer.h"

#include <pugixml.hpp>

#include "runtime/Numbers.h"
#include "runtime/Xml.h"
#include "tavik/platform/math/TK_Math.h"

namespace tavik {
namespace {

// Empty parts are kept, and a text without the separator comes back as one part, so readToken can
// rely on fields[0]. The parts are views into the text.
std::vector<std::string_view> split(std::string_view text, char at) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (true) {
    std::size_t end = text.find(at, start);
    parts.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) return parts;
    start = end + 1;
  }
}

// A key code as an unsigned integer; a text that is no number reads as 0.
std::uint32_t keyCode(std::string_view text) {
  auto number = runtime::Xml::parseNumber(text);
  return number ? runtime::toUint32(*number) : 0;
}

WalkStep readToken(std::string_view token) {
  std::vector<std::string_view> fields = split(token, '_');
  WalkStep step;
  step.x = std::string(fields[0]);
  if (fields.size() > 1) step.y = std::string(fields[1]);
  for (std::size_t i = 2; i < fields.size(); ++i) {
    std::string_view field = fields[i];
    if (field == "click") {
      step.click = true;
      continue;
    }
    // "12_34_dn-65" gives x 12, y 34 and key 65 pressed; fields without a dash are skipped.
    std::size_t dash = field.find('-');
    if (dash == std::string_view::npos) continue;
    std::string_view name = field.substr(0, dash);
    if (name == "dn") step.keysDown.push_back(keyCode(field.substr(dash + 1)));
    if (name == "up") step.keysUp.push_back(keyCode(field.substr(dash + 1)));
  }
  return step;
}

}  // namespace

TK_WalkPlayer::TK_WalkPlayer(std::string_view xml, std::int32_t framesPerSecond) : fps(framesPerSecond) {
  pugi::xml_document doc;
  runtime::Xml::parse(doc, xml, "walkthrough");
  for (pugi::xml_node block : doc.document_element().children()) {
    if (block.type() != pugi::node_element) continue;
    for (std::string_view token : split(block.attribute("data").as_string(), ' '))
      if (!token.empty()) steps_.emplace_back(readToken(token));
  }
  TK_Math::pseudoRandom = true;
}

const WalkStep* TK_WalkPlayer::getStep() {
  if (timer < 0 || static_cast<std::size_t>(timer) >= steps_.size()) return nullptr;
  const std::optional<WalkStep>& step = steps_[static_cast<std::size_t>(timer++)];
  return step ? &*step : nullptr;
}

void TK_WalkPlayer::destroy() {
  for (auto& step : steps_) step.reset();
}

}  // namespace tavik
