#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <pugixml.hpp>
#include <string>
#include <string_view>

namespace runtime {

// XML helpers over pugixml: parsing that names the document in its error, and attribute reads
// with typed defaults.
class Xml {
 public:
  // The whole text of a document file (at most maxBytes). Throws runtime::Error naming the file
  // and the cause: no such file, a folder or other non-file, too large, or unreadable.
  static std::string readFile(const std::filesystem::path& path, std::size_t maxBytes = 64u * 1024 * 1024);
  // Parses text into doc; throws runtime::Error "NAME: XML error at offset N: DESCRIPTION".
  static void parse(pugi::xml_document& doc, std::string_view text, std::string_view documentName);
  // A required number: throws runtime::Error "WHERE: attribute NAME is missing" or "... is not a
  // number: "TEXT"" (WHERE names the document and the element), never a silent default.
  static double requireNumber(const pugi::xml_node& node, const char* name, std::string_view where);

  static bool has(const pugi::xml_node& node, const char* name);
  static std::string attrString(const pugi::xml_node& node, const char* name, std::string def = {});
  // A decimal number (blanks around it allowed); def when absent or not a number.
  static double attrNumber(const pugi::xml_node& node, const char* name, double def = 0);
  // The integer part of a decimal number ("8.7" gives 8); def when absent or not a number.
  static std::int32_t attrInt(const pugi::xml_node& node, const char* name, std::int32_t def = 0);
  static std::uint32_t attrUint(const pugi::xml_node& node, const char* name, std::uint32_t def = 0);
  // An integer flag: true when the integer read is not 0.
  static bool attrFlag(const pugi::xml_node& node, const char* name, bool def = false);

  // The number a whole text spells ("  -8.5 ", "+3", "1e3"); null for anything else.
  static std::optional<double> parseNumber(std::string_view text);
};

}  // namespace runtime
