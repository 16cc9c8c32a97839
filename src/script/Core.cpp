/*
 * Fills the engine core with the game's sounds, world layers, terrain materials and level classes,
 * in one pass. Layers come before materials because each material is registered onto a layer by
 * name. Three of the materials refer to each other, so they are built and linked first and handed
 * over afterwards.
 */
#include "script/Core.h"

#include <memory>

#include "script/assets/ObjectClasses.h"
#include "script/constants/Layers.h"
#include "script/materials/GrassMaterial.h"
#include "script/materials/GroundBackMaterial.h"
#include "script/materials/GroundMaterial.h"
#include "script/materials/GroundOld.h"
#include "script/materials/SecretMaterial.h"
#include "script/materials/SpikesMaterial.h"
#include "script/materials/TextureMaterial.h"
#include "script/media/Sounds.h"
#include "tavik/platform/constatns/TK_LayerType.h"
#include "tavik/platform/map/TK_Map.h"
#include "tavik/platform/media/TK_SoundPlayer.h"

namespace script {

using tavik::TK_LayerType;

void Core::registerAssets() {
  tavik::TK_SoundPlayer::registerSoundsArray(Sounds::ARRAY);

  createLayer(Layers::GROUND_BACK, TK_LayerType::MATERIAL, true, true);
  createLayer(Layers::STATIC_BACK, TK_LayerType::SPRITES, false, false, true);
  createLayer(Layers::DYNAMIC_BACK, TK_LayerType::OBJECTS, true, false, false);
  createLayer(Layers::GROUND_FRONT, TK_LayerType::MATERIAL, true, false);
  createLayer(Layers::GRASS, TK_LayerType::MATERIAL, true, false);
  createLayer(Layers::DYNAMIC_FRONT, TK_LayerType::OBJECTS, true, false, false);

  // The ground material takes the map, grass and spikes by reference, so those two are built
  // before it. Moving a unique_ptr later hands over ownership but leaves the object where it is,
  // so these references stay good.
  auto spikes = std::make_unique<SpikesMaterial>(*map);
  auto grass = std::make_unique<GrassMaterial>();
  auto ground = std::make_unique<GroundMaterial>(*map, *grass, *spikes);
  // Closes the circle between ground and spikes. It has to come before the move below, after which
  // ground.get() would give null.
  spikes->groundMaterial = ground.get();

  // The order of these calls fixes each material's index, so a new material belongs at the end:
  // put first, it would shift ground from 0 to 1.
  registerMaterial(std::move(ground), Layers::GROUND_FRONT);
  registerMaterial(std::move(grass), Layers::GRASS);
  registerMaterial(std::move(spikes), Layers::GRASS);
  registerMaterial(std::make_unique<GroundBackMaterial>(), Layers::GROUND_BACK);
  registerMaterial(std::make_unique<TextureMaterial>(), Layers::GROUND_BACK);
  registerMaterial(std::make_unique<SecretMaterial>(), Layers::GROUND_FRONT);
  registerMaterial(std::make_unique<GroundOld>(), Layers::GROUND_FRONT);

  registerClasses(ObjectClasses::gameObjects());
}

}  // namespace script
