#pragma once
// STAND-IN for the operations SDK's facade olvana::Sendra (com/olvana/Sendra.h): the four
// operations the game calls, with the SDK's own signatures, which only record each call so that
// tests can read them. Nothing is sent, stored or timed, and the completion callback is never
// called. The game layer may not include the SDK yet (tools/check_layers.py); swapping in the
// SDK is replacing this header's include and the `Sendra::` qualifier in Dovra.cpp.
#include <functional>
#include <string>
#include <vector>

#include "runtime/Value.h"

namespace script {

class Sendra {
 public:
  using InitCallback = std::function<void(bool)>;

  // One recorded call: the operation's name and its arguments in order (no extra record: null).
  struct Call {
    std::string operation;
    runtime::Array arguments;
  };

  static void init(const std::string& pDomain, const std::string& pGameVersion, const runtime::Value& pDefaultConfig,
                   runtime::Value pGameState, InitCallback callback);
  static void levelStarted(int levelNumber, const runtime::Value& extraParams = {});
  static void levelEnded(int levelNumber, bool won, const runtime::Value& extraParams = {});
  static void setLastLevelNumber(int pLastLevelNumber);

  // The calls since the start or the last clearCalls(), oldest first.
  static const std::vector<Call>& calls();
  static void clearCalls();
};

}  // namespace script
