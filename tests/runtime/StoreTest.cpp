/*
 * Checks that stored data survives a close and reopen, and that unreadable files, refused data and
 * failed writes do not destroy the bytes already on disk. ByteArray supplies the big-endian
 * encoding and its limits; a store file puts a header with size and checksum before such a
 * payload. An open store is shared by name, so a test imitates a restart with closeAllForTests
 * before it reads a file again or plants its own bytes. Results are judged by the flush status,
 * the reloaded values, the files in the data folder and the trace lines.
 */
#include <gtest/gtest.h>

#include <zlib.h>

#include <fstream>
#include <string>
#include <vector>

#include "TempDataDir.h"
#include "runtime/AtomicFile.h"
#include "runtime/ByteArray.h"
#include "runtime/Errors.h"
#include "runtime/Log.h"
#include "runtime/SharedObject.h"

using namespace runtime;

namespace {

// A self-serialising record with a fixed field order, like the save slot's score record.
class Progress : public Externalizable {
 public:
  // SetUp registers a factory under this name, which lets a load build the right type.
  static constexpr const char* kAlias = "test.progress.Progress";
  Value awards;
  bool music = true;
  bool complete = false;
  std::uint32_t cache = 0;
  std::int32_t offset = 0;
  double ratio = 0;
  std::string label;
  Value levels;

  std::string classAlias() const override { return kAlias; }
  // The plain fields go out without names, so readExternal has to take them in this same order
  // with matching types. A field added to one method alone would shift the reads that follow it.
  void writeExternal(DataOutput& out) const override {
    out.writeObject(awards);
    out.writeBoolean(music);
    out.writeBoolean(complete);
    out.writeUnsignedInt(cache);
    out.writeInt(offset);
    out.writeDouble(ratio);
    out.writeUTF(label);
    out.writeObject(levels);
  }
  void readExternal(DataInput& in) override {
    awards = in.readObject();
    music = in.readBoolean();
    complete = in.readBoolean();
    cache = in.readUnsignedInt();
    offset = in.readInt();
    ratio = in.readDouble();
    label = in.readUTF();
    levels = in.readObject();
  }
};

// Plays a class that the running program does not know: its alias is not registered, so a load
// yields an UndecodedObject and readExternal has nothing to do. The number it writes gives the
// byte-for-byte comparison a payload to preserve.
class Unregistered : public Externalizable {
 public:
  std::string classAlias() const override { return "test.NeverRegistered"; }
  void writeExternal(DataOutput& out) const override { out.writeUnsignedInt(7); }
  void readExternal(DataInput&) override {}
};

// Binary mode keeps the bytes unchanged. A file that cannot be opened reads as an empty string,
// just like an empty file.
std::string readFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the whole content. The temporary stream closes with the statement, so the bytes can be
// read back at once.
void writeFile(const std::filesystem::path& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary) << bytes;
}

// Gives a test a data folder and a record of the trace lines. dir_ is built before SetUp runs and
// destroyed after TearDown, so the stores are closed while their folder is still there.
class StoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    registerClassAlias(Progress::kAlias, [] { return std::make_shared<Progress>(); });
    prevSink_ = setTraceSink([this](std::string_view l) { traces_.emplace_back(l); });
  }
  void TearDown() override {
    SharedObject::closeAllForTests();
    // Disarms a write failure that a test left set when an ASSERT ended it early; it would
    // otherwise carry over into the next test.
    AtomicFile::failAfterBytesForTests(std::nullopt);
    // The current sink points into this fixture and must not outlive it.
    setTraceSink(prevSink_);
  }
  // Searches inside the lines, so a test depends on a key phrase and not on the full wording.
  bool traced(const std::string& part) const {
    for (const auto& t : traces_)
      if (t.find(part) != std::string::npos) return true;
    return false;
  }
  // A store file holding one good value, then the store closed.
  std::string writeGoodStore(const std::string& name) {
    SharedObject* so = SharedObject::getLocal(name);
    so->data()["answer"] = 42;
    EXPECT_EQ(so->flush(), SharedObject::FlushStatus::Flushed);
    // After the close, the next getLocal has to load the file. The returned bytes are the
    // reference for later comparisons.
    SharedObject::closeAllForTests();
    return readFile(SharedObject::fileOf(name));
  }

  TempDataDir dir_;
  std::vector<std::string> traces_;
  std::function<void(std::string_view)> prevSink_;
};

}  // namespace

