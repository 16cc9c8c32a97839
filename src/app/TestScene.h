#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "runtime/EventDispatcher.h"

namespace runtime {
class Stage;
}

namespace tavik {
class TK_ClipController;
class TK_ViewContainer;
}  // namespace tavik

namespace app {

// A development scene (--scene FILE) showing the engine's display path end to end: sprite views,
// clip views and bone clips, rasterised through the asset loader from the art beside the scene
// document and stepped by one clip controller each frame. With TK_View::gpuMode on (--gpu) the
// art goes into a runtime texture atlas instead and the views are drawn by the GPU layer's stage,
// which must have been started.
//
//   <scene>
//     <animation name="figure" file="figure.xml"/>     animation documents, beside the scene
//     <sprite class="Box" x="150" y="260"/>            a sprite view of art/Box.svg
//     <clip class="Blink" x="350" y="260" fps="60"/>   a clip view
//     <bone animation="figure" x="550" y="260" state="1"/>  a bone clip
//   </scene>
class TestScene {
 public:
  struct Item {
    std::string kind;  // "sprite", "clip" or "bone"
    std::string name;  // the art class, or the animation name for a bone clip
    double x = 0;
    double y = 0;
    double fps = 60;
    std::uint32_t state = 1;
  };
  struct Animation {
    std::string name;
    std::filesystem::path file;
  };
  struct Document {
    std::vector<Animation> animations;
    std::vector<Item> items;
  };

  // Reads and checks a scene document; runtime::Error names the file and the element at fault.
  static Document read(const std::filesystem::path& path);

  // Builds the scene of the document at `path` on `stage`: the art folder becomes the scene's
  // folder. Raises runtime::Error for a broken scene, animation or art file.
  TestScene(runtime::Stage& stage, const std::filesystem::path& path);
  ~TestScene();
  TestScene(const TestScene&) = delete;
  TestScene& operator=(const TestScene&) = delete;

 private:
  void onEnterFrame(runtime::Event&);
  runtime::EventDispatcher ticker_;
  tavik::TK_ViewContainer* root_ = nullptr;
  std::unique_ptr<tavik::TK_ClipController> controller_;
};

}  // namespace app
