#include "app/WalkthroughFile.h"

#include <fstream>
#include <iterator>
#include <pugixml.hpp>

#include "runtime/Errors.h"
#include "runtime/Xml.h"
#include "tavik/platform/utils/TK_WalkPlayer.h"

namespace app {
namespace {
constexpr std::streamoff kMaxBytes = 4 << 20;
}  // namespace

bool readWalkthroughFile(const std::string& path, std::string& text, std::string& error) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) {
    error = path + ": the walkthrough cannot be read";
    return false;
  }
  std::streamoff size = in.tellg();
  if (size < 0 || size > kMaxBytes) {
    error = path + ": the walkthrough is larger than 4 MiB";
    return false;
  }
  in.seekg(0);
  text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  try {
    pugi::xml_document doc;
    runtime::Xml::parse(doc, text, path);
    if (std::string(doc.document_element().name()) != "level") {
      error = path + ": not a walkthrough recording (its root element is not <level>)";
      return false;
    }
    tavik::TK_WalkPlayer check(text);
  } catch (const runtime::Error& e) {
    error = e.what();
    return false;
  }
  return true;
}

}  // namespace app
