#include "runtime/ImageDecoder.h"

#include <cairo.h>
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>

namespace runtime {
namespace {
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

struct PngReader {
  std::string_view bytes;
  std::size_t at = 0;
};

cairo_status_t readPng(void* closure, unsigned char* data, unsigned int length) {
  auto* r = static_cast<PngReader*>(closure);
  if (r->bytes.size() - r->at < length) return CAIRO_STATUS_READ_ERROR;
  std::memcpy(data, r->bytes.data() + r->at, length);
  r->at += length;
  return CAIRO_STATUS_SUCCESS;
}

std::uint32_t be32(std::string_view s, std::size_t at) {
  std::uint32_t v = 0;
  for (std::size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<std::uint8_t>(s[at + i]);
  return v;
}

struct JpegError {
  jpeg_error_mgr mgr;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

void onJpegError(j_common_ptr info) {
  auto* err = reinterpret_cast<JpegError*>(info->err);
  (*info->err->format_message)(info, err->message);
  std::longjmp(err->jump, 1);
}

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
  if (setjmp(err.jump)) {
    jpeg_destroy_decompress(&info);
    return failWith(error, std::string("JPEG: ") + err.message);
  }
  jpeg_create_decompress(&info);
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
    std::size_t y = info.output_scanline;
    jpeg_read_scanlines(&info, rows, 1);
    std::uint32_t* dst = out->pixels.data() + y * static_cast<std::size_t>(out->width);
    for (std::size_t x = 0; x < info.output_width; ++x) {
      const unsigned char* p = row->data() + x * 3;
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
  if (!sizeOk(be32(bytes, 16), be32(bytes, 20), maxSide, error)) return std::nullopt;
  PngReader reader{bytes};
  cairo_surface_t* src = cairo_image_surface_create_from_png_stream(&readPng, &reader);
  if (cairo_surface_status(src) != CAIRO_STATUS_SUCCESS) {
    failWith(error, std::string("PNG: ") + cairo_status_to_string(cairo_surface_status(src)));
    cairo_surface_destroy(src);
    return std::nullopt;
  }
  PixelImage img;
  img.width = cairo_image_surface_get_width(src);
  img.height = cairo_image_surface_get_height(src);
  // Paint onto an ARGB32 surface, whatever format cairo chose for the file.
  cairo_surface_t* dst = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, img.width, img.height);
  cairo_t* cr = cairo_create(dst);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_surface(cr, src, 0, 0);
  cairo_paint(cr);
  cairo_destroy(cr);
  cairo_surface_flush(dst);
  const unsigned char* data = cairo_image_surface_get_data(dst);
  int stride = cairo_image_surface_get_stride(dst);
  img.pixels.resize(static_cast<std::size_t>(img.width) * static_cast<std::size_t>(img.height));
  for (int y = 0; y < img.height; ++y)
    std::memcpy(img.pixels.data() + static_cast<std::size_t>(y) * img.width, data + static_cast<std::size_t>(y) * stride,
                static_cast<std::size_t>(img.width) * 4);
  cairo_surface_destroy(dst);
  cairo_surface_destroy(src);
  return img;
}

std::optional<PixelImage> ImageDecoder::decodeJpeg(std::string_view bytes, std::string* error, int maxSide) {
  PixelImage img;
  std::vector<unsigned char> row;
  if (!decodeJpegInto(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), maxSide, &img, error, &row))
    return std::nullopt;
  return img;
}

}  // namespace runtime
