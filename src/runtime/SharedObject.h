#pragma once
#include <filesystem>
#include <string>

#include "runtime/Value.h"

namespace runtime {

// A named local key-value store ("local shared object"): one file per name in the data folder
// ($ROLLQUEST_DATA_DIR, else the SDL preference path). Written atomically on flush. A file that
// cannot be read is moved aside as NAME.rqs.bad (or NAME.rqs.bad.1, .2, ... when that is taken,
// so no kept file is ever replaced), reported, and the store starts empty.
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
  // Writes the data now. Failed (with a trace) when it cannot be written, when fewer than the
  // data's size plus minDiskSpace bytes are free, or when an unreadable file of this store
  // could not be moved aside (it is never overwritten).
  FlushStatus flush(int minDiskSpace = 0);
  // Empties the data and deletes the stored file.
  void clear();

  // Drops every opened store from memory (tests that simulate a restart).
  static void closeAllForTests();
  // The file that holds the store of that name ("slot" -> DATA/slot.rqs).
  static std::filesystem::path fileOf(const std::string& name);

  // An empty store of that name; getLocal() is the way to open one with its stored data.
  explicit SharedObject(std::string name);

 private:
  void load();

  std::string name_;
  Value data_;
  bool blocked_ = false;  // an unreadable file stands where this store would write
};

}  // namespace runtime
