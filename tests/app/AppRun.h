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

struct RunOptions {
  std::string* output = nullptr;  // receives stdout and stderr (stdout alone with stdoutOnly)
  bool stdoutOnly = false;
  std::string dataDir;  // the stores' folder, kept after the run; empty: a fresh one, removed after it
  std::string env;      // more VAR=value words for the run's environment
};

// Runs the executable with its stores in a folder of the test's temporary directory and the
// operations SDK pointed at a closed loopback port; its exit status.
inline int rollquest(const std::string& args, const RunOptions& o) {
  static int run = 0;
  std::string tag = ::testing::TempDir() + "rq-app-" + std::to_string(::getpid()) + "-" + std::to_string(++run);
  std::string data = o.dataDir.empty() ? tag : o.dataDir;
  std::string log = tag + ".log";
  std::string command = (o.dataDir.empty() ? "rm -rf '" + data + "' && " : std::string()) + "mkdir -p '" + data +
                        "' && ROLLQUEST_DATA_DIR='" + data +
                        "' ROLLQUEST_SDK_URL=http://127.0.0.1:9/ SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy " + o.env +
                        " '" + RQ_ROLLQUEST + "' " + args + " > '" + log + "' " + (o.stdoutOnly ? "2>/dev/null" : "2>&1");
  int status = std::system(command.c_str());
  if (o.output) {
    std::ifstream in(log);
    o.output->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  std::system(("rm -rf " + (o.dataDir.empty() ? "'" + data + "' " : std::string()) + "'" + log + "'").c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The same with a fresh stores' folder; with `output`, the run's stdout and stderr land there.
inline int rollquest(const std::string& args, std::string* output = nullptr) {
  RunOptions o;
  o.output = output;
  return rollquest(args, o);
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
