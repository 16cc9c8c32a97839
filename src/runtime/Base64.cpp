/*
 * Turns bytes into Base64 text and back by way of a 24-bit group held in a 32-bit integer: three
 * bytes on one side, four six-bit digits on the other. Decoding is a single pass that counts
 * digits and padding, and a last group of two or three digits is settled after the loop.
 */
#include "runtime/Base64.h"

#include <cstdint>

namespace runtime {
namespace {
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int digit(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

bool isSpace(unsigned char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }
}  // namespace

std::string Base64::encode(std::string_view bytes) {
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 2 < bytes.size(); i += 3) {
    std::uint32_t v = static_cast<unsigned char>(bytes[i]) << 16 | static_cast<unsigned char>(bytes[i + 1]) << 8 |
                      static_cast<unsigned char>(bytes[i + 2]);
    out += kAlphabet[v >> 18 & 63];
    out += kAlphabet[v >> 12 & 63];
    out += kAlphabet[v >> 6 & 63];
    out += kAlphabet[v & 63];
  }
  std::size_t rest = bytes.size() - i;
  if (rest > 0) {
    // One byte left gives two digits and "==", two give three digits and "=". For "M" (0x4D) v is
    // 0x4D0000, whose top two groups are 19 and 16, so the result is "TQ==".
    std::uint32_t v = static_cast<unsigned char>(bytes[i]) << 16;
    if (rest == 2) v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
    out += kAlphabet[v >> 18 & 63];
    out += kAlphabet[v >> 12 & 63];
    out += rest == 2 ? kAlphabet[v >> 6 & 63] : '=';
    out += '=';
  }
  return out;
}

std::optional<std::string> Base64::decode(std::string_view text) {
  std::string out;
  out.reserve(text.size() / 4 * 3);
  std::uint32_t acc = 0;
  int count = 0;    // digits in the current quantum
  int padding = 0;  // '=' seen
  for (unsigned char c : text) {
    if (isSpace(c)) continue;
    // A full group sets count back to 0, so the extra '=' in "TWFu=" is refused.
    if (c == '=') {
      // Padding may only complete a quantum of two or three digits.
      if (count + padding < 2) return std::nullopt;
      if (++padding + count > 4) return std::nullopt;
      continue;
    }
    if (padding > 0) return std::nullopt;  // data after padding
    int d = digit(c);
    if (d < 0) return std::nullopt;
    acc = acc << 6 | static_cast<std::uint32_t>(d);
    if (++count == 4) {
      out += static_cast<char>(acc >> 16 & 0xFF);
      out += static_cast<char>(acc >> 8 & 0xFF);
      out += static_cast<char>(acc & 0xFF);
      acc = 0;
      count = 0;
    }
  }
  // Padding may be absent but not partial: "TQ" and "TQ==" both decode, "TQ=" does not.
  if (padding > 0 && count + padding != 4) return std::nullopt;
  if (count == 1) return std::nullopt;
  // Two digits hold 12 bits, of which the low four are filler. "TQ" leaves 19 * 64 + 16 = 1232 in
  // acc, and 1232 >> 4 is 77, "M". Three digits hold 18 bits and drop two.
  if (count == 2) {
    out += static_cast<char>(acc >> 4 & 0xFF);
  } else if (count == 3) {
    out += static_cast<char>(acc >> 10 & 0xFF);
    out += static_cast<char>(acc >> 2 & 0xFF);
  }
  return out;
}

}  // namespace runtime
