/*
 * Feeds the embedded animation documents to the engine's animation factory, one per name in NAMES.
 * Each name is handled on its own, so a failure costs only that animation.
 */
#include "script/assets/Animations.h"

#include <string>

#include "runtime/EmbeddedFile.h"
#include "runtime/Errors.h"
#include "runtime/Log.h"
#include "tavik/platform/animation/TK_AnimationFactory.h"

extern const runtime::EmbeddedFile ANIMATION_DOCUMENTS[];

namespace script {

std::string_view Animations::document(std::string_view name) {
  // The table is keyed by file name, so "spider" is looked up as "spider.xml", without the folder
  // that init() puts in its label.
  const runtime::EmbeddedFile* file = runtime::findEmbedded(ANIMATION_DOCUMENTS, std::string(name) + ".xml");
  return file ? file->text() : std::string_view();
}

void Animations::init() {
  for (const char* name : NAMES) {
    std::string label = std::string("animations/") + name + ".xml";
    std::string_view text = document(name);
    // A document that is embedded but empty ends up here too, since document() gives an empty view
    // in both cases.
    if (text.empty()) {
      runtime::trace(std::string("Animations: no document \"") + name + "\" (" + label + ") in this build; left out");
      continue;
    }
    // The try stands inside the loop so that a runtime::Error from one document doesn't stop the
    // rest; other exception types pass through.
    try {
      tavik::TK_AnimationFactory::parseFromXML(name, text, 1, label);
    } catch (const runtime::Error& e) {
      runtime::trace(std::string("Animations: ") + e.what() + "; left out");
    }
  }
}

}  // namespace script
