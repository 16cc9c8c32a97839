#pragma once
#include "script/branding/ISendra.h"

namespace app {

// The operations SDK (olvana::Sendra) behind the game's sponsor facade: each operation forwards
// to the SDK's static one. The program makes one and connects it before the game starts.
class OlvanaSendra : public script::ISendra {
 public:
  void init(const std::string& pDomain, const std::string& pGameVersion, const runtime::Record& pDefaultConfig,
            const runtime::Record& pGameState, InitCallback callback) override;
  void levelStarted(std::int32_t levelNumber, const std::optional<runtime::Record>& extraParams) override;
  void levelEnded(std::int32_t levelNumber, bool won, const std::optional<runtime::Record>& extraParams) override;
  void setLastLevelNumber(std::int32_t pLastLevelNumber) override;
};

}  // namespace app
