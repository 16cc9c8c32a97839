#include "app/WalkthroughFile.h"

#include <pugixml.hpp>
#include <string>

#include "runtime/Errors.h"
#include "runtime/Xml.h"

namespace app {

void WalkthroughFile::check(const std::filesystem::path& path) { read(path); }

std::string WalkthroughFile::read(const std::filesystem::path& path) {
  std::string text = runtime::Xml::readFile(path, 4u << 20);
  pugi::xml_document doc;
  runtime::Xml::parse(doc, text, path.string());
  pugi::xml_node root = doc.document_element();
  if (std::string(root.name()) != "level")
    throw runtime::Error(path.string() + ": not a walkthrough recording (its root element is <" +
                         std::string(root.name()) + ">, not <level>)");
  return text;
}

}  // namespace app
