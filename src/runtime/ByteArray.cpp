/*
 * Turns Values into tagged bytes and back. writeValue and readValue mirror each other: both check
 * the depth, count the value, then handle one tag and call themselves for elements. An object's
 * body is written and read in a separate ByteArray that starts one level deeper with the running
 * value count, which is copied back afterwards, so both limits also hold across nested objects.
 * Reads check the bytes left through need before they touch the buffer.
 */
#include "runtime/ByteArray.h"

#include <bit>
#include <cstring>

#include "runtime/Errors.h"
#include "runtime/Log.h"

namespace runtime {
namespace {
// These numbers are the type bytes in the data itself, so renumbering them makes data already
// written unreadable.
enum Tag : std::uint8_t { Null = 0, False = 1, True = 2, Number = 3, String = 4, ArrayTag = 5, RecordTag = 6, Object = 7 };
}

void ByteArray::need(std::size_t n) const {
  // pos_ never exceeds the size, so the subtraction cannot wrap; adding n to pos_ instead could
  // overflow.
  if (bytes_.size() - pos_ < n) throw Error("ByteArray: read past the end of the data");
}

std::uint8_t ByteArray::readByte() {
  need(1);
  return static_cast<std::uint8_t>(bytes_[pos_++]);
}

void ByteArray::writeBoolean(bool b) { bytes_.push_back(b ? 1 : 0); }

void ByteArray::writeUnsignedInt(std::uint32_t v) {
  // Highest byte first: 0x01020304 is appended as 01 02 03 04.
  for (int shift = 24; shift >= 0; shift -= 8) bytes_.push_back(static_cast<char>(v >> shift & 0xFF));
}

void ByteArray::writeInt(std::int32_t v) { writeUnsignedInt(static_cast<std::uint32_t>(v)); }

void ByteArray::writeDouble(double v) {
  // Works on the bit pattern, so NaN and -0 survive the round trip.
  auto bits = std::bit_cast<std::uint64_t>(v);
  for (int shift = 56; shift >= 0; shift -= 8) bytes_.push_back(static_cast<char>(bits >> shift & 0xFF));
}

void ByteArray::writeUTF(const std::string& s) {
  if (s.size() > 0xFFFFFFFFu) throw RangeError("ByteArray: string too long");
  writeUnsignedInt(static_cast<std::uint32_t>(s.size()));
  bytes_ += s;
}

bool ByteArray::readBoolean() { return readByte() != 0; }

std::uint32_t ByteArray::readUnsignedInt() {
  need(4);
  std::uint32_t v = 0;
  // The cast to uint8_t matters where char is signed: a byte 0xFF would otherwise extend its sign
  // and overwrite the higher bits of v.
  for (int i = 0; i < 4; ++i) v = v << 8 | static_cast<std::uint8_t>(bytes_[pos_++]);
  return v;
}

std::int32_t ByteArray::readInt() { return static_cast<std::int32_t>(readUnsignedInt()); }

double ByteArray::readDouble() {
  need(8);
  std::uint64_t bits = 0;
  for (int i = 0; i < 8; ++i) bits = bits << 8 | static_cast<std::uint8_t>(bytes_[pos_++]);
  return std::bit_cast<double>(bits);
}

std::string ByteArray::readUTF() {
  std::uint32_t n = readUnsignedInt();
  need(n);
  std::string s = bytes_.substr(pos_, n);
  pos_ += n;
  return s;
}

void ByteArray::count(std::size_t n) {
  // values_ stays at or below kMaxValues, so the difference cannot wrap even for a huge n.
  if (n > kMaxValues - values_) throw RangeError("ByteArray: more than " + std::to_string(kMaxValues) + " values");
  values_ += n;
}

// Starts at depth_ rather than 0, so a call from inside writeExternal continues the nesting of the
// enclosing object.
void ByteArray::writeObject(const Value& v) { writeValue(v, depth_); }

Value ByteArray::readObject() { return readValue(depth_); }

void ByteArray::writeValue(const Value& v, int depth) {
  if (depth > kMaxDepth) throw RangeError("ByteArray: values nested too deeply");
  count();
  switch (v.type()) {
    case Value::Type::Null:
      bytes_.push_back(Null);
      break;
    case Value::Type::Bool:
      bytes_.push_back(v.asBool() ? True : False);
      break;
    case Value::Type::Number:
      bytes_.push_back(Number);
      writeDouble(v.asNumber());
      break;
    case Value::Type::String:
      bytes_.push_back(String);
      writeUTF(v.asString());
      break;
    case Value::Type::Array:
      bytes_.push_back(ArrayTag);
      writeUnsignedInt(static_cast<std::uint32_t>(v.array()->size()));
      for (const auto& e : *v.array()) writeValue(e, depth + 1);
      break;
    case Value::Type::Record:
      bytes_.push_back(RecordTag);
      writeUnsignedInt(static_cast<std::uint32_t>(v.record()->size()));
      for (const auto& [k, e] : *v.record()) {
        writeUTF(k);
        writeValue(e, depth + 1);
      }
      break;
    case Value::Type::Object: {
      auto obj = v.object();
      std::string body;
      if (const auto* undecoded = dynamic_cast<const UndecodedObject*>(obj.get())) {
        // An object that could not be decoded gives back its stored body unchanged, without its
        // contents being parsed or counted.
        body = undecoded->body();
      } else {
        ByteArray out(std::string(), depth + 1, values_);
        obj->writeExternal(out);
        body = std::move(out.bytes_);
        values_ = out.values_;
      }
      // Appended only after the body is complete, so a throw from writeExternal leaves no bytes of
      // this object here.
      bytes_.push_back(Object);
      writeUTF(obj->classAlias());
      writeUTF(body);
      break;
    }
  }
}

Value ByteArray::readValue(int depth) {
  if (depth > kMaxDepth) throw Error("ByteArray: values nested too deeply");
  count();
  std::uint8_t tag = readByte();
  switch (tag) {
    case Null:
      return Value();
    case False:
      return Value(false);
    case True:
      return Value(true);
    case Number:
      return Value(readDouble());
    case String:
      return Value(readUTF());
    case ArrayTag: {
      std::uint32_t n = readUnsignedInt();
      need(n);  // every element takes at least one byte
      // count(n) runs only when it is bound to throw. Elements that fit are counted one by one in
      // readValue, and adding n here as well would count them twice.
      if (n > kMaxValues - values_) count(n);  // refused before anything is reserved
      Array a;
      a.reserve(n);
      for (std::uint32_t i = 0; i < n; ++i) a.push_back(readValue(depth + 1));
      return Value(std::move(a));
    }
    case RecordTag: {
      std::uint32_t n = readUnsignedInt();
      // A record claiming 3 fields needs 15 more bytes. Widening n first keeps the product from
      // wrapping at 32 bits.
      need(static_cast<std::size_t>(n) * 5);  // a key's length and a value's tag at least
      if (n > kMaxValues - values_) count(n);
      Record r;
      for (std::uint32_t i = 0; i < n; ++i) {
        std::string key = readUTF();
        // When a key is repeated, the later value replaces the earlier one.
        r.insert_or_assign(std::move(key), readValue(depth + 1));
      }
      return Value(std::move(r));
    }
    case Object: {
      std::string alias = readUTF();
      std::string body = readUTF();
      auto obj = makeByAlias(alias);
      if (!obj) {
        trace("ByteArray: no class registered for the alias \"" + alias + "\"; the object is kept as stored");
        return Value(std::make_shared<UndecodedObject>(std::move(alias), std::move(body)));
      }
      // The body has a buffer of its own, so readExternal cannot run into the values that follow,
      // and bytes it leaves unread are dropped.
      ByteArray in(std::move(body), depth + 1, values_);
      obj->readExternal(in);
      values_ = in.values_;
      return Value(std::move(obj));
    }
    default:
      throw Error("ByteArray: unknown value type " + std::to_string(tag));
  }
}

}  // namespace runtime
