#include "runtime/SharedObject.h"

#include <sys/statvfs.h>
#include <zlib.h>

#include <fstream>
#include <map>
#include <memory>

#include "runtime/AtomicFile.h"
#include "runtime/ByteArray.h"
#include "runtime/DataFolder.h"
#include "runtime/Log.h"

namespace runtime {
namespace {
// File layout: "RQST", format version (uint16), reserved (uint16), payload size (uint32),
// CRC-32 of the payload (uint32), then the payload: the data as one value of ByteArray.
constexpr char kMagic[4] = {'R', 'Q', 'S', 'T'};
constexpr std::uint16_t kVersion = 1;
constexpr std::size_t kHeader = 16;
constexpr std::size_t kMaxFile = 64u * 1024 * 1024;

std::map<std::string, std::unique_ptr<SharedObject>>& stores() {
  static std::map<std::string, std::unique_ptr<SharedObject>> m;
  return m;
}

std::uint32_t crcOf(std::string_view bytes) {
  uLong c = crc32(0L, Z_NULL, 0);
  return static_cast<std::uint32_t>(crc32(c, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
}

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
    out = v.isNull() ? Value(Record{}) : std::move(v);
    return true;
  } catch (const std::exception& e) {
    why = e.what();
    return false;
  }
}
}  // namespace

SharedObject::SharedObject(std::string name) : name_(std::move(name)), data_(Record{}) {}

std::filesystem::path SharedObject::fileOf(const std::string& name) {
  std::filesystem::path dir = DataFolder::root();
  if (dir.empty()) return {};
  return dir / (DataFolder::plainName(name) + ".rqs");
}

SharedObject* SharedObject::getLocal(const std::string& name) {
  auto& slot = stores()[DataFolder::plainName(name)];
  if (!slot) {
    slot = std::make_unique<SharedObject>(name);
    slot->load();
  }
  return slot.get();
}

void SharedObject::closeAllForTests() { stores().clear(); }

void SharedObject::load() {
  std::filesystem::path file = fileOf(name_);
  if (file.empty()) return;
  std::error_code ec;
  // A temp file left by a write that never finished: the store file itself is intact.
  std::filesystem::remove(AtomicFile::tempPathOf(file), ec);
  if (!std::filesystem::exists(file, ec)) return;

  std::string bytes;
  std::string why;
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
    return;
  }
  // NAME.rqs.bad, else the first free NAME.rqs.bad.N: an earlier kept file is never replaced.
  std::filesystem::path bad = file;
  bad += ".bad";
  for (int n = 1; std::filesystem::exists(bad, ec) && n < 10000; ++n) {
    bad = file;
    bad += ".bad." + std::to_string(n);
  }
  if (std::filesystem::exists(bad, ec)) ec = std::make_error_code(std::errc::file_exists);
  else std::filesystem::rename(file, bad, ec);
  if (ec) {
    blocked_ = true;
    trace("SharedObject \"" + name_ + "\": " + file.filename().string() + " is unreadable (" + why +
          ") and cannot be moved aside; the store will not write over it");
  } else {
    trace("SharedObject \"" + name_ + "\": " + file.filename().string() + " is unreadable (" + why +
          "); kept aside as " + bad.filename().string() + ", the store starts empty");
  }
}

SharedObject::FlushStatus SharedObject::flush(int minDiskSpace) {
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
  std::string payload;
  try {
    ByteArray out;
    out.writeObject(data_);
    payload = out.bytes();
  } catch (const std::exception& e) {
    trace(prefix + e.what());
    return FlushStatus::Failed;
  }
  std::string bytes(kMagic, 4);
  bytes.push_back(static_cast<char>(kVersion >> 8));
  bytes.push_back(static_cast<char>(kVersion & 0xFF));
  bytes.append(2, '\0');
  put32(bytes, static_cast<std::uint32_t>(payload.size()));
  put32(bytes, crcOf(payload));
  bytes += payload;

  struct statvfs fs {};
  if (::statvfs(file.parent_path().c_str(), &fs) == 0) {
    unsigned long long freeBytes = static_cast<unsigned long long>(fs.f_bavail) * fs.f_frsize;
    unsigned long long wanted = bytes.size() + static_cast<unsigned long long>(minDiskSpace > 0 ? minDiskSpace : 0);
    if (freeBytes < wanted) {
      trace(prefix + "only " + std::to_string(freeBytes) + " bytes free");
      return FlushStatus::Failed;
    }
  }
  std::string error;
  if (!AtomicFile::write(file, bytes, &error)) {
    trace(prefix + error);
    return FlushStatus::Failed;
  }
  return FlushStatus::Flushed;
}

void SharedObject::clear() {
  data_ = Value(Record{});
  std::filesystem::path file = fileOf(name_);
  if (file.empty()) return;
  std::error_code ec;
  std::filesystem::remove(file, ec);
  blocked_ = false;
}

}  // namespace runtime
