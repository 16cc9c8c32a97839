/*
 * Checks the exact text that SendraLogger writes: the time prefix, the level filter, the frame
 * round errors and the replacement of control characters. The fixture sets the zone to UTC and the
 * clock to one instant, then takes over the trace sink so that written lines land in lines_.
 * Clock, sink and log level are shared by the whole process, so TearDown sets them again after
 * each test.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "com/olvana/SendraClock.h"
#include "com/olvana/SendraLogger.h"
#include "runtime/Log.h"

using olvana::SendraLogger;

namespace {

class SendraLoggerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    olvana::SendraClock::setForTests([] { return std::int64_t{1767582245000}; });  // 5 Jan 2026 03:04:05 UTC
    prev_ = runtime::setTraceSink([this](std::string_view l) { lines_.emplace_back(l); });
  }
  void TearDown() override {
    // The sink captures this, so it has to be replaced before the fixture is destroyed.
    runtime::setTraceSink(prev_);
    olvana::SendraClock::setForTests({});
    SendraLogger::logLevel = SendraLogger::DEBUG;
  }
  std::vector<std::string> lines_;
  std::function<void(std::string_view)> prev_;
};

TEST_F(SendraLoggerTest, LinesCarryTheLocalDateAndTimeWithoutLeadingZeros) {
  SendraLogger::log(1, "hello");
  ASSERT_EQ(lines_.size(), 1u);
  EXPECT_EQ(lines_[0], "5.1.2026 3:4:5 - Olvana Tools Log: hello");

  lines_.clear();
  olvana::SendraClock::setForTests([] { return std::int64_t{1798761599000}; });  // 31 Dec 2026 23:59:59 UTC
  SendraLogger::debug("Executing", 3, "deferred", 2.5, true);
  EXPECT_EQ(lines_, std::vector<std::string>{"31.12.2026 23:59:59 - Olvana Tools Log: Executing 3 deferred 2.5 true"});
}

TEST_F(SendraLoggerTest, EachLevelIsWrittenUpToTheLogLevelAndErrorsAreFramed) {
  const std::string dashes(60, '-');
  struct Case {
    int logLevel;
    std::vector<std::string> expected;
  };
  const std::string prefix = "5.1.2026 3:4:5 - Olvana Tools Log: ";
  // At level 1 the verbose call adds nothing, debug adds one line and error adds three.
  Case cases[] = {
      {2, {prefix + "v 1", prefix + "d 2", dashes, prefix + "ERROR - e 3", dashes}},
      {1, {prefix + "d 2", dashes, prefix + "ERROR - e 3", dashes}},
      {0, {dashes, prefix + "ERROR - e 3", dashes}},
      {-1, {dashes, dashes}},  // the frame is written whatever the level
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.logLevel);
    lines_.clear();
    SendraLogger::logLevel = c.logLevel;
    SendraLogger::verbose("v", 1);
    SendraLogger::debug("d", 2);
    SendraLogger::error("e", 3);
    EXPECT_EQ(lines_, c.expected);
  }
}

TEST_F(SendraLoggerTest, ControlCharactersCannotForgeLines) {
  // Each control character becomes one space: the carriage return and the escape leave two before
  // "[2J", whose printable characters stay.
  SendraLogger::debug("Error caught bad\nreply\r\x1b[2J");
  ASSERT_EQ(lines_.size(), 1u);
  EXPECT_EQ(lines_[0], "5.1.2026 3:4:5 - Olvana Tools Log: Error caught bad reply  [2J");
}

TEST(SendraLoggerText, NumbersReadAsShortDecimals) {
  EXPECT_EQ(SendraLogger::text(1.23), "1.23");
  EXPECT_EQ(SendraLogger::text(2.0), "2");
  // This value needs 17 digits to read back as the same double.
  EXPECT_EQ(SendraLogger::text(100.0 / 3), "33.333333333333336");
  EXPECT_EQ(SendraLogger::text(-0.5), "-0.5");
}

}  // namespace
