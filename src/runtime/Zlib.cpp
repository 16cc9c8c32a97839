/*
 * Inflates and deflates byte strings through zlib. inflate() works in chunks of 16384 bytes so
 * that it can stop at the cap, and gives back either the complete output or an error with no data;
 * inflateBase64() decodes first and then uses it.
 */
#include "runtime/Zlib.h"

#include <zlib.h>

#include <algorithm>
#include <climits>

#include "runtime/Base64.h"

namespace runtime {

Zlib::Result Zlib::inflate(std::string_view bytes, std::size_t maxBytes, Format format) {
  Result r;
  z_stream zs{};
  // Negative window bits tell zlib that the data is bare deflate, without header or trailer.
  int windowBits = format == Format::Zlib ? MAX_WBITS : -MAX_WBITS;
  if (inflateInit2(&zs, windowBits) != Z_OK) {
    r.error = "inflate: cannot start";
    return r;
  }
  // avail_in is a uInt, so a longer input could not be handed over in one piece.
  if (bytes.size() > UINT_MAX) {
    inflateEnd(&zs);
    r.error = "inflate: input too large";
    return r;
  }
  zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  zs.avail_in = static_cast<uInt>(bytes.size());
  char buf[16384];
  int rc = Z_OK;
  while (rc != Z_STREAM_END) {
    zs.next_out = reinterpret_cast<Bytef*>(buf);
    zs.avail_out = sizeof buf;
    rc = ::inflate(&zs, Z_NO_FLUSH);
    if (rc == Z_NEED_DICT || rc == Z_DATA_ERROR || rc == Z_MEM_ERROR || rc == Z_STREAM_ERROR) {
      r.error = std::string("inflate: corrupt data") + (zs.msg ? std::string(" (") + zs.msg + ")" : "");
      break;
    }
    std::size_t produced = sizeof buf - zs.avail_out;
    // Tested before appending, so the result never grows beyond the cap: with a cap of 20000, a
    // first full chunk is kept and a second, making 32768, ends the loop.
    if (r.data.size() + produced > maxBytes) {
      r.error = "inflate: output exceeds " + std::to_string(maxBytes) + " bytes";
      break;
    }
    r.data.append(buf, produced);
    // No progress is possible although the stream has not ended: the input stopped too early.
    if (rc == Z_BUF_ERROR || (rc == Z_OK && produced == 0 && zs.avail_in == 0)) {
      r.error = "inflate: truncated data";
      break;
    }
  }
  inflateEnd(&zs);
  // The cap can be passed by the very last chunk, when rc is already Z_STREAM_END, so the error is
  // tested as well.
  r.ok = rc == Z_STREAM_END && r.error.empty();
  if (!r.ok) r.data.clear();
  return r;
}

Zlib::Result Zlib::inflateBase64(std::string_view base64Text, std::size_t maxBytes) {
  auto bytes = Base64::decode(base64Text);
  if (!bytes) {
    Result r;
    r.error = "inflate: the text is not Base64";
    return r;
  }
  return inflate(*bytes, maxBytes, Format::Zlib);
}

std::string Zlib::compress(std::string_view bytes, Format format) {
  z_stream zs{};
  int windowBits = format == Format::Zlib ? MAX_WBITS : -MAX_WBITS;
  deflateInit2(&zs, Z_BEST_COMPRESSION, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY);
  std::string out;
  out.resize(deflateBound(&zs, static_cast<uLong>(bytes.size())));
  zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  zs.avail_in = static_cast<uInt>(bytes.size());
  zs.next_out = reinterpret_cast<Bytef*>(out.data());
  zs.avail_out = static_cast<uInt>(out.size());
  ::deflate(&zs, Z_FINISH);
  // The buffer was sized by deflateBound(), an upper limit; this cuts it to the bytes written.
  out.resize(zs.total_out);
  deflateEnd(&zs);
  return out;
}

}  // namespace runtime
