// STAND-IN: see Sendra.h.
#include "script/branding/Sendra.h"

namespace script {
namespace {

// Built on first use, so a call made during static initialisation also finds a ready list.
std::vector<Sendra::Call>& recorded() {
  static std::vector<Sendra::Call> calls;
  return calls;
}

}  // namespace

void Sendra::init(const std::string& pDomain, const std::string& pGameVersion, const runtime::Value& pDefaultConfig,
                  runtime::Value pGameState, InitCallback) {
  recorded().push_back({"init", {pDomain, pGameVersion, pDefaultConfig, std::move(pGameState)}});
}

// An omitted record is still stored, as a null value, so the arguments have two entries either
// way.
void Sendra::levelStarted(int levelNumber, const runtime::Value& extraParams) {
  recorded().push_back({"levelStarted", {levelNumber, extraParams}});
}

void Sendra::levelEnded(int levelNumber, bool won, const runtime::Value& extraParams) {
  recorded().push_back({"levelEnded", {levelNumber, won, extraParams}});
}

void Sendra::setLastLevelNumber(int pLastLevelNumber) {
  recorded().push_back({"setLastLevelNumber", {pLastLevelNumber}});
}

// This is the live list, not a copy: later calls appear in it, may move its elements, and
// clearCalls() empties it.
const std::vector<Sendra::Call>& Sendra::calls() { return recorded(); }

void Sendra::clearCalls() { recorded().clear(); }

}  // namespace script
