#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace runtime {

// Form fields in the order they are sent.
using FormFields = std::vector<std::pair<std::string, std::string>>;

// Percent-encoding of URL parts and of form bodies (application/x-www-form-urlencoded).
class UrlEncoding {
 public:
  // Keeps the unreserved characters A-Z a-z 0-9 - . _ ~; every other byte becomes %XX (upper case).
  static std::string percentEncode(std::string_view text);
  // Appends percentEncode(text) to out (a long text can be encoded piece by piece).
  static void appendPercentEncoded(std::string& out, std::string_view text);
  // "k1=v1&k2=v2" with keys and values percent-encoded as above (a blank is "%20").
  static std::string formEncode(const FormFields& fields);
};

}  // namespace runtime
