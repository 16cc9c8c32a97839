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

// An object read under an alias that has no registered class: its alias and body bytes as stored,
// so that writing it again gives the same bytes. Reading it as its class is not possible.
class UndecodedObject final : public Externalizable {
 public:
  UndecodedObject(std::string alias, std::string body) : alias_(std::move(alias)), body_(std::move(body)) {}
  std::string classAlias() const override { return alias_; }
  // The stored body, written back as it is (ByteArray copies it without calling this).
  const std::string& body() const { return body_; }
  void writeExternal(DataOutput&) const override {}
  void readExternal(DataInput&) override {}

 private:
  std::string alias_;
  std::string body_;
};

// Registers the factory that makes an empty object for an alias (replaces an earlier one; an
// empty factory removes the alias).
void registerClassAlias(const std::string& alias, std::function<std::shared_ptr<Externalizable>()> factory);
// The factory of an alias, or null.
std::shared_ptr<Externalizable> makeByAlias(const std::string& alias);

}  // namespace runtime
