/*
 * Loads a walkthrough in either of its two forms and gives back recording text; check() is the
 * same read with the result dropped, so it compiles a text form too.
 */
#include "app/WalkthroughFile.h"

#include <pugixml.hpp>
#include <string>

#include "runtime/Errors.h"
#include "runtime/Xml.h"
#include "levels/WalkthroughText.h"

namespace app {

void WalkthroughFile::check(const std::filesystem::path& path) { read(path); }

std::string WalkthroughFile::read(const std::filesystem::path& path) {
  std::string text = runtime::Xml::readFile(path, 4u << 20);
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  // A blank file has no first character to judge by and goes on to the XML parser.
  if (first != std::string::npos && text[first] != '<')  // the text form: frame ranges of held keys
    return leveltools::compileWalkthrough(leveltools::parseWalkthrough(text, path.string()));
  pugi::xml_document doc;
  runtime::Xml::parse(doc, text, path.string());
  pugi::xml_node root = doc.document_element();
  if (std::string(root.name()) != "level")
    throw runtime::Error(path.string() + ": not a walkthrough recording (its root element is <" +
                         std::string(root.name()) + ">, not <level>)");
  return text;
}

}  // namespace app
