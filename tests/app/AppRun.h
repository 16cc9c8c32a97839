#pragma once
#include <cairo.h>
#include <sys/wait.h>

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

// The executable run headless, and its screenshots read back.
namespace fixtures {

// Runs the executable with its stores in a fresh folder of the test's temporary directory and the
// operations SDK pointed at a closed loopback port; its exit status. With `output`, the run's
// stdout and stderr land there.
inline int rollquest(const std::string& args, std::string* output = nullptr) {
  static int run = 0;
  std::string data = ::testing::TempDir() + "rq-app-" + std::to_string(::getpid()) + "-" + std::to_string(++run);
  std::string log = data + ".log";
  std::string command = "rm -rf '" + data + "' && mkdir -p '" + data + "' && ROLLQUEST_DATA_DIR='" + data +
                        "' ROLLQUEST_SDK_URL=http://127.0.0.1:9/ SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '" +
                        RQ_ROLLQUEST + "' " + args + " > '" + log + "' 2>&1";
  int status = std::system(command.c_str());
  if (output) {
    std::ifstream in(log);
    output->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  std::system(("rm -rf '" + data + "' '" + log + "'").c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// An opaque PNG read back for pixel probes.
class Picture {
 public:
  explicit Picture(const std::string& path) : surface_(cairo_image_surface_create_from_png(path.c_str())) {}
  ~Picture() { cairo_surface_destroy(surface_); }
  bool ok() const { return cairo_surface_status(surface_) == CAIRO_STATUS_SUCCESS; }
  int width() const { return cairo_image_surface_get_width(surface_); }
  int height() const { return cairo_image_surface_get_height(surface_); }
  std::uint32_t rgb(int x, int y) const {
    const unsigned char* row = cairo_image_surface_get_data(surface_) + y * cairo_image_surface_get_stride(surface_);
    return reinterpret_cast<const std::uint32_t*>(row)[x] & 0xFFFFFF;
  }

 private:
  cairo_surface_t* surface_;
};

}  // namespace fixtures
