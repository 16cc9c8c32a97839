/*
 * Turns the server's reply into a ConfigReply in two stages: a compressed envelope is unpacked
 * first, then the fields are picked out of the resulting object. Only a body that does not lead to
 * a JSON object fails as a whole; an unusable field is left at its default and the rest is kept.
 * Ids pass through idOf(), and so through isPlainId().
 */
#include "com/olvana/ConfigReply.h"

#include <cmath>

#include "runtime/Json.h"
#include "runtime/Zlib.h"

namespace olvana {
namespace {
// A plain id from a string or a whole number; none for anything else.
std::optional<std::string> idOf(const nlohmann::json* m, bool* refused = nullptr) {
  if (!m || m->is_null()) return std::nullopt;
  std::string text;
  if (m->is_string()) {
    text = m->get<std::string>();
    // An empty text counts as not given and does not set `refused`, while a text such as "a b"
    // does.
    if (text.empty()) return std::nullopt;
  } else if (m->is_number_integer()) {
    text = std::to_string(m->get<std::int64_t>());
  } else if (m->is_number_unsigned()) {
    text = std::to_string(m->get<std::uint64_t>());
  }
  // Other kinds, such as true or a list, leave the text empty, which isPlainId() turns down.
  if (ConfigReply::isPlainId(text)) return text;
  if (refused) *refused = true;
  return std::nullopt;
}
}  // namespace

bool ConfigReply::isPlainId(std::string_view id) {
  if (id.empty() || id.size() > 150) return false;
  for (char c : id) {
    bool ok =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-';
    if (!ok) return false;
  }
  return true;
}

std::optional<ConfigReply> ConfigReply::read(std::string_view body, std::string& error) {
  nlohmann::json j = runtime::Json::parse(body);
  if (!runtime::Json::isValid(j)) {
    error = "the reply is not JSON";
    return std::nullopt;
  }
  ConfigReply r;
  if (runtime::Json::getBool(j, "compressed")) {
    const nlohmann::json* data = runtime::Json::member(j, "data");
    if (!data || !data->is_string()) {
      error = "the compressed reply has no data text";
      return std::nullopt;
    }
    runtime::Zlib::Result inflated = runtime::Zlib::inflateBase64(data->get_ref<const std::string&>(), kMaxInflated);
    if (!inflated.ok) {
      error = "the compressed reply cannot be decoded: " + inflated.error;
      return std::nullopt;
    }
    // From here on j is the inner document. It is unwrapped once: a `compressed` inside it is not
    // looked at.
    j = runtime::Json::parse(inflated.data);
    if (!runtime::Json::isValid(j)) {
      error = "the decompressed reply is not JSON";
      return std::nullopt;
    }
    r.compressed = true;
    r.replyBytes = inflated.data.size();
  } else {
    r.replyBytes = body.size();
  }
  if (!j.is_object()) {
    error = "the reply is not a JSON object";
    return std::nullopt;
  }

  r.errorMsg = runtime::Json::getString(j, "error_msg");
  // Only the user id records a refusal; the other ids just come out absent.
  r.userId = idOf(runtime::Json::member(j, "user_id"), &r.userIdRefused);
  r.isDebugMode = runtime::Json::getBool(j, "is_debug_mode");
  if (const nlohmann::json* d = runtime::Json::member(j, "install_date")) {
    // A text over 64 characters is dropped like a zero or an empty one, leaving installDate unset.
    if (d->is_number() && std::isfinite(d->get<double>()) && d->get<double>() != 0)
      r.installDate = runtime::Json::toValue(*d);
    else if (d->is_string() && !d->get_ref<const std::string&>().empty() &&
             d->get_ref<const std::string&>().size() <= 64)
      r.installDate = runtime::Json::toValue(*d);
  }
  r.experimentId = idOf(runtime::Json::member(j, "experiment_id"));
  r.alternativeId = idOf(runtime::Json::member(j, "alternative_id"));
  if (const nlohmann::json* c = runtime::Json::member(j, "config")) r.config = runtime::Json::toValue(*c);
  r.appstoreId = idOf(runtime::Json::member(j, "appstore_id"));
  r.chartboostAppId = idOf(runtime::Json::member(j, "chartboost_app_id"));
  r.chartboostAppSignature = idOf(runtime::Json::member(j, "chartboost_app_signature"));
  return r;
}

}  // namespace olvana
