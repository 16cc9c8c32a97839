#pragma once
#include <string>

#include "runtime/extensions/NativeExtension.h"

namespace runtime {

// The interstitial ads of the operations SDK's optional ad service.
class InterstitialService : public NativeExtension {
 public:
  static constexpr const char* kClassName = "runtime.extensions.InterstitialService";

  // appId and signature may be empty when the configuration had none.
  virtual void startSession(const std::string& appId, const std::string& signature) = 0;
  virtual void showInterstitial() = 0;
};

}  // namespace runtime
