#pragma once
#include <array>
#include <string_view>
#include <vector>

namespace script {

// Every picture the game rasterises at start-up, in render groups, by qualified class name (an art
// symbol's class name is the symbol's name, assets/art/<Name>.svg), and the two lists of classes
// registered with the engine's class registry, by short class name.
class Assets {
 public:
  // Editor previews and whole-object pictures; rendered first, transparent.
  static const std::array<std::string_view, 21> BMD_ASSETS;
  // Level scenery, terrain tiles, effects and object parts; transparent.
  static const std::array<std::string_view, 174> GAME_ASSETS;
  // Menu digits, buttons, windows, icons and the menu hero figure; transparent.
  static const std::array<std::string_view, 107> MENU_ASSETS;
  // HUD digits, bars, buttons and icons; transparent.
  static const std::array<std::string_view, 40> GUI_ASSETS;
  // The two level background pictures; opaque.
  static const std::array<std::string_view, 2> BACKGROUNDS;
  // Skies and the two fill textures; opaque.
  static const std::array<std::string_view, 4> NO_BORDER_ASSETS;
  // Bat-wing parts of the GPU display path only; never rendered here.
  static const std::array<std::string_view, 4> GPU_ASSETS;
  // The top-level classes registered by short name at start-up.
  static const std::array<std::string_view, 7> CLASSES;
  // The level-object and background classes that the engine core registers by short name.
  static const std::array<std::string_view, 31> GAME_OBJECTS;

  // GAME_ASSETS followed by GPU_ASSETS: what the GPU display path would load.
  static std::vector<std::string_view> gpuGameAssets();
};

}  // namespace script
