#pragma once
#include <string>
#include <vector>

#include "runtime/Value.h"
#include "runtime/extensions/NativeExtension.h"

namespace runtime {

// A social network: login, install publishing, app events. Notices: "loginResult" (kind
// "success", "cancelled" or "error"; message: the error text) and "graphResponse" (kind: the
// path asked for; data: JSON text of the answer).
class SocialNetwork : public NativeExtension {
 public:
  static constexpr const char* kClassName = "runtime.extensions.SocialNetwork";
  static constexpr const char* LOGIN_RESULT = "loginResult";
  static constexpr const char* GRAPH_RESPONSE = "graphResponse";

  virtual void init(const std::string& appId) = 0;
  virtual void setAppVersion(const std::string& version) = 0;
  virtual void publishInstall(const std::string& appId) = 0;
  // Asks for the permissions, as publish permissions when `publish`, else as read permissions.
  virtual void openSession(const std::vector<std::string>& permissions, bool publish) = 0;
  virtual void requestGraph(const std::string& path, const std::string& method) = 0;
  // Closes the session and clears its token information.
  virtual void closeSession() = 0;
  virtual void logEvent(const std::string& name, double valueToSum, const Array& params) = 0;
};

}  // namespace runtime
