#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "runtime/Externalizable.h"

namespace runtime {

// A growable byte buffer that is both the DataOutput and the DataInput of self-serialising
// objects. Numbers are big-endian; a Boolean is one byte; writeUTF writes a uint32 byte count
// and the UTF-8 bytes. Writes append at the end; reads advance position() from the start.
// Values (writeObject) are a type byte and their content; an object is its class alias and a
// length-prefixed body, so a reader without the alias's factory can skip it (it reads null).
class ByteArray : public DataOutput, public DataInput {
 public:
  ByteArray() = default;
  explicit ByteArray(std::string bytes) : bytes_(std::move(bytes)) {}

  const std::string& bytes() const { return bytes_; }
  std::size_t length() const { return bytes_.size(); }
  std::size_t position() const { return pos_; }
  void setPosition(std::size_t p) { pos_ = p > bytes_.size() ? bytes_.size() : p; }
  std::size_t bytesAvailable() const { return bytes_.size() - pos_; }

  void writeBoolean(bool b) override;
  void writeUnsignedInt(std::uint32_t v) override;
  void writeInt(std::int32_t v) override;
  void writeDouble(double v) override;
  void writeUTF(const std::string& s) override;
  void writeObject(const Value& v) override;
  void writeBytes(const std::string& bytes) { bytes_ += bytes; }

  bool readBoolean() override;
  std::uint32_t readUnsignedInt() override;
  std::int32_t readInt() override;
  double readDouble() override;
  std::string readUTF() override;
  Value readObject() override;

  // Nesting of arrays, records and objects allowed when reading (deeper input is an error).
  static constexpr int kMaxDepth = 64;
  // Values one buffer may read or write in all (objects' bodies included): more is an error, so
  // that a small input cannot grow into gigabytes of decoded values.
  static constexpr std::size_t kMaxValues = std::size_t{1} << 20;

 private:
  ByteArray(std::string bytes, int depth, std::size_t values)
      : bytes_(std::move(bytes)), depth_(depth), values_(values) {}
  // Counts n more values; throws past kMaxValues.
  void count(std::size_t n = 1);
  void need(std::size_t n) const;
  std::uint8_t readByte();
  void writeValue(const Value& v, int depth);
  Value readValue(int depth);

  std::string bytes_;
  std::size_t pos_ = 0;
  int depth_ = 0;  // nesting of the object whose body this buffer holds
  std::size_t values_ = 0;  // values read or written so far, those of enclosing buffers included
};

}  // namespace runtime