TEST(ByteArray, BigEndianLayoutAndReadErrors) {
  ByteArray b;
  b.writeBoolean(true);
  b.writeBoolean(false);
  b.writeUnsignedInt(0x01020304u);
  b.writeInt(-2);
  b.writeUTF("ok");
  // Two booleans, two 4-byte integers, a 4-byte length and two letters make 1 + 1 + 4 + 4 + 4 + 2
  // = 16 bytes. The size is passed because the literal contains zero bytes, which would end a
  // plain C string.
  EXPECT_EQ(b.bytes(), std::string("\x01\x00\x01\x02\x03\x04\xff\xff\xff\xfe\x00\x00\x00\x02ok", 16));
  // Reading begins at the first byte although the array has just been written, so writing does not
  // move the read position.
  EXPECT_TRUE(b.readBoolean());
  EXPECT_FALSE(b.readBoolean());
  EXPECT_EQ(b.readUnsignedInt(), 0x01020304u);
  EXPECT_EQ(b.readInt(), -2);
  EXPECT_EQ(b.readUTF(), "ok");
  // Nothing is left, and a read past the end throws instead of returning a default.
  EXPECT_THROW(b.readBoolean(), Error);

  ByteArray d;
  d.writeDouble(1.5);
  EXPECT_EQ(d.bytes(), std::string("\x3f\xf8\x00\x00\x00\x00\x00\x00", 8));

  // A count that promises more elements than there are bytes fails before allocating.
  ByteArray huge(std::string("\x05\xff\xff\xff\xff", 5));
  EXPECT_THROW(huge.readObject(), Error);
  ByteArray unknownTag(std::string("\x63", 1));
  EXPECT_THROW(unknownTag.readObject(), Error);
}

TEST_F(StoreTest, EveryValueKindAndAnObjectSurviveARestart) {
  auto score = std::make_shared<Progress>();
  score->awards = Record{{"gold", Value(true)}};
  score->music = false;
  score->complete = true;
  // Above 2147483647, so a detour through a signed 32-bit integer would be noticed.
  score->cache = 4000000000u;
  score->offset = -12;
  score->ratio = 0.25;
  // Ten letters but 20 bytes in UTF-8, so a length counted in letters would cut the text.
  score->label = "Сохранение";
  score->levels = Array{Value(Record{{"solved", Value(true)}, {"stars", Value(3)}}), Value()};

  SharedObject* so = SharedObject::getLocal("slot");
  EXPECT_EQ(so->name(), "slot");
  EXPECT_EQ(so, SharedObject::getLocal("slot"));  // one object per name for the run
  so->data()["null"] = nullptr;
  so->data()["yes"] = true;
  so->data()["no"] = false;
  so->data()["number"] = -1234.5;
  so->data()["string"] = "text with \"quotes\"";
  so->data()["empty"] = "";
  so->data()["array"] = Array{Value(1), Value("two"), Value(Array{}), Value(Record{})};
  so->data()["record"] = Record{{"nested", Value(Record{{"deep", Value(7)}})}};
  so->data()["score"] = Value(std::static_pointer_cast<Externalizable>(score));
  ASSERT_EQ(so->flush(1024), SharedObject::FlushStatus::Flushed);
  // Saved before the close, to compare with what the reopened store holds.
  Value written = so->data();

  SharedObject::closeAllForTests();
  SharedObject* again = SharedObject::getLocal("slot");
  ASSERT_NE(again->data().get("score"), nullptr);
  auto back = std::dynamic_pointer_cast<Progress>(again->data().get("score")->object());
  ASSERT_TRUE(back);
  EXPECT_EQ(back->awards, score->awards);
  EXPECT_FALSE(back->music);
  EXPECT_TRUE(back->complete);
  EXPECT_EQ(back->cache, 4000000000u);
  EXPECT_EQ(back->offset, -12);
  EXPECT_EQ(back->ratio, 0.25);
  EXPECT_EQ(back->label, "Сохранение");
  EXPECT_EQ(back->levels, score->levels);
  // The score is missing from this list because its fields were compared one by one above.
  for (const char* key : {"null", "yes", "no", "number", "string", "empty", "array", "record"}) {
    ASSERT_NE(again->data().get(key), nullptr) << key;
    EXPECT_EQ(*again->data().get(key), *written.get(key)) << key;
  }
  // Saving and loading without trouble leaves no trace lines.
  EXPECT_TRUE(traces_.empty());
}

