#pragma once
#include <string>

#include "runtime/extensions/NativeExtension.h"

namespace runtime {

// The operations SDK's own extension: background sender, app rater, advertising id. One shared
// instance. Notices (data text): "APP_RATER_SHOW", "APP_RATER_CLICKED" (JSON text with
// `clicked`), "GET_ADVERTISING_ID" (the id, possibly empty).
class SdkExtension : public NativeExtension {
 public:
  static constexpr const char* kClassName = "com.olvana.SendraNE.Primary";
  static constexpr const char* APP_RATER_SHOW = "APP_RATER_SHOW";
  static constexpr const char* APP_RATER_CLICKED = "APP_RATER_CLICKED";
  static constexpr const char* GET_ADVERTISING_ID = "GET_ADVERTISING_ID";

  // Sends an events envelope (JSON text) to the events URL on its own, also after the app ends.
  virtual void startEventsSenderService(const std::string& eventsUrl, const std::string& sessionId,
                                        const std::string& envelopeJson) = 0;
  virtual void launchAppRater() = 0;
  virtual void getAdvertisingId() = 0;
  virtual void setAnalyticsLogLevelVerbose() = 0;
};

}  // namespace runtime
