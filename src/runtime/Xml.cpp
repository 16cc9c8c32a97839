/*
 * Reads document files, parses them with pugixml and turns attributes into typed values. Numeric
 * reads all go through parseNumber(), so they agree on what counts as a number; requireNumber()
 * throws where the attr functions fall back to their default.
 */
#include "runtime/Xml.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <iterator>
#include <system_error>

#include "runtime/Errors.h"
#include "runtime/Numbers.h"

namespace runtime {

std::string Xml::readFile(const std::filesystem::path& path, std::size_t maxBytes) {
  const std::string name = path.string();
  std::error_code ec;
  auto status = std::filesystem::status(path, ec);
  // The kind of file is settled before anything is opened: opening a named pipe, for one, could
  // block until a writer came. Each kind gets its own message, and the last test catches whatever
  // is left.
  if (!std::filesystem::exists(status)) throw Error(name + ": no such file");
  if (std::filesystem::is_directory(status)) throw Error(name + ": is a folder, not a document");
  if (std::filesystem::is_fifo(status)) throw Error(name + ": is a named pipe (FIFO), not a document");
  if (std::filesystem::is_character_file(status) || std::filesystem::is_block_file(status))
    throw Error(name + ": is a device, not a document");
  if (std::filesystem::is_socket(status)) throw Error(name + ": is a socket, not a document");
  if (!std::filesystem::is_regular_file(status)) throw Error(name + ": is not a regular file");
  auto size = std::filesystem::file_size(path, ec);
  if (ec) throw Error(name + ": cannot be read (" + ec.message() + ")");
  // Checked before reading, so a file that is too large is refused without being loaded.
  if (size > maxBytes) throw Error(name + ": larger than " + std::to_string(maxBytes) + " bytes");
  std::ifstream in(path, std::ios::binary);
  if (!in) throw Error(name + ": cannot be opened");
  std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) throw Error(name + ": cannot be read");
  return text;
}

double Xml::requireNumber(const pugi::xml_node& node, const char* name, std::string_view where) {
  pugi::xml_attribute a = node.attribute(name);
  if (!a) throw Error(std::string(where) + ": attribute " + name + " is missing");
  auto v = parseNumber(a.value());
  if (!v) throw Error(std::string(where) + ": attribute " + name + " is not a number: \"" + a.value() + "\"");
  return *v;
}

void Xml::parse(pugi::xml_document& doc, std::string_view text, std::string_view documentName) {
  // load_buffer copies the text, so `text` need not outlive the call. The encoding is fixed as
  // UTF-8 instead of being detected.
  pugi::xml_parse_result r = doc.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
  if (!r) {
    throw Error(std::string(documentName) + ": XML error at offset " + std::to_string(r.offset) + ": " +
                r.description());
  }
}

bool Xml::has(const pugi::xml_node& node, const char* name) { return static_cast<bool>(node.attribute(name)); }

std::string Xml::attrString(const pugi::xml_node& node, const char* name, std::string def) {
  pugi::xml_attribute a = node.attribute(name);
  // An attribute that is present but empty gives an empty string, not the default.
  return a ? std::string(a.value()) : def;
}

std::optional<double> Xml::parseNumber(std::string_view text) {
  auto isBlank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  // from_chars takes no leading plus, so it is removed here. The minus test then stops "+-3" from
  // passing as -3.
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    if (!text.empty() && text.front() == '-') return std::nullopt;
  }
  if (text.empty()) return std::nullopt;
  double v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v, std::chars_format::general);
  // The number must use up the whole text, so "12px" gives null. from_chars also reads "inf" and
  // "nan", which isfinite() turns away, and a value out of range arrives as an error code.
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

double Xml::attrNumber(const pugi::xml_node& node, const char* name, double def) {
  pugi::xml_attribute a = node.attribute(name);
  if (!a) return def;
  return parseNumber(a.value()).value_or(def);
}

std::int32_t Xml::attrInt(const pugi::xml_node& node, const char* name, std::int32_t def) {
  pugi::xml_attribute a = node.attribute(name);
  if (!a) return def;
  auto v = parseNumber(a.value());
  // Goes through the double, so "1e3" gives 1000, and text that is no number gives the default.
  return v ? toInt32(*v) : def;
}

std::uint32_t Xml::attrUint(const pugi::xml_node& node, const char* name, std::uint32_t def) {
  pugi::xml_attribute a = node.attribute(name);
  if (!a) return def;
  auto v = parseNumber(a.value());
  return v ? toUint32(*v) : def;
}

bool Xml::attrFlag(const pugi::xml_node& node, const char* name, bool def) {
  pugi::xml_attribute a = node.attribute(name);
  if (!a) return def;
  auto v = parseNumber(a.value());
  // The fraction is dropped before the test, so "0.5" reads as false. Words such as "true" are not
  // numbers and give the default.
  return v ? toInt32(*v) != 0 : def;
}

}  // namespace runtime
