/*
 * Creates a unique directory and publishes it through the environment for the object's lifetime.
 * The variable is unset at the end, not restored, so two objects must not overlap.
 */
#pragma once
#include <cstdlib>
#include <filesystem>
#include <string>

// A fresh folder set as ROLLQUEST_DATA_DIR for one test, removed afterwards.
class TempDataDir {
 public:
  TempDataDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "rq-data-XXXXXX").string();
    // mkdtemp fills in the X's in place, so it needs a writable buffer.
    path_ = ::mkdtemp(tmpl.data());
    ::setenv("ROLLQUEST_DATA_DIR", path_.c_str(), 1);
  }
  ~TempDataDir() {
    ::unsetenv("ROLLQUEST_DATA_DIR");
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempDataDir(const TempDataDir&) = delete;
  TempDataDir& operator=(const TempDataDir&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};
