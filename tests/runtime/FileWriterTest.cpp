// The file writer: stores written off the frame stay atomic (a kill at any moment leaves each one
// loadable, old or new), lose nothing at a normal stop, keep the order of what was asked, and
// report a failure from the frame loop.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "TempDataDir.h"
#include "runtime/AtomicFile.h"
#include "runtime/FileWriter.h"
#include "runtime/FramePollers.h"
#include "runtime/Log.h"
#include "runtime/SharedObject.h"

using namespace runtime;

namespace {

const char* const kStores[] = {"slot", "soundMgr", "sendraEvents"};

// The content generation `g` gives a store: its number and a body whose size and bytes follow it,
// so a file mixing two generations cannot pass for either.
std::string bodyOf(int g) { return std::string(200 + (g * 7919) % 30000, static_cast<char>('a' + g % 26)); }

void writeGeneration(int g) {
  for (const char* name : kStores) {
    SharedObject* so = SharedObject::getLocal(name);
    so->data()["generation"] = g;
    so->data()["body"] = bodyOf(g);
    so->flush();
  }
}

class FileWriterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = setTraceSink([this](std::string_view l) { traces_.emplace_back(l); });
  }
  void TearDown() override {
    FileWriter::stop();
    SharedObject::closeAllForTests();
    setTraceSink(previous_);
  }
  bool traced(const std::string& part) const {
    for (const auto& t : traces_)
      if (t.find(part) != std::string::npos) return true;
    return false;
  }

  TempDataDir dir_;
  std::vector<std::string> traces_;
  std::function<void(std::string_view)> previous_;
};

}  // namespace

TEST_F(FileWriterTest, AKillAtAnyMomentLeavesEveryStoreLoadableOldOrNew) {
  writeGeneration(1);
  SharedObject::closeAllForTests();
  int generation = 1;
  for (int round = 0; round < 12; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      setTraceSink([](std::string_view) {});
      FileWriter::startBackground();
      for (int g = generation + 1;; ++g) writeGeneration(g);  // killed in there
    }
    // Kill points spread over writes in every state: queued, mid-write, synced, renamed.
    std::this_thread::sleep_for(std::chrono::microseconds(500 + (round * 3677) % 9000));
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    traces_.clear();
    for (const char* name : kStores) {
      SCOPED_TRACE(name);
      SharedObject* so = SharedObject::getLocal(name);
      const Value& g = so->data()["generation"];
      ASSERT_TRUE(g.isNumber()) << "the store lost its content";
      int got = static_cast<int>(g.asNumber());
      EXPECT_GE(got, 1);
      EXPECT_EQ(so->data()["body"].asString(), bodyOf(got));
      generation = std::max(generation, got);
    }
    EXPECT_FALSE(traced("unreadable")) << "a store file was cut in the middle";
    SharedObject::closeAllForTests();
  }
}

TEST_F(FileWriterTest, AStopPutsEverythingAskedOnDiskInOrder) {
  FileWriter::startBackground();
  for (int g = 1; g <= 20; ++g) {
    writeGeneration(g);
    EXPECT_EQ(SharedObject::getLocal("slot")->flush(), SharedObject::FlushStatus::Pending);
  }
  SharedObject::getLocal("soundMgr")->clear();  // after its writes: the file goes
  SharedObject* slot = SharedObject::getLocal("slot");
  slot->clear();
  slot->data()["generation"] = 99;  // and a write after a clear brings it back
  slot->flush();
  FileWriter::stop();
  EXPECT_FALSE(std::filesystem::exists(SharedObject::fileOf("soundMgr")));
  SharedObject::closeAllForTests();
  EXPECT_EQ(SharedObject::getLocal("slot")->data()["generation"].asNumber(), 99.0);
  EXPECT_EQ(SharedObject::getLocal("sendraEvents")->data()["generation"].asNumber(), 20.0);
  EXPECT_EQ(SharedObject::getLocal("sendraEvents")->data()["body"].asString(), bodyOf(20));
  EXPECT_FALSE(std::filesystem::exists(AtomicFile::tempPathOf(SharedObject::fileOf("slot"))));
}

TEST_F(FileWriterTest, AQueuedWriteThatFailsIsReportedFromTheFrameLoopAndKeepsTheOldFile) {
  writeGeneration(1);
  std::string before = SharedObject::getLocal("slot")->data()["body"].asString();
  FileWriter::startBackground();
  AtomicFile::failAfterBytesForTests(10);
  SharedObject* slot = SharedObject::getLocal("slot");
  slot->data()["generation"] = 2;
  EXPECT_EQ(slot->flush(), SharedObject::FlushStatus::Pending);
  FileWriter::settle(SharedObject::fileOf("slot"));
  EXPECT_FALSE(traced("flush failed")) << "traced on the main thread only";
  FramePollers::runAll();
  EXPECT_TRUE(traced("SharedObject \"slot\": flush failed"));
  AtomicFile::failAfterBytesForTests(std::nullopt);
  SharedObject::closeAllForTests();
  EXPECT_EQ(SharedObject::getLocal("slot")->data()["generation"].asNumber(), 1.0);
  EXPECT_EQ(SharedObject::getLocal("slot")->data()["body"].asString(), before);
}
