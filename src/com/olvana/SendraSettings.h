#pragma once
#include <optional>
#include <string>

namespace olvana {

// Settings of the operations SDK, read when a request is made. Set them before Sendra::init.
struct SendraSettings {
  static constexpr const char* kDefaultBaseUrl = "https://ops.rollquest.game/olvana/";
  static constexpr const char* kDefaultAttributionKey = "RqAttribution000000000";

  // The operations server; ends with "/". https, or plain http on a loopback address (tests).
  // Empty: no server; nothing is sent and the reports wait in the stored queue.
  std::string baseUrl = kDefaultBaseUrl;
  // The attribution service's developer key (22 letters and digits).
  std::string attributionDeveloperKey = kDefaultAttributionKey;
  // How long one request may take in all before it ends with status 0, in ms. The request
  // objects' own time-out (1000 ms) only bounds the connection.
  double requestTimeoutMs = 10000;
  // The most event records one events request carries (below 1 counts as 1).
  int maxEventsPerPost = 1000;
  // Stands in for the runtime's manufacturer text when not empty (tests of other platforms).
  std::string manufacturerForTests;

  // The settings in use: the defaults with $ROLLQUEST_SDK_URL applied, until replaced.
  static SendraSettings& current();
  // The defaults with the environment applied: $ROLLQUEST_SDK_URL, when set, replaces the base
  // URL, and one that checkedBaseUrl refuses leaves no server at all (said in the log).
  static SendraSettings fromEnvironment();
  // A base URL that may be used, with a "/" appended when missing; none for anything but an
  // https URL or a plain http URL on a loopback address (with no user information).
  static std::optional<std::string> checkedBaseUrl(const std::string& url);
};

}  // namespace olvana
