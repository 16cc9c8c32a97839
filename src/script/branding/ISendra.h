#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "runtime/Value.h"

namespace script {

// What the sponsor facade needs of the operations SDK: its four operations, with the SDK's own
// arguments. The game may not link the SDK (both sit on the runtime layer only), so the program
// connects the SDK behind this interface at start-up (Dovra::connect) and tests connect a fake.
// Main thread.
class ISendra {
 public:
  using InitCallback = std::function<void(bool)>;

  virtual ~ISendra() = default;
  virtual void init(const std::string& pDomain, const std::string& pGameVersion, const runtime::Record& pDefaultConfig,
                    const runtime::Record& pGameState, InitCallback callback) = 0;
  // An absent extra record sends none.
  virtual void levelStarted(std::int32_t levelNumber, const std::optional<runtime::Record>& extraParams) = 0;
  virtual void levelEnded(std::int32_t levelNumber, bool won, const std::optional<runtime::Record>& extraParams) = 0;
  virtual void setLastLevelNumber(std::int32_t pLastLevelNumber) = 0;
};

}  // namespace script
