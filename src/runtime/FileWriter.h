#pragma once
#include <filesystem>
#include <string>

namespace runtime {

// Writes whole files off the frame. Every write replaces its file atomically (AtomicFile: a temp
// file, synced, renamed over the file, the folder synced), so whenever the program is killed the
// file holds its old content or its new one. Inline (the default) a write or removal happens in
// the call. Between startBackground() and stop() (the hosts, while they run frames) they are
// queued to one thread of their own and done in the order they were asked; a newer write of a
// file replaces one of it not yet begun. Failures of queued work are traced from the frame loop.
// stop() finishes the queue first, and so does a normal exit. Main thread only (the writer's own
// thread aside).
class FileWriter {
 public:
  enum class Outcome { Done, Queued, Failed };

  // The new content of `file`. `failurePrefix` starts the trace of a queued write that fails.
  // Inline: Done, or Failed with the reason in *error.
  static Outcome write(const std::filesystem::path& file, std::string bytes, const std::string& failurePrefix,
                       std::string* error = nullptr);
  // Deletes `file` once the writes of it asked before are done (a missing file is no failure).
  static Outcome remove(const std::filesystem::path& file, const std::string& failurePrefix,
                        std::string* error = nullptr);
  // Waits until nothing is queued or being done for `file` (before touching it some other way).
  static void settle(const std::filesystem::path& file);

  static void startBackground();
  static bool background();
  // Waits until the queue is empty and its failures are traced.
  static void drain();
  // drain(), then the thread ends and work is done inline again.
  static void stop();
};

}  // namespace runtime
