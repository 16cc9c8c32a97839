/*
 * Works out a play length from the bytes of a whole file, without decoding audio. The signature
 * picks the path: WAV divides the data size by the frame size and rate, and Ogg divides the last
 * usable granule position by the rate. Data that lacks a needed field gives nullopt.
 */
#include "runtime/SoundFileInfo.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>

namespace runtime {
namespace {
// Does not depend on the host's byte order. The caller must make sure that four bytes exist at
// `at`.
std::uint32_t le32(std::string_view s, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<std::uint8_t>(s[at + static_cast<std::size_t>(i)]);
  return v;
}

std::uint16_t le16(std::string_view s, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<std::uint8_t>(s[at]) | static_cast<std::uint8_t>(s[at + 1]) << 8);
}

std::optional<double> wavLength(std::string_view b) {
  std::uint32_t rate = 0, blockAlign = 0;
  std::size_t at = 12;
  while (at + 8 <= b.size()) {
    std::string_view id = b.substr(at, 4);
    std::uint32_t size = le32(b, at + 4);
    std::size_t body = at + 8;
    if (id == "fmt " && size >= 16 && body + 16 <= b.size()) {
      rate = le32(b, body + 4);
      blockAlign = le16(b, body + 12);
    } else if (id == "data") {
      // The format chunk has to come before the data chunk, or the length stays unknown.
      if (rate == 0 || blockAlign == 0) return std::nullopt;
      std::size_t bytes = std::min<std::size_t>(size, b.size() - body);  // a short last chunk
      // 176400 bytes in 4-byte frames at 44100 Hz are 44100 frames, or 1000 ms.
      return static_cast<double>(bytes / blockAlign) * 1000.0 / rate;
    }
    // Chunks are padded to an even size: a 5-byte body is followed by one skipped byte.
    at = body + size + (size & 1);
  }
  return std::nullopt;
}

std::optional<double> oggLength(std::string_view b) {
  // The identification header: packet type 1, "vorbis", version, channels, rate.
  std::size_t id = b.find(std::string_view("\x01vorbis", 7));
  if (id == std::string_view::npos || id + 16 > b.size()) return std::nullopt;
  std::uint32_t rate = le32(b, id + 12);
  if (rate == 0) return std::nullopt;
  // The last page that carries a granule position holds the total sample count.
  std::size_t at = b.rfind("OggS");
  while (at != std::string_view::npos) {
    if (at + 14 <= b.size()) {
      std::uint64_t granule = le32(b, at + 6) | static_cast<std::uint64_t>(le32(b, at + 10)) << 32;
      // All ones marks a page on which no packet ends, so an earlier page is tried.
      if (granule != ~0ull) return static_cast<double>(granule) * 1000.0 / rate;
    }
    // Nothing lies before offset 0, and at - 1 would wrap round and search from the end again.
    if (at == 0) break;
    at = b.rfind("OggS", at - 1);
  }
  return std::nullopt;
}
}  // namespace

std::optional<double> SoundFileInfo::lengthMsOfBytes(std::string_view b) {
  if (b.size() >= 12 && b.substr(0, 4) == "RIFF" && b.substr(8, 4) == "WAVE") return wavLength(b);
  if (b.size() >= 4 && b.substr(0, 4) == "OggS") return oggLength(b);
  return std::nullopt;
}

std::optional<double> SoundFileInfo::lengthMs(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return lengthMsOfBytes(bytes);
}

}  // namespace runtime
