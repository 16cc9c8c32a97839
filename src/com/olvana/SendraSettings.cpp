/*
 * Holds the SDK's shared settings and decides which server address the environment may put in
 * them. The first call of current() builds the object through fromEnvironment(), so a later change
 * of the variable has no effect on it. The address passes checkedBaseUrl() before it replaces the
 * default.
 */
#include "com/olvana/SendraSettings.h"

#include <cstdlib>

#include "com/olvana/SendraLogger.h"
#include "runtime/UrlLoader.h"

namespace olvana {

SendraSettings& SendraSettings::current() {
  static auto* s = new SendraSettings(fromEnvironment());
  return *s;
}

SendraSettings SendraSettings::fromEnvironment() {
  SendraSettings s;
  const char* env = std::getenv("ROLLQUEST_SDK_URL");
  if (env && *env) {
    if (auto url = checkedBaseUrl(env)) {
      s.baseUrl = *url;
    } else {
      // A refused address must not fall back to the default server, so the URL is emptied.
      s.baseUrl.clear();
      SendraLogger::error(
          "ROLLQUEST_SDK_URL is refused (not an https address, or plain http off loopback): this run reports to no "
          "server and keeps its events for a later one");
    }
  }
  return s;
}

std::optional<std::string> SendraSettings::checkedBaseUrl(const std::string& url) {
  for (unsigned char c : url)
    if (c <= ' ' || c >= 0x7F || c == '?' || c == '#' || c == '\\') return std::nullopt;
  std::string lower;
  for (char c : url) lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  bool https = lower.rfind("https://", 0) == 0;
  bool http = lower.rfind("http://", 0) == 0;
  if (!https && !http) return std::nullopt;
  std::string rest = url.substr(https ? 8 : 7);
  std::string authority = rest.substr(0, rest.find('/'));
  if (authority.empty() || authority.find('@') != std::string::npos) return std::nullopt;
  if (http && !runtime::UrlLoader::isLoopbackUrl(url)) return std::nullopt;
  std::string out = url;
  if (out.back() != '/') out.push_back('/');
  return out;
}

}  // namespace olvana
