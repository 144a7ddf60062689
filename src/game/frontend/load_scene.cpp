/*
 * Turns the mission number held by GlobalEngine into a scene name and loads that scene on start. A
 * number without an environment loads nothing.
 */
#include "game/frontend/load_scene.h"

#include <array>

#include "game/state/global_engine.h"
#include "platform/reflect.h"
#include "platform/scenes.h"

namespace sky {

std::string_view LoadScene::EnvironmentOf(int mission) {
  static constexpr std::array<std::string_view, 10> kEnvironments = {
      "Sea",   "Desert",   "ArabianCity", "Snow",   "DarkOcean",
      "Sea 1", "Desert 1", "Sea 2",       "Snow 1", "DarkOcean 1"};
  constexpr int kMissionsPerEnvironment = 3;
  if (mission < 1 || mission > kMissionsPerEnvironment * static_cast<int>(kEnvironments.size()))
    return {};
  // Missions 1 to 3 give index 0, "Sea"; mission 4 gives 3 / 3 = 1, "Desert"; mission 30 gives 29
  // / 3 = 9, the last entry.
  return kEnvironments[static_cast<size_t>((mission - 1) / kMissionsPerEnvironment)];
}

void LoadScene::Start() {
  const std::string_view scene = EnvironmentOf(GlobalEngine::currentScene);
  if (!scene.empty()) Scenes::Load(scene);
}

void LoadScene::Describe(TypeInfo<LoadScene>&) {}

}  // namespace sky
