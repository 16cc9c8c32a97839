/*
 * Picks the shell's addresses for the running system and checks addresses and ids before they are
 * used. `defaults` starts from the built-in values and lets an environment variable replace both
 * configuration addresses if usableUrl accepts it. `storePage` puts the id and the store address
 * through the same checks before joining them.
 */
#include "Harlo/ShellSettings.h"

#include <cctype>
#include <cstdlib>

#include "Harlo/os.h"
#include "runtime/Clock.h"
#include "runtime/Log.h"
#include "runtime/UrlEncoding.h"
#include "runtime/UrlLoader.h"

namespace harlo {
namespace {

// Only the characters of `s` are lowered, so `prefix` must be given in lower case.
bool startsWithNoCase(const std::string& s, const char* prefix) {
  for (std::size_t i = 0; prefix[i]; ++i)
    if (i >= s.size() || std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
  return true;
}

}  // namespace

ShellSettings ShellSettings::defaults() {
  ShellSettings s;
  if (os::isAndroid()) s.otherConfigUrl = kAndroidConfigUrl;
  const char* env = std::getenv("ROLLQUEST_SHELL_CONFIG_URL");
  if (env && *env) {
    if (usableUrl(env)) {
      s.iosConfigUrl = s.otherConfigUrl = env;
    } else {
      runtime::trace("Harlo: ROLLQUEST_SHELL_CONFIG_URL is not an https address (plain http only on loopback); ignored");
    }
  }
  return s;
}

const std::string& ShellSettings::configUrl() const { return os::isIos() ? iosConfigUrl : otherConfigUrl; }

bool ShellSettings::usableUrl(const std::string& url) {
  for (unsigned char c : url)
    if (c <= ' ' || c >= 0x7F || c == '\\') return false;
  bool https = startsWithNoCase(url, "https://");
  bool http = startsWithNoCase(url, "http://");
  if (!https && !http) return false;
  std::string rest = url.substr(https ? 8 : 7);
  // The authority ends at the first slash, question mark or hash: "host:8080/a?b" leaves
  // "host:8080". It must not be empty, and an "@" would mean user information.
  std::string authority = rest.substr(0, rest.find_first_of("/?#"));
  if (authority.empty() || authority.find('@') != std::string::npos) return false;
  return https || runtime::UrlLoader::isLoopbackUrl(url);
}

bool ShellSettings::validId(const std::string& id) {
  if (id.empty() || id.size() > 150) return false;
  for (unsigned char c : id)
    if (!std::isalnum(c) && c != '.' && c != '_' && c != '-') return false;
  return true;
}

std::optional<std::string> ShellSettings::storePage(const std::string& bundleId) const {
  if (!validId(bundleId)) {
    runtime::trace("Harlo: the store id is not a valid bundle id; no page is opened");
    return std::nullopt;
  }
  // usableUrl alone would also pass plain http on loopback, so https is demanded separately. A
  // query or fragment is refused because the product path is appended at the end and would become
  // part of it.
  if (!startsWithNoCase(storeUrl, "https://") || !usableUrl(storeUrl) ||
      storeUrl.find_first_of("?#") != std::string::npos) {
    runtime::trace("Harlo: the store address is not a plain https address; no page is opened");
    return std::nullopt;
  }
  // kStorePath begins with a slash, so trailing ones are dropped to avoid a double slash.
  std::string base = storeUrl;
  while (!base.empty() && base.back() == '/') base.pop_back();
  return base + kStorePath + runtime::UrlEncoding::percentEncode(bundleId);
}

std::int64_t ShellSettings::now() const { return clock ? clock() : runtime::Clock::unixMillis(); }

}  // namespace harlo
