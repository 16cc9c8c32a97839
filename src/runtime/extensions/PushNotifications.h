#pragma once
#include <string>

#include "runtime/extensions/NativeExtension.h"

namespace runtime {

// Push and local notifications. Notices: "pushToken" (data: the token), "pushRefused" (code and
// message of the refusal) and "pushReceived" (data: JSON text of the notification's parameters).
class PushNotifications : public NativeExtension {
 public:
  static constexpr const char* kClassName = "runtime.extensions.PushNotifications";
  static constexpr const char* TOKEN = "pushToken";
  static constexpr const char* REFUSED = "pushRefused";
  static constexpr const char* RECEIVED = "pushReceived";

  virtual void registerForPush() = 0;
  // Schedules a local notification in `seconds` with a JSON text payload.
  virtual void scheduleLocalNotification(int seconds, const std::string& payloadJson) = 0;
  virtual void clearLocalNotifications() = 0;
};

}  // namespace runtime
