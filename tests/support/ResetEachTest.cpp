// Linked into every test binary that uses the runtime: each test starts from the process-wide
// state of a new process, whatever the tests before it did in the same process.
#include <gtest/gtest.h>

#include "runtime/ProcessState.h"

namespace {

class ResetEachTest : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override { runtime::ProcessState::resetAll(); }
};

[[maybe_unused]] const bool installed = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new ResetEachTest());  // gtest owns it
  return true;
}();

}  // namespace
