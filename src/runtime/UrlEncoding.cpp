/*
 * Percent-encodes bytes through a lookup table, measuring the result first so the output string
 * grows once.
 */
#include "runtime/UrlEncoding.h"

#include <array>

namespace runtime {

// `text` must not view `out`, whose buffer may move on resize. Bytes are read as unsigned to index
// the table: "a b" needs 1 + 3 + 1 = 5 characters, "a%20b".
void UrlEncoding::appendPercentEncoded(std::string& out, std::string_view text) {
  static constexpr char hex[] = "0123456789ABCDEF";
  static const auto unreserved = [] {
    std::array<bool, 256> keep{};
    for (int c = 0; c < 256; ++c)
      keep[c] = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
                c == '_' || c == '~';
    return keep;
  }();
  std::size_t size = out.size();
  for (unsigned char c : text) size += unreserved[c] ? 1 : 3;
  std::size_t at = out.size();
  out.resize(size);
  char* o = out.data() + at;
  for (unsigned char c : text) {
    if (unreserved[c]) {
      *o++ = static_cast<char>(c);
    } else {
      *o++ = '%';
      *o++ = hex[c >> 4];
      *o++ = hex[c & 15];
    }
  }
}

std::string UrlEncoding::percentEncode(std::string_view text) {
  std::string out;
  appendPercentEncoded(out, text);
  return out;
}

std::string UrlEncoding::formEncode(const FormFields& fields) {
  std::string out;
  for (const auto& [key, value] : fields) {
    // Even an empty pair adds "=", so `out` is empty only before the first field.
    if (!out.empty()) out += '&';
    appendPercentEncoded(out, key);
    out += '=';
    appendPercentEncoded(out, value);
  }
  return out;
}

}  // namespace runtime
