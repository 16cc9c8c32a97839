/*
 * Replaces files by way of a temporary neighbour, and moves files aside without overwriting
 * earlier ones. Once the temporary file is open, a write keeps its first error number and skips
 * the later steps that would publish the content, ending in one cleanup that deletes the temporary
 * file. Two atomics, reset through ProcessState, let tests cut a write short or step in before the
 * rename.
 */
#include "runtime/AtomicFile.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

#include "runtime/ProcessState.h"

namespace runtime {
namespace {
// Read by the file writer's thread too.
constexpr long long kNoFailure = -1;
std::atomic<long long> failAfter{kNoFailure};
std::atomic<void (*)()> beforeRename{nullptr};

bool fail(std::string* error, const std::string& what, int err) {
  if (error) *error = what + ": " + std::strerror(err);
  return false;
}
}  // namespace

void AtomicFile::failAfterBytesForTests(std::optional<std::size_t> bytes) {
  failAfter = bytes ? static_cast<long long>(*bytes) : kNoFailure;
}

void AtomicFile::beforeRenameForTests(void (*hook)()) { beforeRename = hook; }

namespace {
[[maybe_unused]] const bool resetRegistered = ProcessState::addReset(ProcessState::Layer::Runtime, [] {
  failAfter = kNoFailure;
  beforeRename = nullptr;
});
}  // namespace

std::filesystem::path AtomicFile::tempPathOf(const std::filesystem::path& file) {
  std::filesystem::path tmp = file;
  tmp += ".tmp";
  return tmp;
}

namespace {
constexpr int kMaxKeptAside = 10000;

// Renames without ever replacing `to`: false with errno EEXIST when it is taken.
bool renameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  // Only these two errors lead on to the hard link. After any other, errno stays as it was for
  // keepAside(), which takes EEXIST as the cue to try the next name.
  if (errno != EINVAL && errno != ENOSYS) return false;
  // A file system without that flag: a hard link never replaces either.
  if (::link(from.c_str(), to.c_str()) != 0) return false;
  ::unlink(from.c_str());
  return true;
}
}  // namespace

std::optional<std::filesystem::path> AtomicFile::keepAside(const std::filesystem::path& file, std::string* error) {
  // For save.dat the names run save.dat.bad, save.dat.bad.1 and so on to save.dat.bad.9999. The
  // move itself finds out whether a name is taken, so nobody can claim it between a check and the
  // move.
  for (int n = 0; n < kMaxKeptAside; ++n) {
    std::filesystem::path aside = file;
    aside += n == 0 ? std::string(".bad") : ".bad." + std::to_string(n);
    if (renameNoReplace(file, aside)) return aside;
    if (errno != EEXIST) {
      fail(error, "cannot move " + file.filename().string() + " aside", errno);
      return std::nullopt;
    }
  }
  if (error) *error = "too many kept-aside files of " + file.filename().string();
  return std::nullopt;
}

bool AtomicFile::write(const std::filesystem::path& file, std::string_view bytes, std::string* error) {
  const std::filesystem::path tmp = tempPathOf(file);
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return fail(error, "cannot create " + tmp.filename().string(), errno);

  const long long cut = failAfter;
  // With a cut of 10 and 25 bytes to write, the loop stops at 10, short of the full size, and that
  // becomes ENOSPC below. A cut at or beyond the size changes nothing.
  std::size_t limit = cut >= 0 ? std::min(static_cast<std::size_t>(cut), bytes.size()) : bytes.size();
  std::size_t done = 0;
  int err = 0;
  while (done < limit) {
    ssize_t n = ::write(fd, bytes.data() + done, limit - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      err = errno;
      break;
    }
    done += static_cast<std::size_t>(n);
  }
  if (err == 0 && done < bytes.size()) err = ENOSPC;  // the simulated failure
  // Must come before the rename: otherwise a crash could leave the final name pointing at content
  // that never reached the disk.
  if (err == 0 && ::fsync(fd) != 0) err = errno;
  // Closes after a failure too, so the descriptor is not leaked, but an earlier error keeps
  // precedence.
  if (::close(fd) != 0 && err == 0) err = errno;
  if (void (*hook)() = beforeRename; err == 0 && hook) hook();
  if (err == 0 && ::rename(tmp.c_str(), file.c_str()) != 0) err = errno;
  if (err != 0) {
    ::unlink(tmp.c_str());
    return fail(error, "cannot write " + file.filename().string(), err);
  }
  // Make the rename itself durable.
  std::filesystem::path dir = file.parent_path();
  if (dir.empty()) dir = ".";
  int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return true;
}

}  // namespace runtime
