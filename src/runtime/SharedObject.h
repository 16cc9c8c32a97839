#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "runtime/Value.h"

namespace runtime {

// A named local key-value store ("local shared object"): one file per name in the data folder
// ($ROLLQUEST_DATA_DIR, else the SDL preference path). Written atomically on flush, through the
// file writer: at once, or (while a host runs frames) off the frame, Pending until it is done. A file that
// cannot be read is moved aside (NAME.rqs.bad, or .bad.1, .bad.2, ... so that no kept-aside file
// is ever replaced), reported once, and the store starts empty. An object of a class with no
// registered alias is kept as its stored bytes (runtime::UndecodedObject) and written back
// unchanged; a flush that would drop one first keeps the file that holds it aside.
class SharedObject {
 public:
  enum class FlushStatus { Flushed, Pending, Failed };

  // The store of that name, opened on first use and kept for the run (owned by the runtime).
  // Names are restricted to [A-Za-z0-9._-]; any other character is replaced by '_' for the file
  // (so two names that differ only there share one store).
  static SharedObject* getLocal(const std::string& name);

  const std::string& name() const { return name_; }
  // The open data record; changes reach the disk on flush().
  Value& data() { return data_; }
  // Writes the data: Flushed once it is on disk, Pending when it is queued to the file writer
  // (which traces a failure later; the data stays here). Failed (with a trace) when it cannot be
  // written, when fewer than the data's size plus minDiskSpace bytes are free, or when an
  // unreadable file of this store, or one holding objects the data no longer has, could not be
  // moved aside (it is never overwritten).
  FlushStatus flush(int minDiskSpace = 0);
  // Empties the data and deletes the stored file (keeps it aside instead when it holds objects of
  // unknown classes).
  void clear();

  // Moves the stored file aside (as an unreadable one is), with one trace line naming `why`, so
  // that the next flush writes a new file; the data in memory stays. False when the file could
  // not be moved: the store then refuses to flush over it.
  bool keepAside(const std::string& why);

  // Flushes asked for since the start, of every store (benchmarks tell the frames that save).
  static std::uint64_t flushCount();

  // Drops every opened store from memory (tests that simulate a restart).
  static void closeAllForTests();
  // The file that holds the store of that name ("slot" -> DATA/slot.rqs).
  static std::filesystem::path fileOf(const std::string& name);

  // An empty store of that name; getLocal() is the way to open one with its stored data.
  explicit SharedObject(std::string name);

 private:
  void load();
  // Moves the store's file aside, with one trace line; false when it could not be moved.
  bool keepFileAside(const std::string& why, const std::string& then);

  std::string name_;
  Value data_;
  bool blocked_ = false;  // an unreadable file stands where this store would write
  // Objects of unknown classes that the file on disk holds.
  std::vector<std::shared_ptr<const Externalizable>> undecoded_;
};

}  // namespace runtime
