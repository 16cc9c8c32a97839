/*
 * Passes the game's sponsor calls on to the SDK's static functions, wrapping the game's records as
 * runtime values on the way. The class keeps no state of its own.
 */
#include "app/OlvanaSendra.h"

#include "com/olvana/Sendra.h"

namespace app {
namespace {

// Missing parameters become a default-made Value, so both level calls can pass an argument whether
// or not the game gave extras.
runtime::Value extra(const std::optional<runtime::Record>& params) {
  return params ? runtime::Value(*params) : runtime::Value();
}

}  // namespace

void OlvanaSendra::init(const std::string& pDomain, const std::string& pGameVersion,
                        const runtime::Record& pDefaultConfig, const runtime::Record& pGameState,
                        InitCallback callback) {
  // Both records are wrapped here, and the callback is moved on because this function has no
  // further use for it.
  olvana::Sendra::init(pDomain, pGameVersion, runtime::Value(pDefaultConfig), runtime::Value(pGameState),
                       std::move(callback));
}

void OlvanaSendra::levelStarted(std::int32_t levelNumber, const std::optional<runtime::Record>& extraParams) {
  olvana::Sendra::levelStarted(levelNumber, extra(extraParams));
}

void OlvanaSendra::levelEnded(std::int32_t levelNumber, bool won, const std::optional<runtime::Record>& extraParams) {
  olvana::Sendra::levelEnded(levelNumber, won, extra(extraParams));
}

void OlvanaSendra::setLastLevelNumber(std::int32_t pLastLevelNumber) {
  olvana::Sendra::setLastLevelNumber(pLastLevelNumber);
}

}  // namespace app
