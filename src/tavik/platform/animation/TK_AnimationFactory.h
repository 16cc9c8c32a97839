#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "runtime/ClassRegistry.h"
#include "tavik/platform/animation/TK_AnimationData.h"

namespace pugi {
class xml_node;
}

namespace tavik {

// Reads bone animations and keeps them by name for the whole run. Every pose of every frame is
// computed here, once; clips only copy them. Main thread only.
//
// Document: <animation> holds states (<state name=".." l="frames">), a state holds one element
// per part named by the part's library class (type="Sprite" or "MovieClip"), a part holds its
// key poses (<key l="frames to the next key" x=".." y=".." r="degrees" sx=".." sy=".."/>).
// Children are taken in order whatever their element names.
class TK_AnimationFactory {
 public:
  static constexpr const char* SPRITE = "Sprite";
  static constexpr const char* MOVIE_CLIP = "MovieClip";
  // The longest state a document may hold, in frames.
  static constexpr std::uint32_t MAX_STATE_FRAMES = 10000;

  // Reads a document (the document or its root element), registers it under `name`, replacing an
  // earlier animation of that name (clips built before keep theirs), and returns it. `scale`
  // multiplies the poses' x and y, not the bones' starting poses. A key `l` below 1 counts as 1;
  // missing key values are 0 (x, y, r) and 1 (l, sx, sy). A broken document (no state, a state
  // of no frames, a part without keys, an unknown part type, a value that is not a number, later
  // states whose parts differ from the first's) raises runtime::Error naming `documentName`
  // (the animation name when empty) and the element; nothing is registered then.
  static std::shared_ptr<const TK_AnimationData> parseFromXML(const std::string& name, const pugi::xml_node& xml,
                                                              double scale = 1, std::string_view documentName = {});
  // The same from the document's text; XML syntax errors are reported the same way.
  static std::shared_ptr<const TK_AnimationData> parseFromXML(const std::string& name, std::string_view xmlText,
                                                              double scale = 1, std::string_view documentName = {});

  // Samples an art-symbol clip class. Its bones are the parts of frame 1, from the topmost down,
  // whose id names an art symbol (type "MovieClip" when that symbol has several frames); parts
  // without an id are not bones, and an id that names no art symbol is traced and skipped.
  // Art symbols carry no frame labels, so the clip gives one state over all its frames, named by
  // the class's short name, from frame 1. A bone missing from a frame keeps its pose before.
  // Raises runtime::Error when the class makes no clip.
  static std::shared_ptr<const TK_AnimationData> parseFromMovieClip(const std::string& name,
                                                                    const runtime::ClassInfo& clipClass);

  // The animation registered under that name, or null.
  static std::shared_ptr<const TK_AnimationData> getAnimation(std::string_view name);

  // engine-internal: the registry of read animations.
  static std::unordered_map<std::string, std::shared_ptr<const TK_AnimationData>>& animations();
};

}  // namespace tavik
