/*
 * Turns a scene document into live views and steps them each frame. read() only parses and checks,
 * touching neither stage nor art, so main() can refuse a bad document before anything starts; the
 * constructor then reads it again and builds from it. Animations are parsed before the pictures
 * are listed, because the bones name the pictures, and the pictures are drawn before the views are
 * made. TK_View::gpuMode decides both how pictures are drawn and which container is attached, so
 * it must be settled before construction.
 */
#include "app/TestScene.h"

#include <fstream>
#include <set>
#include <sstream>

#include "runtime/AssetPaths.h"
#include "runtime/Errors.h"
#include "runtime/Numbers.h"
#include "runtime/Stage.h"
#include "runtime/Xml.h"
#include "runtime/gpu/GpuStage.h"
#include "tavik/platform/animation/TK_AnimationFactory.h"
#include "tavik/platform/constatns/TK_GlobalConstants.h"
#include "tavik/platform/display/TK_ClipController.h"
#include "tavik/platform/display/objects/TK_GpuContainer.h"
#include "tavik/platform/display/views/TK_ClipView.h"
#include "tavik/platform/display/views/TK_SpriteView.h"
#include "tavik/platform/display/views/TK_TavikClip.h"
#include "tavik/platform/render/TK_AssetLoader.h"
#include "tavik/platform/textures/TK_BmdAssets.h"
#include "tavik/platform/textures/TK_DynamicAtlas.h"
#include "tavik/platform/textures/TK_GpuAssets.h"

