#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace runtime {

// zlib inflate and deflate over byte strings, with a cap on what inflate may produce so that a
// small hostile payload cannot exhaust memory.
class Zlib {
 public:
  static constexpr std::size_t kDefaultCap = 1024 * 1024;

  enum class Format {
    Zlib,        // zlib stream (header and Adler-32 trailer)
    RawDeflate,  // bare deflate data
  };

  struct Result {
    bool ok = false;
    std::string data;   // the inflated bytes when ok
    std::string error;  // why not, when not ok
  };

  // Inflates one complete stream; fails on corrupt or truncated input and when the output would
  // exceed maxBytes. Bytes after the end of the stream are ignored.
  static Result inflate(std::string_view bytes, std::size_t maxBytes = kDefaultCap, Format format = Format::Zlib);
  // Base64 text of a zlib stream (a compressed server reply) to the inflated bytes.
  static Result inflateBase64(std::string_view base64Text, std::size_t maxBytes = kDefaultCap);
  static std::string compress(std::string_view bytes, Format format = Format::Zlib);
};

}  // namespace runtime
