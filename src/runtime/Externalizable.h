#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "runtime/Value.h"

namespace runtime {

// The byte stream an Externalizable writes its body into (numbers big-endian).
class DataOutput {
 public:
  virtual ~DataOutput() = default;
  virtual void writeBoolean(bool b) = 0;
  virtual void writeUnsignedInt(std::uint32_t v) = 0;
  virtual void writeInt(std::int32_t v) = 0;
  virtual void writeDouble(double v) = 0;
  virtual void writeUTF(const std::string& s) = 0;
  // Any value, objects included (they write their alias and body).
  virtual void writeObject(const Value& v) = 0;
};

// Reads what DataOutput wrote. A read past the end or of a malformed value throws runtime::Error.
class DataInput {
 public:
  virtual ~DataInput() = default;
  virtual bool readBoolean() = 0;
  virtual std::uint32_t readUnsignedInt() = 0;
  virtual std::int32_t readInt() = 0;
  virtual double readDouble() = 0;
  virtual std::string readUTF() = 0;
  virtual Value readObject() = 0;
};

// An object that serialises its own body in a fixed field order, stored under a class alias.
class Externalizable {
 public:
  virtual ~Externalizable() = default;
  // The alias this object was registered under (see registerClassAlias).
  virtual std::string classAlias() const = 0;
  virtual void writeExternal(DataOutput& out) const = 0;
  virtual void readExternal(DataInput& in) = 0;
};

// Registers the factory that makes an empty object for an alias (replaces an earlier one; an
// empty factory removes the alias).
void registerClassAlias(const std::string& alias, std::function<std::shared_ptr<Externalizable>()> factory);
// The factory of an alias, or null.
std::shared_ptr<Externalizable> makeByAlias(const std::string& alias);

}  // namespace runtime