TEST_F(StoreTest, AnObjectOfAnUnknownClassIsKeptAsItsBytesAndWrittenBackUnchanged) {
  SharedObject* so = SharedObject::getLocal("aliases");
  so->data()["a"] = Value(std::static_pointer_cast<Externalizable>(std::make_shared<Unregistered>()));
  so->data()["b"] = "kept";
  ASSERT_EQ(so->flush(), SharedObject::FlushStatus::Flushed);
  SharedObject::closeAllForTests();
  const auto file = SharedObject::fileOf("aliases");
  const std::string stored = readFile(file);

  SharedObject* again = SharedObject::getLocal("aliases");
  ASSERT_NE(again->data().get("a"), nullptr);
  auto undecoded = std::dynamic_pointer_cast<UndecodedObject>(again->data().get("a")->object());
  ASSERT_TRUE(undecoded);
  // The alias is stored with the object, so it is known even though the class is not.
  EXPECT_EQ(undecoded->classAlias(), "test.NeverRegistered");
  EXPECT_EQ(again->data().get("b")->asString(), "kept");
  EXPECT_TRUE(traced("test.NeverRegistered"));
  ASSERT_EQ(again->flush(), SharedObject::FlushStatus::Flushed);
  EXPECT_EQ(readFile(file), stored);  // byte for byte
  EXPECT_FALSE(std::filesystem::exists(file.string() + ".bad"));

  // Data that drops the object keeps the file that holds it aside before writing.
  again->data()["a"] = 1;
  ASSERT_EQ(again->flush(), SharedObject::FlushStatus::Flushed);
  EXPECT_EQ(readFile(file.string() + ".bad"), stored);
  EXPECT_TRUE(traced("aliases.rqs.bad"));
  traces_.clear();
  again->data()["b"] = "changed";  // nothing undecoded is left to protect
  ASSERT_EQ(again->flush(), SharedObject::FlushStatus::Flushed);
  // The name .bad is already taken, so another copy would have appeared as .bad.1.
  EXPECT_FALSE(std::filesystem::exists(file.string() + ".bad.1"));

  // So does clear().
  SharedObject::closeAllForTests();
  // The store was closed first because an open one would be handed back from memory, without
  // reading these bytes.
  writeFile(file, stored);
  SharedObject::getLocal("aliases")->clear();
  EXPECT_FALSE(std::filesystem::exists(file));
  EXPECT_EQ(readFile(file.string() + ".bad.1"), stored);
}

TEST_F(StoreTest, ASecondUnreadableFileNeverReplacesTheFirstKeptAside) {
  const auto file = SharedObject::fileOf("slot");
  for (const char* bytes : {"first broken file", "second broken file", "third"}) {
    writeFile(file, bytes);
    // The call itself moves the broken file aside, so the returned store is not needed.
    SharedObject::getLocal("slot");
    SharedObject::closeAllForTests();
  }
  EXPECT_EQ(readFile(file.string() + ".bad"), "first broken file");
  EXPECT_EQ(readFile(file.string() + ".bad.1"), "second broken file");
  EXPECT_EQ(readFile(file.string() + ".bad.2"), "third");
  EXPECT_TRUE(traced("kept aside as slot.rqs.bad.2"));
}

