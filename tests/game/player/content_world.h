#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/audio/register_audio_types.h"
#include "engine/audio/register_clip_names.h"
#include "engine/content/content_loader.h"
#include "engine/core/object_desc.h"
#include "engine/core/runtime.h"
#include "engine/input/input_system.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/register_physics_types.h"
#include "engine/prefs/prefs_store.h"
#include "engine/render/register_render_types.h"
#include "engine/settings/settings_system.h"
#include "engine/ui/register_ui_types.h"
#include "game/damage/register_damage_types.h"
#include "game/enemies/helicopter_behaviour_f.h"
#include "game/enemies/register_enemy_types.h"
#include "game/enemies/shoot_guide_missile.h"
#include "game/player/camera_smooth_follow.h"
#include "game/player/player_control.h"
#include "game/player/register_player_types.h"
#include "game/state/global_game_state.h"
#include "game/state/mission_stats.h"
#include "platform/runtime.h"

namespace sky::test {

// The gunship, its chase camera and enemies as the game's content makes them, in a headless
// world with physics stepped one physics step (0.02 s) per frame.
class ContentWorld : public ::testing::Test {
 protected:
  static constexpr float kStep = 0.02f;
  static inline const std::filesystem::path kContent =
      std::filesystem::path(SKY_SOURCE_DIR) / "content";

  ContentWorld() {
    // The keyboard's keys reach the tilt as they do in the game.
    runtime.AddSystem(std::make_unique<InputSystem>());
    runtime.AddSystem(std::make_unique<SettingsSystem>(settings));
    runtime.AddSystem(std::make_unique<PhysicsSystem>());
    RegisterPhysicsTypes();
    RegisterRenderTypes();
    RegisterAudioTypes();
    RegisterUiTypes();
    RegisterPlayerTypes();
    RegisterDamageTypes();
    RegisterEnemyTypes();
    RegisterClipNamesOnly(kContent);
    runtime.SetTemplateLookup(content.templates().Lookup());
    if (auto error = content.ReadLayers()) ADD_FAILURE() << *error;
    Rng().Seed(7);
    GlobalGameState::ResetClassState();
    PlayerControl::ResetClassState();
    MissionStats::Reset();
  }

  SceneObject* Make(const std::string& name, Vec3 at, Quat rotation = Quat::identity()) {
    std::string error;
    const auto t = content.templates().Find(name, error);
    EXPECT_TRUE(t) << error;
    return t ? Instantiate(*t, at, rotation) : nullptr;
  }
  // A drone that neither moves nor shoots, at `at`.
  SceneObject* StillDrone(Vec3 at) {
    SceneObject* drone = Make("enemy_drone", at);
    drone->SetName("Drone");
    drone->GetComponent<HelicopterBehaviourF>()->SetEnabled(false);
    drone->GetComponent<ShootGuideMissile>()->SetEnabled(false);
    return drone;
  }
  // The gunship at `at` facing +z with the chase camera settled behind it.
  SceneObject* Gunship(Vec3 at) {
    SceneObject* player = Make("player", at);
    // The mission scene names its copy of the template as the rules look it up.
    if (player) player->SetName("Player");
    // The camera as the template makes it, following this gunship: the template's reference
    // is a path of the mission scene, so it is set here instead.
    auto camera = std::make_shared<ObjectDesc>(*content.templates().Desc("chase_camera"));
    for (ComponentDesc& c : camera->components)
      std::erase_if(c.fields, [](const FieldSetting& f) { return f.field->name == "Target"; });
    if (SceneObject* eye =
            Instantiate(Template(camera, "chase_camera"), at - Vec3(0, 0, 30), Quat::identity()))
      eye->GetComponent<CameraSmoothFollow>()->Target = player;
    Steps(120);
    return player;
  }
  void Steps(int n = 1) {
    for (int i = 0; i < n; ++i) runtime.RunFrame(kStep);
  }
  void RunFor(double seconds) {
    const double end = Time::time() + seconds;
    while (Time::time() < end) Steps();
  }

  PrefsStore settings;  // the player's settings, in memory
  Runtime runtime;
  ContentLoader content{kContent};
};

}  // namespace sky::test
