// STAND-IN: see Sendra.h.
#include "script/branding/Sendra.h"

namespace script {
namespace {

std::vector<Sendra::Call>& recorded() {
  static std::vector<Sendra::Call> calls;
  return calls;
}

runtime::Value extra(const std::optional<runtime::Record>& params) {
  return params ? runtime::Value(*params) : runtime::Value();
}

}  // namespace

void Sendra::init(const std::string& pDomain, const std::string& pGameVersion, const runtime::Record& pDefaultConfig,
                  const runtime::Record& pGameState, Callback) {
  recorded().push_back({"init", {pDomain, pGameVersion, pDefaultConfig, pGameState}});
}

void Sendra::levelStarted(std::int32_t levelNumber, const std::optional<runtime::Record>& extraParams) {
  recorded().push_back({"levelStarted", {levelNumber, extra(extraParams)}});
}

void Sendra::levelEnded(std::int32_t levelNumber, bool won, const std::optional<runtime::Record>& extraParams) {
  recorded().push_back({"levelEnded", {levelNumber, won, extra(extraParams)}});
}

void Sendra::setLastLevelNumber(std::int32_t pLastLevelNumber) {
  recorded().push_back({"setLastLevelNumber", {pLastLevelNumber}});
}

const std::vector<Sendra::Call>& Sendra::calls() { return recorded(); }

void Sendra::clearCalls() { recorded().clear(); }

}  // namespace script
