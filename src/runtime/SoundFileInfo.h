#pragma once
#include <filesystem>
#include <optional>
#include <string_view>

namespace runtime {

// Reads the play length of a sound file from its headers, without decoding: WAV (PCM and
// float) and Ogg Vorbis.
class SoundFileInfo {
 public:
  // Milliseconds, or null when the file is missing or not a WAV or Ogg Vorbis file.
  static std::optional<double> lengthMs(const std::filesystem::path& file);
  static std::optional<double> lengthMsOfBytes(std::string_view bytes);
};

}  // namespace runtime