TEST_F(StoreTest, UnreadableFilesAreKeptAsideAndTheStoreStartsEmpty) {
  std::string good = writeGoodStore("slot");
  // The header takes 16 bytes: the 8 that wellFormed copies, a 4-byte size and a 4-byte checksum.
  // A longer file has payload, so flipping the last byte damages the payload and leaves the header
  // intact.
  ASSERT_GT(good.size(), 16u);
  std::string flipped = good;
  flipped.back() ^= 0x55;
  // A well-formed file with a valid checksum whose arrays nest 100000 deep.
  std::string deepPayload;
  // One level is an array tag and a count of 1, so an array holds the next one, and the zero byte
  // added after the loop is the innermost value, a null.
  for (int i = 0; i < 100000; ++i) deepPayload += std::string("\x05\x00\x00\x00\x01", 5);
  deepPayload += '\0';
  // A file with a valid header and checksum around the payload.
  auto wellFormed = [&good](const std::string& payload) {
    // The start of a real file is reused so that the payload is the only reason left to refuse the
    // result.
    std::string file = good.substr(0, 8);
    auto put32 = [&file](std::uint32_t v) {
      // Most significant byte first, the same order as ByteArray uses.
      for (int shift = 24; shift >= 0; shift -= 8) file.push_back(static_cast<char>(v >> shift & 0xFF));
    };
    put32(static_cast<std::uint32_t>(payload.size()));
    put32(static_cast<std::uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(payload.data()), static_cast<uInt>(payload.size()))));
    return file + payload;
  };
  std::string deep = wellFormed(deepPayload);
  // A list of more null values than a store reads (each one byte: a small file, a huge list).
  auto nulls = [](std::size_t n) {
    return std::string("\x05", 1) + char(n >> 24 & 0xFF) + char(n >> 16 & 0xFF) + char(n >> 8 & 0xFF) +
           char(n & 0xFF) + std::string(n, '\0');
  };

  // The cases break different rules: size, header, checksum, nesting, number of values and format
  // version. The last one replaces bytes 4 and 5, which lie outside the checksummed payload, so
  // the checksum still matches.
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"truncated", good.substr(0, good.size() - 3)},
      {"garbage", std::string("this is not a store at all, just text")},
      {"empty", std::string()},
      {"bit flip", flipped},
      {"nested too deep", deep},
      {"too many values", wellFormed(nulls(ByteArray::kMaxValues))},
      {"newer format", good.substr(0, 4) + std::string("\x00\x09", 2) + good.substr(6)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    traces_.clear();
    auto file = SharedObject::fileOf("slot");
    std::filesystem::path bad = file.string() + ".bad";
    // Without this the second case would be kept as .bad.1, and the check of .bad would read the
    // first case's bytes.
    std::filesystem::remove(bad);
    writeFile(file, c.bytes);

    SharedObject* so = SharedObject::getLocal("slot");
    ASSERT_TRUE(so->data().isRecord());
    EXPECT_TRUE(so->data().record()->empty());
    // The unreadable file is moved rather than copied, which leaves its old name free for the next
    // flush.
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_EQ(readFile(bad), c.bytes);  // kept byte for byte
    EXPECT_TRUE(traced("slot.rqs.bad"));
    // The next flush writes a fresh file and leaves the kept one alone.
    so->data()["fresh"] = 1;
    EXPECT_EQ(so->flush(), SharedObject::FlushStatus::Flushed);
    EXPECT_EQ(readFile(bad), c.bytes);
    // Lets the next case's bytes be read from disk instead of returning the open store.
    SharedObject::closeAllForTests();
  }

  // A second unreadable file is kept beside the first, never over it.
  auto file = SharedObject::fileOf("slot");
  for (const char* kept : {".bad", ".bad.1", ".bad.2"}) std::filesystem::remove(file.string() + kept);
  writeFile(file, "first broken");
  SharedObject::getLocal("slot");
  SharedObject::closeAllForTests();
  writeFile(file, "second broken");
  traces_.clear();
  SharedObject::getLocal("slot");
  EXPECT_EQ(readFile(file.string() + ".bad"), "first broken");
  EXPECT_EQ(readFile(file.string() + ".bad.1"), "second broken");
  EXPECT_TRUE(traced("slot.rqs.bad.1"));
}

TEST_F(StoreTest, DeeplyNestedStoredDataIsRefusedWithoutCrashing) {
  SharedObject* so = SharedObject::getLocal("deep");
  Value v = 1;
  // A pass wraps the value so far in one more array, ending with 5 more arrays than kMaxDepth.
  for (int i = 0; i < ByteArray::kMaxDepth + 5; ++i) v = Value(Array{v});
  so->data()["v"] = v;
  EXPECT_EQ(so->flush(), SharedObject::FlushStatus::Failed);  // refused on write
  EXPECT_TRUE(traced("nested too deeply"));
  // The refused flush leaves no file behind, not even a partial one.
  EXPECT_FALSE(std::filesystem::exists(SharedObject::fileOf("deep")));
}

