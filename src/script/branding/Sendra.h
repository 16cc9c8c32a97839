#pragma once
// STAND-IN for the operations SDK's facade `Sendra` (com/olvana), until the SDK lands: the same
// four static operations with the same arguments, which only record each call so that tests can
// read them. Nothing is sent, stored or timed, and the completion callback is never called.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "runtime/Value.h"

namespace script {

class Sendra {
 public:
  using Callback = std::function<void(bool)>;

  // One recorded call: the operation's name and its arguments in order (a missing extra record
  // is a null value).
  struct Call {
    std::string operation;
    runtime::Array arguments;
  };

  static void init(const std::string& pDomain, const std::string& pGameVersion, const runtime::Record& pDefaultConfig,
                   const runtime::Record& pGameState, Callback callback);
  static void levelStarted(std::int32_t levelNumber, const std::optional<runtime::Record>& extraParams = std::nullopt);
  static void levelEnded(std::int32_t levelNumber, bool won,
                         const std::optional<runtime::Record>& extraParams = std::nullopt);
  static void setLastLevelNumber(std::int32_t pLastLevelNumber);

  // The calls since the start or the last clearCalls(), oldest first.
  static const std::vector<Call>& calls();
  static void clearCalls();
};

}  // namespace script
