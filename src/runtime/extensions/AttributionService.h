#pragma once
#include <string>

#include "runtime/extensions/NativeExtension.h"

namespace runtime {

// An install-attribution service. Notices: "conversionData" (data: JSON text of the conversion
// data) and "conversionFailed" (message).
class AttributionService : public NativeExtension {
 public:
  static constexpr const char* kClassName = "runtime.extensions.AttributionService";
  static constexpr const char* CONVERSION_DATA = "conversionData";
  static constexpr const char* CONVERSION_FAILED = "conversionFailed";

  // Starts tracking this install with the developer key and the app's store id (may be empty).
  virtual void startTracking(const std::string& developerKey, const std::string& appStoreId) = 0;
  virtual void requestConversionData() = 0;
  virtual void trackEvent(const std::string& name, const std::string& value) = 0;
};

}  // namespace runtime
