/*
 * Keeps named stores of values in files of the data folder. getLocal creates a store once and
 * loads it, with decode checking header, size and checksum before the value is parsed; flush
 * serialises the data, adds a fresh header and hands the bytes to FileWriter. A file that cannot
 * be read, or that holds objects of unknown classes the data has dropped, is moved aside before
 * its path is written again. If the move fails, that file stays and flush reports failure. Writes
 * may still be queued, so a file is settled before it is read or moved.
 */
#include "runtime/SharedObject.h"

#include <sys/statvfs.h>
#include <zlib.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <memory>

#include "runtime/AtomicFile.h"
#include "runtime/ByteArray.h"
#include "runtime/DataFolder.h"
#include "runtime/FileWriter.h"
#include "runtime/Log.h"
#include "runtime/ProcessState.h"

namespace runtime {
namespace {
// File layout: "RQST", format version (uint16), reserved (uint16), payload size (uint32),
// CRC-32 of the payload (uint32), then the payload: the data as one value of ByteArray.
constexpr char kMagic[4] = {'R', 'Q', 'S', 'T'};
constexpr std::uint16_t kVersion = 1;
constexpr std::size_t kHeader = 16;
// Limit for the whole file, header included, applied both when loading and when flushing.
constexpr std::size_t kMaxFile = 64u * 1024 * 1024;

// Counts calls of flush, failed ones included; closing the stores does not reset it.
std::uint64_t flushes = 0;

// Owns the stores, so a pointer from getLocal stays valid until closeAllForTests empties the map.
// The map itself is never destroyed, which avoids destructors at program exit.
std::map<std::string, std::unique_ptr<SharedObject>>& stores() {
  static auto* m = new std::map<std::string, std::unique_ptr<SharedObject>>();
  return *m;
}

[[maybe_unused]] const bool resetRegistered =
    ProcessState::addReset(ProcessState::Layer::Runtime, &SharedObject::closeAllForTests);

// Every object of an unknown class within the value.
void collectUndecoded(const Value& v, std::vector<std::shared_ptr<const Externalizable>>& out) {
  if (v.isObject()) {
    if (auto o = v.object(); dynamic_cast<const UndecodedObject*>(o.get())) out.push_back(std::move(o));
  } else if (const Array* a = v.array()) {
    for (const Value& e : *a) collectUndecoded(e, out);
  } else if (const Record* r = v.record()) {
    for (const auto& [k, e] : *r) collectUndecoded(e, out);
  }
}

std::uint32_t crcOf(std::string_view bytes) {
  uLong c = crc32(0L, Z_NULL, 0);
  return static_cast<std::uint32_t>(crc32(c, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
}

// Most significant byte first: 00 00 01 02 gives 258. The cast to uint8 keeps a negative char from
// setting the higher bits. The caller makes sure that four bytes exist at that position.
std::uint32_t be32(const std::string& s, std::size_t at) {
  std::uint32_t v = 0;
  for (std::size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<std::uint8_t>(s[at + i]);
  return v;
}

void put32(std::string& s, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) s.push_back(static_cast<char>(v >> shift & 0xFF));
}

// The stored data, or the reason the file cannot be read.
bool decode(const std::string& file, Value& out, std::string& why) {
  if (file.size() < kHeader) {
    why = "shorter than its header";
    return false;
  }
  if (file.compare(0, 4, kMagic, 4) != 0) {
    why = "not a store file";
    return false;
  }
  std::uint16_t version = static_cast<std::uint16_t>(static_cast<std::uint8_t>(file[4]) << 8 | static_cast<std::uint8_t>(file[5]));
  if (version != kVersion) {
    why = "format version " + std::to_string(version) + " is not known";
    return false;
  }
  std::uint32_t size = be32(file, 8);
  // Tested for equality, so extra bytes at the end are refused like missing ones: a 20-byte file
  // must state a size of 4.
  if (file.size() - kHeader != size) {
    why = "size " + std::to_string(file.size() - kHeader) + " instead of " + std::to_string(size) + " (truncated?)";
    return false;
  }
  std::string payload = file.substr(kHeader);
  if (crcOf(payload) != be32(file, 12)) {
    why = "checksum mismatch";
    return false;
  }
  try {
    ByteArray in(std::move(payload));
    Value v = in.readObject();
    if (in.bytesAvailable() != 0) {
      why = "data after the stored value";
      return false;
    }
    // A stored null becomes an empty record, as in a new store. This is the one place that writes
    // the result, so a failed decode leaves it untouched.
    out = v.isNull() ? Value(Record{}) : std::move(v);
    return true;
  } catch (const std::exception& e) {
    why = e.what();
    return false;
  }
}
}  // namespace

SharedObject::SharedObject(std::string name) : name_(std::move(name)), data_(Record{}) {}

// An empty path means there is no data folder; callers test for it before using the file.
std::filesystem::path SharedObject::fileOf(const std::string& name) {
  std::filesystem::path dir = DataFolder::root();
  if (dir.empty()) return {};
  return dir / (DataFolder::plainName(name) + ".rqs");
}

SharedObject* SharedObject::getLocal(const std::string& name) {
  // Names that plainName turns into the same text share one store, which keeps the name it was
  // first asked for by.
  auto& slot = stores()[DataFolder::plainName(name)];
  if (!slot) {
    slot = std::make_unique<SharedObject>(name);
    slot->load();
  }
  return slot.get();
}

void SharedObject::closeAllForTests() {
  FileWriter::drain();  // what was flushed is on disk before a store reads it again
  stores().clear();
}

void SharedObject::load() {
  std::filesystem::path file = fileOf(name_);
  if (file.empty()) return;
  // Has to come before the temp file is removed, which could otherwise belong to a write still
  // under way.
  FileWriter::settle(file);
  std::error_code ec;
  // A temp file left by a write that never finished: the store file itself is intact.
  std::filesystem::remove(AtomicFile::tempPathOf(file), ec);
  if (!std::filesystem::exists(file, ec)) return;

  std::string bytes;
  std::string why;
  // The size is checked first so that an oversized file is never read into memory.
  auto size = std::filesystem::file_size(file, ec);
  if (ec) {
    why = "cannot read its size";
  } else if (size > kMaxFile) {
    why = "larger than " + std::to_string(kMaxFile) + " bytes";
  } else {
    std::ifstream in(file, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) why = "cannot be read";
  }
  Value v;
  if (why.empty() && decode(bytes, v, why)) {
    data_ = std::move(v);
    // Remembered so that flush can notice when the data no longer holds one of them.
    collectUndecoded(data_, undecoded_);
    return;
  }
  if (keepFileAside("is unreadable (" + why + ")", "the store starts empty")) return;
  blocked_ = true;
}

// True means the path is free for new data, also when there was no file to move; false leaves the
// store blocked.
bool SharedObject::keepAside(const std::string& why) {
  std::filesystem::path file = fileOf(name_);
  FileWriter::settle(file);
  std::error_code ec;
  if (file.empty() || !std::filesystem::exists(file, ec)) return true;
  if (keepFileAside(why, "the data is written anew")) return true;
  blocked_ = true;
  return false;
}

bool SharedObject::keepFileAside(const std::string& why, const std::string& then) {
  std::filesystem::path file = fileOf(name_);
  FileWriter::settle(file);  // the file as the writes asked so far leave it
  std::string error;
  const std::string prefix = "SharedObject \"" + name_ + "\": " + file.filename().string() + " " + why;
  if (auto kept = AtomicFile::keepAside(file, &error)) {
    trace(prefix + "; kept aside as " + kept->filename().string() + ", " + then);
    // The copy kept aside holds these objects, so flush need not guard them any longer.
    undecoded_.clear();
    return true;
  }
  trace(prefix + " and cannot be moved aside (" + error + "); the store will not write over it");
  return false;
}

std::uint64_t SharedObject::flushCount() { return flushes; }

SharedObject::FlushStatus SharedObject::flush(int minDiskSpace) {
  ++flushes;
  const std::string prefix = "SharedObject \"" + name_ + "\": flush failed: ";
  if (blocked_) {
    trace(prefix + "an unreadable file of this store is in the way");
    return FlushStatus::Failed;
  }
  std::filesystem::path file = fileOf(name_);
  if (file.empty()) {
    trace(prefix + "no data folder");
    return FlushStatus::Failed;
  }
  if (!undecoded_.empty()) {
    std::vector<std::shared_ptr<const Externalizable>> present;
    collectUndecoded(data_, present);
    bool dropsOne = false;
    // Compared by pointer, not by content. If A and B were loaded and the data now holds only A, B
    // counts as dropped and the old file is moved aside before the write.
    for (const auto& o : undecoded_)
      dropsOne = dropsOne || std::find(present.begin(), present.end(), o) == present.end();
    if (dropsOne) {
      FileWriter::settle(file);
      std::error_code ec;
      if (std::filesystem::exists(file, ec) &&
          !keepFileAside("holds objects of unknown classes that the data no longer has", "the data is written anew")) {
        trace(prefix + "its file would lose objects it could not read");
        return FlushStatus::Failed;
      }
      // The old file is now kept aside or did not exist, so the list of guarded objects becomes
      // empty.
      present.clear();
    }
    undecoded_ = std::move(present);
  }
  std::string payload;
  try {
    ByteArray out;
    out.writeObject(data_);
    payload = out.bytes();
  } catch (const std::exception& e) {
    trace(prefix + e.what());
    return FlushStatus::Failed;
  }
  // The header is subtracted to match the limit in load: 67108864 - 16 leaves 67108848 bytes. This
  // also keeps the size within its 32-bit field.
  if (payload.size() > kMaxFile - kHeader) {  // it could not be read back
    trace(prefix + "the data takes " + std::to_string(payload.size()) + " bytes, more than a store file holds");
    return FlushStatus::Failed;
  }
  std::string bytes(kMagic, 4);
  bytes.push_back(static_cast<char>(kVersion >> 8));
  bytes.push_back(static_cast<char>(kVersion & 0xFF));
  // The reserved bytes put the size at offset 8 and the checksum at 12, where decode reads them.
  bytes.append(2, '\0');
  put32(bytes, static_cast<std::uint32_t>(payload.size()));
  put32(bytes, crcOf(payload));
  bytes += payload;

  struct statvfs fs {};
  // Asks about the folder, as the file may not exist yet. If the query fails, the check is skipped
  // and the write itself decides.
  if (::statvfs(file.parent_path().c_str(), &fs) == 0) {
    unsigned long long freeBytes = static_cast<unsigned long long>(fs.f_bavail) * fs.f_frsize;
    // The whole new file must fit beside the requested reserve, and a negative reserve counts as
    // 0: 1000 bytes with a minimum of 5000 need 6000 free.
    unsigned long long wanted = bytes.size() + static_cast<unsigned long long>(minDiskSpace > 0 ? minDiskSpace : 0);
    if (freeBytes < wanted) {
      trace(prefix + "only " + std::to_string(freeBytes) + " bytes free");
      return FlushStatus::Failed;
    }
  }
  std::string error;
  switch (FileWriter::write(file, std::move(bytes), prefix, &error)) {
    case FileWriter::Outcome::Done: return FlushStatus::Flushed;
    case FileWriter::Outcome::Queued: return FlushStatus::Pending;
    case FileWriter::Outcome::Failed: break;
  }
  trace(prefix + error);
  return FlushStatus::Failed;
}

void SharedObject::clear() {
  data_ = Value(Record{});
  std::filesystem::path file = fileOf(name_);
  if (file.empty()) return;
  // Clearing also gives up an unreadable file that blocked flush, so the block is lifted before
  // the file is removed.
  blocked_ = false;
  bool keep = !undecoded_.empty();
  undecoded_.clear();
  if (keep) {
    FileWriter::settle(file);
    std::error_code ec;
    if (std::filesystem::exists(file, ec)) {
      // Once moved aside, nothing is left to remove. If the move fails, the file stays and the
      // store is blocked, so a later flush cannot overwrite it.
      blocked_ = !keepFileAside("holds objects of unknown classes", "the store is cleared");
      return;
    }
  }
  const std::string prefix = "SharedObject \"" + name_ + "\": clear failed: ";
  std::string error;
  if (FileWriter::remove(file, prefix, &error) == FileWriter::Outcome::Failed) trace(prefix + error);
}

}  // namespace runtime
