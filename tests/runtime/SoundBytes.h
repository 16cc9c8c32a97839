#pragma once
// Sound files built in memory for the sound tests: little-endian writers and a PCM WAV header.
#include <string>

namespace sound_test {

inline void put16(std::string& s, unsigned v) {
  s += static_cast<char>(v & 0xFF);
  s += static_cast<char>(v >> 8 & 0xFF);
}
inline void put32(std::string& s, unsigned v) {
  put16(s, v & 0xFFFF);
  put16(s, v >> 16);
}

// The 44-byte head of a PCM WAV whose data chunk, which the caller appends, holds `dataBytes`.
inline std::string pcmWavHeader(unsigned channels, unsigned rate, unsigned bits, unsigned dataBytes) {
  const unsigned blockAlign = channels * bits / 8;
  std::string s = "RIFF";
  put32(s, 36 + dataBytes);
  s += "WAVEfmt ";
  put32(s, 16);
  put16(s, 1);  // PCM
  put16(s, channels);
  put32(s, rate);
  put32(s, rate * blockAlign);  // bytes per second
  put16(s, blockAlign);
  put16(s, bits);
  s += "data";
  put32(s, dataBytes);
  return s;
}

}  // namespace sound_test
