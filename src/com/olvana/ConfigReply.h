#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/Value.h"

namespace olvana {

// The configuration reply of the operations server, read and checked before anything of it is
// applied. The body is a JSON object; when its `compressed` is true, its `data` holds the real
// reply as Base64 text of a zlib stream (inflated to at most 1 MiB). Ids must be plain
// ([A-Za-z0-9._-], 1 to 150 characters; whole numbers are taken as their decimal text); an id
// that is not is read as absent.
struct ConfigReply {
  static constexpr std::size_t kMaxInflated = 1024 * 1024;

  std::string errorMsg;                       // empty when none
  std::optional<std::string> userId;          // a plain id, when given and not empty
  bool userIdRefused = false;                 // a user id was given that is not a plain id
  bool isDebugMode = false;                   // `is_debug_mode` is true
  std::optional<runtime::Value> installDate;  // a non-zero number or a non-empty text
  std::optional<std::string> experimentId, alternativeId, appstoreId;
  std::optional<std::string> chartboostAppId, chartboostAppSignature;
  runtime::Value config;  // null when the reply has none
  bool compressed = false;
  std::size_t replyBytes = 0;  // size of the real reply text

  // The reply, or none with `error` saying why (never quoting the body).
  static std::optional<ConfigReply> read(std::string_view body, std::string& error);
  // True for [A-Za-z0-9._-]{1,150}.
  static bool isPlainId(std::string_view id);
};

}  // namespace olvana
