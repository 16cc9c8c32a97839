/*
 * Turns PNG or JPEG bytes into 32-bit pixels with alpha in the top byte, or returns null with a
 * reason in the caller's string. decode picks a path by the leading bytes. The PNG path checks the
 * header size, walks the whole file once in checkPng, and only then lets cairo decode it and
 * repaint it as ARGB32. The JPEG path runs libjpeg one row at a time, with its fatal errors turned
 * into a longjmp back into decodeJpegInto. Both paths apply sizeOk to the header's dimensions
 * before pixel storage is allocated.
 */
#include "runtime/ImageDecoder.h"

#include <cairo.h>
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>
#include <zlib.h>

#include <array>

#include "runtime/CHandles.h"

namespace runtime {
namespace {
// Returns false in every case, so a bool function can report and leave in one statement; a null
// error just drops the text.
bool failWith(std::string* error, std::string text) {
  if (error) *error = std::move(text);
  return false;
}

bool sizeOk(long w, long h, int maxSide, std::string* error) {
  if (w <= 0 || h <= 0) return failWith(error, "the picture has no pixels");
  if (w > maxSide || h > maxSide)
    return failWith(error, "the picture is " + std::to_string(w) + " x " + std::to_string(h) +
                               ", larger than " + std::to_string(maxSide) + " on a side");
  return true;
}

// The read position cairo's callback keeps between calls; at never passes bytes.size(), so the
// subtraction in readPng cannot wrap.
struct PngReader {
  std::string_view bytes;
  std::size_t at = 0;
};

// Hands over exactly length bytes or fails, because cairo's read callback has no way to report a
// short read.
cairo_status_t readPng(void* closure, unsigned char* data, unsigned int length) {
  auto* r = static_cast<PngReader*>(closure);
  if (r->bytes.size() - r->at < length) return CAIRO_STATUS_READ_ERROR;
  std::memcpy(data, r->bytes.data() + r->at, length);
  r->at += length;
  return CAIRO_STATUS_SUCCESS;
}

// Reads four bytes, highest first: 00 00 01 2C gives 300. The caller must make sure at + 4 lies
// within s, as indexing a string_view is unchecked. The cast to uint8_t keeps bytes from 0x80 up
// from being sign-extended over the higher bits.
std::uint32_t be32(std::string_view s, std::size_t at) {
  std::uint32_t v = 0;
  for (std::size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<std::uint8_t>(s[at + i]);
  return v;
}

// Checks a PNG's chunks and image data the way the decoder will read them, so that a broken
// file is reported by its real cause (the drawing library calls every decoding failure "out of
// memory"). True when nothing is wrong; otherwise false with the cause in *why.
bool checkPng(std::string_view bytes, std::string* why) {
  // Chunks start after the 8-byte signature. The caller must pass at least 8 bytes, or the first
  // bytes.size() - at wraps around.
  std::size_t at = 8;
  bool header = false, end = false;
  std::uint32_t width = 0, height = 0;
  int depth = 0, colour = 0, interlace = 0;
  // Zeroed fields make zlib use its own allocator and start with no input.
  z_stream z{};
  if (inflateInit(&z) != Z_OK) return failWith(why, "PNG: cannot start the decompressor");
  // Frees the decompressor on each of the returns below; it is declared only after inflateInit has
  // succeeded.
  struct Closer {
    z_stream* z;
    ~Closer() { inflateEnd(z); }
  } closer{&z};
  // Scratch space that every inflate call overwrites: the pixels are only counted and their filter
  // bytes checked, not kept.
  std::array<unsigned char, 65536> out{};
  std::uint64_t produced = 0, expected = 0, rowBytes = 0;
  bool streamEnded = false;
  while (!end) {
    // 12 bytes is the smallest chunk: length, type and checksum at 4 bytes each, with no data.
    // Testing this first keeps the be32 reads and the subtraction for the length test in range.
    if (bytes.size() - at < 12) return failWith(why, "PNG: the file ends before its last chunk (IEND)");
    std::uint32_t length = be32(bytes, at);
    std::string type(bytes.substr(at + 4, 4));
    if (length > bytes.size() - at - 12)
      return failWith(why, "PNG: chunk " + type + " is cut short (the file ends within it)");
    std::string_view data = bytes.substr(at + 8, length);
    // The checksum covers the type and the data but not the length field, hence the start at + 4
    // and the size length + 4.
    uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(bytes.data() + at + 4), static_cast<uInt>(length + 4));
    if (static_cast<std::uint32_t>(crc) != be32(bytes, at + 8 + length))
      return failWith(why, "PNG: chunk " + type + " has a bad checksum (the data is corrupt)");
    if (!header) {
      if (type != "IHDR" || length != 13) return failWith(why, "PNG: no image header");
      header = true;
      width = be32(data, 0);
      height = be32(data, 4);
      depth = static_cast<std::uint8_t>(data[8]);
      colour = static_cast<std::uint8_t>(data[9]);
      interlace = static_cast<std::uint8_t>(data[12]);
      int channels = colour == 0 ? 1 : colour == 2 ? 3 : colour == 3 ? 1 : colour == 4 ? 2 : colour == 6 ? 4 : 0;
      if (channels == 0) return failWith(why, "PNG: unknown colour type " + std::to_string(colour));
      // Bytes in a row of w pixels, rounded up to whole bytes: 10 pixels of one 1-bit channel give
      // (10 + 7) / 8 = 2. Each row also has a filter byte in front, so 4 such rows need 4 * (1 +
      // 2) = 12 bytes.
      auto bytesOf = [&](std::uint64_t w) { return (w * channels * depth + 7) / 8; };
      if (interlace == 0) {
        rowBytes = bytesOf(width);
        expected = height * (1 + rowBytes);
      } else {
        // Adam7: each pass holds the rows and columns its grid picks.
        const int x0[] = {0, 4, 0, 2, 0, 1, 0}, dx[] = {8, 8, 4, 4, 2, 2, 1};
        const int y0[] = {0, 0, 4, 0, 2, 0, 1}, dy[] = {8, 8, 8, 4, 4, 2, 2};
        for (int p = 0; p < 7; ++p) {
          // Counts the columns from x0 in steps of dx, rounding up. For width 10, pass 0 gives (10
          // + 7) / 8 = 2 (columns 0 and 8) and pass 1 gives (6 + 7) / 8 = 1 (column 4). The
          // comparison comes first because the unsigned width - x0 would wrap for a narrower
          // picture.
          std::uint64_t w = width > static_cast<std::uint32_t>(x0[p]) ? (width - x0[p] + dx[p] - 1) / dx[p] : 0;
          std::uint64_t h = height > static_cast<std::uint32_t>(y0[p]) ? (height - y0[p] + dy[p] - 1) / dy[p] : 0;
          // A pass without columns or rows adds nothing, not even filter bytes.
          if (w && h) expected += h * (1 + bytesOf(w));
        }
      }
    } else if (type == "IDAT" && !streamEnded) {
      z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
      z.avail_in = static_cast<uInt>(data.size());
      while (z.avail_in > 0 && !streamEnded) {
        z.next_out = out.data();
        z.avail_out = static_cast<uInt>(out.size());
        int r = inflate(&z, Z_NO_FLUSH);
        std::size_t got = out.size() - z.avail_out;
        // Each row starts with a filter byte from 0 to 4. With rowBytes 2 these sit at offsets 0,
        // 3, 6 and so on, and a bad one at offset 3 is reported as row 3 / 3 + 1 = 2. produced
        // makes the offsets continue across buffers. Interlaced rows vary in length by pass, so
        // they are not checked here.
        if (interlace == 0)
          for (std::size_t i = 0; i < got; ++i)
            if ((produced + i) % (1 + rowBytes) == 0 && out[i] > 4)
              return failWith(why, "PNG: the image data is corrupt (row " + std::to_string((produced + i) / (1 + rowBytes) + 1) +
                                       " has an unknown filter)");
        produced += got;
        if (r == Z_STREAM_END) {
          streamEnded = true;
        } else if (r != Z_OK && r != Z_BUF_ERROR) {
          return failWith(why, std::string("PNG: the image data is corrupt (") + (z.msg ? z.msg : "bad compressed data") + ")");
        } else if (r == Z_BUF_ERROR && got == 0) {
          break;
        }
      }
    } else if (type == "IEND") {
      end = true;
    }
    at += 12 + length;
  }
  // Catches a stream that is well formed but too short; surplus bytes are accepted.
  if (produced < expected)
    return failWith(why, "PNG: the image data is incomplete (" + std::to_string(produced) + " of " +
                             std::to_string(expected) + " bytes)");
  return true;
}

// mgr must stay the first member: libjpeg knows only its address, and onJpegError casts that back
// to the whole struct.
struct JpegError {
  jpeg_error_mgr mgr;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

// libjpeg requires that error_exit does not return. The message is formatted before the jump,
// while the error details are still at hand.
void onJpegError(j_common_ptr info) {
  auto* err = reinterpret_cast<JpegError*>(info->err);
  (*info->err->format_message)(info, err->message);
  std::longjmp(err->jump, 1);
}

// Drops warnings and trace messages, which libjpeg would otherwise print to stderr; a picture that
// only causes warnings still decodes.
void quietJpeg(j_common_ptr, int) {}

// The libjpeg part: only plain locals live across setjmp; the pixels go to *out.
bool decodeJpegInto(const unsigned char* data, std::size_t size, int maxSide, PixelImage* out, std::string* error,
                    std::vector<unsigned char>* row) {
  jpeg_decompress_struct info;
  JpegError err;
  info.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = &onJpegError;
  err.mgr.emit_message = &quietJpeg;
  err.message[0] = '\0';
  // Zero on the first pass; a later libjpeg error comes back here with 1, and the decompressor is
  // released before the message is returned.
  if (setjmp(err.jump)) {
    jpeg_destroy_decompress(&info);
    return failWith(error, std::string("JPEG: ") + err.message);
  }
  jpeg_create_decompress(&info);
  // libjpeg reads straight from data without copying, so the bytes must outlive the decompression.
  jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
  jpeg_read_header(&info, TRUE);
  if (!sizeOk(info.image_width, info.image_height, maxSide, error)) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  info.out_color_space = JCS_RGB;
  jpeg_start_decompress(&info);
  out->width = static_cast<int>(info.output_width);
  out->height = static_cast<int>(info.output_height);
  out->pixels.assign(static_cast<std::size_t>(out->width) * static_cast<std::size_t>(out->height), 0);
  row->assign(static_cast<std::size_t>(info.output_width) * 3, 0);
  while (info.output_scanline < info.output_height) {
    JSAMPROW rows[1] = {row->data()};
    // Taken before the read, because jpeg_read_scanlines advances output_scanline.
    std::size_t y = info.output_scanline;
    jpeg_read_scanlines(&info, rows, 1);
    std::uint32_t* dst = out->pixels.data() + y * static_cast<std::size_t>(out->width);
    for (std::size_t x = 0; x < info.output_width; ++x) {
      const unsigned char* p = row->data() + x * 3;
      // Packs opaque pixels: red 255, green 128, blue 0 becomes 0xFFFF8000.
      dst[x] = 0xFF000000u | static_cast<std::uint32_t>(p[0]) << 16 | static_cast<std::uint32_t>(p[1]) << 8 | p[2];
    }
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return true;
}
}  // namespace

std::optional<PixelImage> ImageDecoder::decode(std::string_view bytes, std::string* error, int maxSide) {
  if (bytes.size() >= 8 && bytes.substr(0, 8) == std::string_view("\x89PNG\r\n\x1a\n", 8))
    return decodePng(bytes, error, maxSide);
  if (bytes.size() >= 3 && bytes.substr(0, 3) == std::string_view("\xFF\xD8\xFF", 3))
    return decodeJpeg(bytes, error, maxSide);
  failWith(error, "the data is neither a PNG nor a JPEG picture");
  return std::nullopt;
}

std::optional<PixelImage> ImageDecoder::decodePng(std::string_view bytes, std::string* error, int maxSide) {
  // Signature, then the IHDR chunk: length, "IHDR", width, height.
  if (bytes.size() < 24 || bytes.substr(12, 4) != "IHDR") {
    failWith(error, "PNG: no image header");
    return std::nullopt;
  }
  // Width and height follow the signature (8), the length (4) and the type (4), at offsets 16 and
  // 20; this is why 24 bytes were required above.
  if (!sizeOk(be32(bytes, 16), be32(bytes, 20), maxSide, error)) return std::nullopt;
  if (!checkPng(bytes, error)) return std::nullopt;
  PngReader reader{bytes};
  CairoSurface source(cairo_image_surface_create_from_png_stream(&readPng, &reader));
  cairo_surface_t* src = source.get();
  // cairo reports failure through an error surface rather than a null pointer, so the status must
  // be read before the surface is used.
  if (cairo_status_t status = cairo_surface_status(src); status != CAIRO_STATUS_SUCCESS) {
    failWith(error, std::string("PNG: ") + (status == CAIRO_STATUS_NO_MEMORY ? "the picture cannot be decoded"
                                                                             : cairo_status_to_string(status)));
    return std::nullopt;
  }
  PixelImage img;
  img.width = cairo_image_surface_get_width(src);
  img.height = cairo_image_surface_get_height(src);
  // Paint onto an ARGB32 surface, whatever format cairo chose for the file.
  CairoSurface target(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, img.width, img.height));
  cairo_surface_t* dst = target.get();
  {
    // The inner scope ends the context before the pixels are read. The SOURCE operator copies
    // colour and alpha as they are instead of blending them; cairo keeps ARGB32 colours
    // premultiplied by alpha.
    CairoContext cr(cairo_create(dst));
    cairo_set_operator(cr.get(), CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr.get(), src, 0, 0);
    cairo_paint(cr.get());
  }
  // cairo requires a flush before its pixel memory is read directly.
  cairo_surface_flush(dst);
  const unsigned char* data = cairo_image_surface_get_data(dst);
  int stride = cairo_image_surface_get_stride(dst);
  // Copied row by row because cairo's stride may be wider than width * 4, while img.pixels has no
  // gaps between rows.
  img.pixels.resize(static_cast<std::size_t>(img.width) * static_cast<std::size_t>(img.height));
  for (int y = 0; y < img.height; ++y)
    std::memcpy(img.pixels.data() + static_cast<std::size_t>(y) * img.width, data + static_cast<std::size_t>(y) * stride,
                static_cast<std::size_t>(img.width) * 4);
  return img;
}

std::optional<PixelImage> ImageDecoder::decodeJpeg(std::string_view bytes, std::string* error, int maxSide) {
  // The picture and the row buffer live here, outside the function that longjmp returns into, so
  // their destructors run normally after a libjpeg error.
  PixelImage img;
  std::vector<unsigned char> row;
  if (!decodeJpegInto(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), maxSide, &img, error, &row))
    return std::nullopt;
  return img;
}

}  // namespace runtime