TEST_F(StoreTest, DataOfMoreValuesThanAStoreReadsIsRefusedOnWrite) {
  std::string good = writeGoodStore("slot");
  SharedObject* so = SharedObject::getLocal("slot");
  // Parentheses make an array of that many default values, while braces would make one with a
  // single element.
  so->data()["many"] = Array(ByteArray::kMaxValues);
  EXPECT_EQ(so->flush(), SharedObject::FlushStatus::Failed);
  EXPECT_TRUE(traced("more than"));
  EXPECT_EQ(readFile(SharedObject::fileOf("slot")), good);
  // The margin of 10 leaves room for other values in the record, such as the answer loaded from
  // the good store.
  so->data()["many"] = Array(ByteArray::kMaxValues - 10);  // what fits is written and read back
  EXPECT_EQ(so->flush(), SharedObject::FlushStatus::Flushed);
  SharedObject::closeAllForTests();
  EXPECT_EQ(SharedObject::getLocal("slot")->data()["many"].array()->size(), ByteArray::kMaxValues - 10);
}

TEST_F(StoreTest, InterruptedWritesLeaveTheOldFileIntact) {
  std::string good = writeGoodStore("slot");
  auto file = SharedObject::fileOf("slot");

  // A temp file left by a crash during an earlier write is ignored and cleaned up.
  writeFile(AtomicFile::tempPathOf(file), "half a write");
  SharedObject* so = SharedObject::getLocal("slot");
  // The 42 comes from the real file; the leftover temp file is removed without being used.
  EXPECT_EQ(so->data()["answer"].asNumber(), 42.0);
  EXPECT_FALSE(std::filesystem::exists(AtomicFile::tempPathOf(file)));

  // A write that fails midway (a full disk) keeps the old content and reports the failure.
  so->data()["answer"] = 43;
  // Makes the new content far longer than the 10 bytes allowed below, so the write breaks off
  // partway.
  so->data()["more"] = std::string(4096, 'x');
  AtomicFile::failAfterBytesForTests(10);
  EXPECT_EQ(so->flush(), SharedObject::FlushStatus::Failed);
  AtomicFile::failAfterBytesForTests(std::nullopt);
  EXPECT_EQ(readFile(file), good);
  EXPECT_FALSE(std::filesystem::exists(AtomicFile::tempPathOf(file)));
  EXPECT_TRUE(traced("flush failed"));

  // The data in memory was changed to 43, so the store is reopened to see what the disk holds.
  SharedObject::closeAllForTests();
  EXPECT_EQ(SharedObject::getLocal("slot")->data()["answer"].asNumber(), 42.0);
}

TEST_F(StoreTest, NamesStayInsideTheDataFolderAndClearDeletes) {
  // Relative, absolute, mixed-separator, parent and empty names all have to give a file directly
  // in the data folder.
  for (const char* name : {"../escape", "/etc/passwd", "a/b\\c", "..", ""}) {
    SharedObject* so = SharedObject::getLocal(name);
    so->data()["k"] = 1;
    ASSERT_EQ(so->flush(), SharedObject::FlushStatus::Flushed) << name;
    auto file = SharedObject::fileOf(name);
    EXPECT_EQ(file.parent_path(), dir_.path()) << name;
    EXPECT_TRUE(std::filesystem::exists(file)) << name;
  }
  // The two dots and the slash each become an underscore, which makes the three before the word.
  EXPECT_EQ(SharedObject::fileOf("../escape").filename(), "___escape.rqs");
  // This is where the name would lead if it were joined to the folder as a path.
  EXPECT_FALSE(std::filesystem::exists(dir_.path().parent_path() / "escape.rqs"));

  SharedObject* so = SharedObject::getLocal("gameProject");
  so->data()["timeShow"] = 5;
  so->flush();
  so->clear();
  EXPECT_TRUE(so->data().record()->empty());
  EXPECT_FALSE(std::filesystem::exists(SharedObject::fileOf("gameProject")));
  // Reopening shows that clear() removed the stored data and not just the values in memory.
  SharedObject::closeAllForTests();
  EXPECT_TRUE(SharedObject::getLocal("gameProject")->data().record()->empty());
}
