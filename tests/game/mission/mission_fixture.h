#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/ads/scripted_placement_network.h"
#include "engine/ads/scripted_unit_network.h"
#include "game/damage/radar_system.h"
#include "game/frontend/main_menu_manager.h"
#include "game/mission/ads_manager.h"
#include "game/mission/game_manager.h"
#include "game/mission/leave_bullets.h"
#include "game/mission/leave_enemy.h"
#include "game/mission/ui_manager.h"
#include "game/player/player_control.h"
#include "game/state/class_state.h"
#include "game/state/global_game_state.h"
#include "platform/prefs.h"
#include "platform/reflect.h"
#include "platform/runtime.h"
#include "platform/scenes.h"
#include "platform/ui.h"
#include "support/headless_world.h"

namespace sky::test {

// A headless run with scripted ad networks and the three scenes of the build listed; the
// mission scene (1) is the active one. Scene loads are recorded, not performed.
class MissionWorld : public HeadlessWorld {
 protected:
  void SetUp() override {
    Prefs::Use(nullptr);
    ClassState::Reset();
    Ads::Use(&first, &second, &ids);
    ids.testBannerUnit = "test-banner";
    ids.testInterstitialUnit = "test-interstitial";
    ids.testRewardedUnit = "test-rewarded";
    ids.defaultGameId = "game-1";
    ids.testDevices = {"device-a", "device-b"};
    runtime.scenes().Set({{0, "main menu", ""}, {1, "missions", ""}, {2, "boss fights", ""}});
    runtime.scenes().SetActive(1);
    runtime.SetSceneLoader([this](const SceneEntry& e, World&, std::vector<SceneObject*>&) {
      loaded = e.index;
      return std::optional<std::string>();
    });
  }
  void TearDown() override { Ads::Use(nullptr, nullptr, nullptr); }
  // Every object gone (those kept across scene loads too), fresh networks and the class state
  // of a fresh run, for the next case of a table.
  void Restart() {
    const auto roots = runtime.world().roots();
    for (SceneObject* root : std::vector<SceneObject*>(roots.begin(), roots.end())) Destroy(root);
    runtime.world().FlushDestroyed();
    first = ScriptedUnitNetwork();
    second = ScriptedPlacementNetwork();
    SetUp();
  }

  Text* Label(std::string name) { return CreateObject(std::move(name))->AddComponent<Text>(); }
  SceneObject* Inactive(std::string name, SceneObject* parent = nullptr) {
    SceneObject* o = CreateObject(std::move(name));
    if (parent) o->transform().SetParent(parent, false);
    o->SetActive(false);
    return o;
  }

  ScriptedUnitNetwork first;
  ScriptedPlacementNetwork second;
  AdIdentifiers ids;
  int loaded = -1;  // the build index of the last scene load
};

// The mission scene built in code: three missions of two enemies each (the last one in the air),
// each with its own start point; the gunship with two helicopter models; the panels; the HUD's
// labels, objective counter, radar and ammunition display; the gunship's health bar.
class MissionScene : public MissionWorld {
 protected:
  static constexpr int kMissions = 3;

  // Builds the scene for a mission chosen in the menu; its first frame has not run yet.
  void Build(int mission) {
    MainMenuManager::Level_No = mission;
    // The counter is made first: only its first-frame order puts it after the controller.
    SceneObject* hud = CreateObject("HUD");
    counter = hud->AddComponent<LeaveEnemy>();
    counter->leaveEnemyCount = Label("enemies left");

    SceneObject* bar = CreateObject("WeaponBar");
    ammo = bar->AddComponent<LeaveBullets>();
    ammo->bulletText = Label("bullets");
    ammo->missileText = Label("missiles");
    ammo->guideMissileText = Label("guided");

    SceneObject* pilot = CreateObject("pilot");
    healthBar = Label("health")->gameObject().AddComponent<Image>();
    auto* control = pilot->AddComponent<PlayerControl>();  // becomes PlayerControl::ints
    control->HealthBar = healthBar;
    control->SetEnabled(false);  // flight is not under test here

    radar = CreateObject("Radar")->AddComponent<RadarSystem>();
    radar->Navtexture = {Assets::RegisterTexture("radar_blip", 16, 16)};

    SceneObject* manager = CreateObject("GameManager");
    gm = manager->AddComponent<GameManager>();
    counter->GM = manager;
    gm->Player = Inactive("Player");
    for (int h = 0; h < 2; ++h)
      gm->HeliCopters.emplace_back(CreateObject("Heli" + std::to_string(h)));
    for (auto& heli : gm->HeliCopters) heli->transform().SetParent(gm->Player.get(), false);
    enemies.assign(kMissions, {});
    for (int m = 0; m < kMissions; ++m) {
      SceneObject* level = Inactive("Level" + std::to_string(m));
      gm->Levels.emplace_back(level);
      gm->ins.push_back("Mission " + std::to_string(m));
      SceneObject* start = CreateObject("Start");
      start->SetTag("StartingPoint");
      start->transform().SetParent(level, false);
      start->transform().SetLocalPosition({100.0f * m, 60, 10});
      start->transform().SetLocalEulerAngles({0, 30.0f * m, 0});
      for (int e = 0; e < 2; ++e) {
        SceneObject* enemy = CreateObject("Enemy" + std::to_string(e));
        enemy->SetTag(e == 0 ? "Enemy" : "AirEnemy");
        enemy->transform().SetParent(level, false);
        enemies[static_cast<size_t>(m)].push_back(enemy);
      }
    }
    gm->LevelComplete = Inactive("LevelComplete");
    gm->LevelFail = Inactive("LevelFail");
    gm->LevelPause = Inactive("LevelPause");
    gm->InstructionPanal = CreateObject("InstructionPanal");
    gm->RewardPanal = Inactive("RewardPanal");
    gm->Timer = Label("timer");
    gm->Coin = Label("coin");
    gm->Instext = Label("instructions");
    gm->medkitsText = Label("medkits");
    gm->weaponRefillText = Label("refills");
    gm->radarSys = radar;
  }

  // The mission running: built, first frame done and "OK" pressed.
  void Fly(int mission = 0) {
    Build(mission);
    Frames(1);
    gm->GamePlayFun("OK");
  }
  void LoseGunship() {
    gm->Player->SetActive(false);
    Frames(1);
  }
  void DestroyEnemies(int mission) {
    for (SceneObject* e : enemies[static_cast<size_t>(mission)]) Destroy(e);
  }
  void DrainPools() {
    GlobalGameState::c_bulletCount = 3;
    GlobalGameState::c_missileCount = 2;
    GlobalGameState::c_guideMissileCount = 1;
  }
  bool Active(const Ref<SceneObject>& o) const { return o && o->activeSelf(); }
  bool PoolsFull() const {
    return GlobalGameState::c_bulletCount == 1500 && GlobalGameState::c_missileCount == 500 &&
           GlobalGameState::c_guideMissileCount == 100;
  }

  GameManager* gm = nullptr;
  LeaveEnemy* counter = nullptr;
  LeaveBullets* ammo = nullptr;
  RadarSystem* radar = nullptr;
  Image* healthBar = nullptr;
  std::vector<std::vector<SceneObject*>> enemies;
};

}  // namespace sky::test