namespace app {
namespace {

// Puts `what` before the reader's own message, so a failure tells the scene document from an
// animation document.
std::string readText(const std::filesystem::path& path, const std::string& what) {
  try {
    return runtime::Xml::readFile(path);
  } catch (const runtime::Error& e) {
    throw runtime::Error(what + " " + e.what());
  }
}

// A file named by the scene: relative to its folder, never leaving it.
bool insideFolder(const std::filesystem::path& relative) {
  // has_root_name() catches a Windows path such as C:figure.xml, which names a drive and yet is
  // not absolute.
  if (relative.empty() || relative.is_absolute() || relative.has_root_name()) return false;
  // The test is on the path's text: sub/../figure.xml is refused too, although it would end up
  // inside the folder.
  for (const auto& part : relative)
    if (part == "..") return false;
  return true;
}

}  // namespace

TestScene::Document TestScene::read(const std::filesystem::path& path) {
  const std::string label = path.string();
  pugi::xml_document xml;
  runtime::Xml::parse(xml, readText(path, "scene document"), label);
  pugi::xml_node root = xml.child("scene");
  if (!root) throw runtime::Error(label + ": the root element must be <scene>");

  Document doc;
  // Names declared so far. A bone is checked against them as it is read, so an animation declared
  // further down does not count.
  std::set<std::string> animations;
  int index = 0;
  for (pugi::xml_node e = root.first_child(); e; e = e.next_sibling()) {
    if (e.type() != pugi::node_element) continue;
    const std::string kind = e.name();
    // Only elements are counted, from 1: a comment between the first and second element leaves the
    // second as 2.
    const std::string where = label + ": <" + kind + "> " + std::to_string(++index);
    auto required = [&](const char* attr) {
      std::string v = runtime::Xml::attrString(e, attr);
      if (v.empty()) throw runtime::Error(where + ": attribute " + attr + " is missing");
      return v;
    };
    // An absent attribute gives the default, but one that is present and unreadable is an error,
    // not a silent fallback.
    auto number = [&](const char* attr, double def) {
      if (!e.attribute(attr)) return def;
      auto v = runtime::Xml::parseNumber(e.attribute(attr).value());
      if (!v) throw runtime::Error(where + ": attribute " + attr + " is not a number");
      return *v;
    };
    if (kind == "animation") {
      Animation a{required("name"), required("file")};
      if (!insideFolder(a.file))
        throw runtime::Error(where + ": file must name a file inside the scene's folder: " + a.file.string());
      animations.insert(a.name);
      doc.animations.push_back(std::move(a));
    } else if (kind == "sprite" || kind == "clip" || kind == "bone") {
      Item item;
      item.kind = kind;
      item.name = required(kind == "bone" ? "animation" : "class");
      item.x = number("x", 0);
      item.y = number("y", 0);
      item.fps = number("fps", 60);
      double state = number("state", 1);
      // Tested while still a double: 0 or -2 is refused here, before the conversion to unsigned
      // could hide the sign.
      if (state < 1) throw runtime::Error(where + ": state counts from 1");
      item.state = runtime::toUint32(state);
      if (kind == "bone" && !animations.count(item.name))
        throw runtime::Error(where + ": no <animation> named \"" + item.name + "\" comes before it");
      doc.items.push_back(std::move(item));
    } else {
      throw runtime::Error(where + ": unknown element (animation, sprite, clip or bone)");
    }
  }
  return doc;
}

TestScene::TestScene(runtime::Stage& stage, const std::filesystem::path& path) {
  Document doc = read(path);
  std::filesystem::path folder = path.parent_path();
  // A bare file name such as scene.xml has no parent path, so the current folder stands in for it.
  if (folder.empty()) folder = ".";
  runtime::AssetPaths::setRootForTests(folder);
  tavik::TK_GlobalConstants::STAGE = &stage;

  // This has to come first: the picture list below dereferences getAnimation() for each bone item.
  // read() has already made sure the name was declared.
  for (const Animation& a : doc.animations) {
    std::filesystem::path file = folder / a.file;
    tavik::TK_AnimationFactory::parseFromXML(a.name, std::string_view(readText(file, "animation document")), 1,
                                             file.string());
  }

  // Every picture the scene shows, once: its own classes and every bone of its animations.
  std::vector<std::string> classes;
  std::set<std::string> seen;
  // insert() tells whether the name is new, so two Box sprites and a bone called Box give one
  // entry, in order of first use.
  auto need = [&](const std::string& name) {
    if (seen.insert(name).second) classes.push_back(name);
  };
  for (const Item& item : doc.items) {
    if (item.kind != "bone") {
      need(item.name);
      continue;
    }
    for (const tavik::BoneData& bone : tavik::TK_AnimationFactory::getAnimation(item.name)->bones) need(bone.name);
  }
  // May be null. Only the GPU path uses it, and that path throws on null before it reaches the
  // addChild() below.
  runtime::GpuStage* gpuStage = runtime::GpuStage::current();
  if (tavik::TK_View::gpuMode) {
    // The GPU back end takes its pictures from a runtime atlas uploaded to the texture tables.
    if (!gpuStage) throw runtime::Error("the GPU display layer is not started");
    tavik::TK_DynamicAtlas atlas("testScene", "hd");
    for (const std::string& name : classes) atlas.loadFromClass(tavik::TK_BmdAssets::getDefinition(name));
    atlas.startRendering(true);  // draws everything within the call
    tavik::TK_GpuAssets::createDynamicAtlas(atlas);
  } else {
    tavik::TK_AssetLoader loader;
    for (const std::string& name : classes) loader.renderFromClass(tavik::TK_BmdAssets::getDefinition(name), true);
    loader.load(false);  // draws everything within the call
  }

  root_ = tavik::TK_ViewContainer::create();
  // The container has a display object for each back end; only the one that fits the mode is
  // attached.
  if (tavik::TK_View::gpuMode) {
    gpuStage->addChild(root_->gpuContainer);
  } else {
    stage.addChild(root_->bmdContainer);
  }
  controller_ = std::make_unique<tavik::TK_ClipController>(root_);
  for (const Item& item : doc.items) {
    tavik::TK_View* view = nullptr;
    if (item.kind == "sprite") {
      view = root_->createSpriteView(tavik::TK_BmdAssets::getDefinition(item.name), true);
    } else if (item.kind == "clip") {
      view = root_->createClipView(tavik::TK_BmdAssets::getDefinition(item.name), true, runtime::toInt32(item.fps));
    } else {
      tavik::TK_TavikClip* clip = root_->createTavikClip(item.name);
      clip->fastChangeState(static_cast<std::int32_t>(item.state));
      view = clip;
    }
    view->setPosition(item.x, item.y);
  }
  ticker_.addEventListener(runtime::Event::ENTER_FRAME, runtime::EventListener::bind<&TestScene::onEnterFrame>(this));
}

TestScene::~TestScene() {
  // Unhooked before the controller goes: onEnterFrame() uses controller_ unchecked, so a frame
  // arriving after reset() would dereference null.
  ticker_.removeEventListener(runtime::Event::ENTER_FRAME,
                              runtime::EventListener::bind<&TestScene::onEnterFrame>(this));
  controller_->dispose();
  controller_.reset();
  // The views go after the controller, which was built on this container.
  root_->removeAll(true);
  root_->dispose();
  runtime::AssetPaths::setRootForTests({});
}

void TestScene::onEnterFrame(runtime::Event&) { controller_->update(); }

}  // namespace app
