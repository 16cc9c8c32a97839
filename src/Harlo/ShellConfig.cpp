/*
 * Turns the text of a JSON document into plain fields, value by value, so that one bad field falls
 * back to its default instead of spoiling the rest. `read` insists only that the text is a JSON
 * object; it then looks up each member and passes the pointer, null when missing, to the reader of
 * the wanted type. The readers keep no state and can be called in any order.
 */
#include "Harlo/ShellConfig.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "Harlo/ShellSettings.h"
#include "runtime/Json.h"
#include "runtime/Numbers.h"

namespace harlo {
namespace {

using nlohmann::json;

// Compares plain ASCII characters, so neither the locale nor a negative char value changes the
// result, as it could with the <cctype> functions.
bool blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }
bool digit(char c) { return c >= '0' && c <= '9'; }

// The text after leading blanks.
std::string_view trimmed(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size() && blank(s[i])) ++i;
  // The result points into the caller's string and is valid only as long as that string lives.
  return s.substr(i);
}

const json* at(const json& j, std::string_view key) { return runtime::Json::member(j, key); }

ShellGame readGame(const json* j) {
  ShellGame g;
  // Yields an empty game rather than dropping the entry, so positions in `moreGames` match those
  // in the document's array.
  if (!j || !j->is_object()) return g;
  g.icon = ShellConfig::readText(at(*j, "icon"));
  g.name = ShellConfig::readText(at(*j, "name"));
  g.bundleID = ShellConfig::readId(at(*j, "bundleID"));
  return g;
}

}  // namespace

// A JSON true without quotes reads as off, and so does "TRUE".
bool ShellConfig::readFlag(const json* v) { return v && v->is_string() && v->get_ref<const std::string&>() == "true"; }

std::int32_t ShellConfig::readInt(const json* v) {
  if (!v) return 0;
  if (v->is_number()) return runtime::toInt32(v->get<double>());
  if (!v->is_string()) return 0;
  std::string_view s = trimmed(v->get_ref<const std::string&>());
  bool negative = false;
  if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
    negative = s[0] == '-';
    s.remove_prefix(1);
  }
  // A sign must be followed directly by a digit: "- 5" reads 0.
  if (s.empty() || !digit(s[0])) return 0;
  double value = 0;
  // Stops at the first character that is no digit: " -12px" gives -12, "3.9" gives 3 and "1e3"
  // gives 1. Summing in double keeps a long run of digits from overflowing an integer before the
  // conversion.
  for (std::size_t i = 0; i < s.size() && digit(s[i]); ++i) value = value * 10 + (s[i] - '0');
  return runtime::toInt32(negative ? -value : value);
}

double ShellConfig::readReal(const json* v) {
  if (!v) return 0;
  if (v->is_number()) {
    double d = v->get<double>();
    return std::isfinite(d) ? d : 0;
  }
  if (!v->is_string()) return 0;
  std::string_view s = trimmed(v->get_ref<const std::string&>());
  // The longest leading decimal number: [sign] digits [. digits] [e [sign] digits].
  std::size_t i = 0;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  // The number starts after the sign because std::from_chars does not accept a leading plus; the
  // sign is applied at the end.
  std::size_t start = i, digits = 0;
  while (i < s.size() && digit(s[i])) ++i, ++digits;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && digit(s[i])) ++i, ++digits;
  }
  // Digits on either side of the point will do, so ".5" is a number while "." and "-" read 0.
  if (digits == 0) return 0;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    // `j` looks ahead and `i` follows only when the exponent has a digit: "1.5e3x" reads 1500, but
    // "2e" and "2e+" read 2.
    std::size_t j = i + 1;
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
    if (j < s.size() && digit(s[j])) {
      while (j < s.size() && digit(s[j])) ++j;
      i = j;
    }
  }
  double value = 0;
  auto [end, ec] = std::from_chars(s.data() + start, s.data() + i, value);
  // An exponent too large for a double, as in "1e999", reads 0 rather than infinity.
  if (ec != std::errc() || end != s.data() + i || !std::isfinite(value)) return 0;
  return negative ? -value : value;
}

std::string ShellConfig::readText(const json* v) { return v && v->is_string() ? v->get<std::string>() : std::string(); }

std::string ShellConfig::readId(const json* v) {
  std::string id = readText(v);
  // An invalid id becomes empty like a missing one, so callers have a single case to test.
  return ShellSettings::validId(id) ? id : std::string();
}

std::optional<ShellConfig> ShellConfig::read(std::string_view text) {
  json doc = runtime::Json::parse(text);
  if (!runtime::Json::isValid(doc) || !doc.is_object()) return std::nullopt;
  ShellConfig c;
  if (const json* ads = at(doc, "ads"); ads && ads->is_object()) {
    c.hasAds = true;
    c.ads.unityAdsID = readId(at(*ads, "unityAdsID"));
    c.ads.appID = readId(at(*ads, "appID"));
    c.ads.isTest = readFlag(at(*ads, "isTest"));
    c.ads.bannerID = readId(at(*ads, "bannerID"));
    c.ads.interID = readId(at(*ads, "interID"));
    c.ads.timeWait = readInt(at(*ads, "timeWait"));
    c.ads.isShow = readFlag(at(*ads, "isShow"));
    c.ads.offsetBanner = readReal(at(*ads, "offsetBanner"));
    c.ads.isTop = readFlag(at(*ads, "isTop"));
  }
  if (const json* icons = at(doc, "iconConfig"); icons && icons->is_object()) {
    // The count sets how many slots the icon strip makes, hence the bound: 500 becomes 50 and -3
    // becomes 0. Positions and offsets below are taken unbounded.
    c.iconConfig.iconCount = std::clamp(readInt(at(*icons, "iconCount")), 0, kMaxIconCount);
    c.iconConfig.iconWidth = std::clamp(readInt(at(*icons, "iconWidth")), 0, kMaxIconWidth);
    c.iconConfig.startX = readInt(at(*icons, "startX"));
    c.iconConfig.startY = readInt(at(*icons, "startY"));
    c.iconConfig.iconOffesetX = readInt(at(*icons, "iconOffesetX"));
    c.iconConfig.iconOffesetY = readInt(at(*icons, "iconOffesetY"));
  }
  c.featured = readGame(at(doc, "featured"));
  if (const json* games = at(doc, "moreGames"); games && games->is_array())
    for (const json& g : *games) c.moreGames.push_back(readGame(&g));
  c.bundleID = readId(at(doc, "bundleID"));
  return c;
}

}  // namespace harlo
