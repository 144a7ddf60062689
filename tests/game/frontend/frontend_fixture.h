#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/ads/scripted_placement_network.h"
#include "engine/ads/scripted_unit_network.h"
#include "engine/device/device_state.h"
#include "engine/device/url_opener.h"
#include "game/frontend/main_menu_manager.h"
#include "game/mission/ads_manager.h"
#include "game/state/class_state.h"
#include "game/state/global_engine.h"
#include "platform/device.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/reflect.h"
#include "platform/runtime.h"
#include "support/headless_world.h"
#include "support/shipped_menu.h"

namespace sky::test {

// A headless run with scripted ad networks and the game's scene list; the main menu (0) is the
// active scene. Scene loads, opened addresses and log lines are recorded.
class FrontendWorld : public HeadlessWorld {
 protected:
  void SetUp() override {
    Prefs::Use(nullptr);
    ClassState::Reset();
    DeviceState::Shared().Reset();
    ids.testBannerUnit = "test-banner";
    ids.testInterstitialUnit = "test-interstitial";
    ids.testRewardedUnit = "test-rewarded";
    ids.defaultGameId = "game-1";
    Ads::Use(&first, &second, &ids);
    std::vector<SceneEntry> scenes = {{0, "main menu", ""},   {1, "missions", ""},
                                      {2, "boss fights", ""}, {3, "Loading", ""},
                                      {4, "Level1", ""},      {5, "Level2", ""}};
    for (const char* name : {"Sea", "Desert", "ArabianCity", "Snow", "DarkOcean", "Sea 1",
                             "Desert 1", "Sea 2", "Snow 1", "DarkOcean 1"})
      scenes.push_back({static_cast<int>(scenes.size()), name, ""});
    runtime.scenes().Set(std::move(scenes));
    runtime.scenes().SetActive(0);
    runtime.SetSceneLoader([this](const SceneEntry& e, World&, std::vector<SceneObject*>&) {
      loaded = e.name;
      return std::optional<std::string>();
    });
    UrlOpener::SetSpawner([this](const std::vector<std::string>& argv) {
      opened.push_back(argv.back());
      return true;
    });
    oldSink = SetLogSink([this](LogLevel, std::string_view line) { logLines.emplace_back(line); });
  }
  void TearDown() override {
    SetLogSink(std::move(oldSink));
    UrlOpener::SetSpawner(nullptr);
    Ads::Use(nullptr, nullptr, nullptr);
  }

  // A new visit of the active scene: every object but the persistent ones is gone, and so is
  // any load still pending.
  void NewScene() {
    runtime.RequestLoad(runtime.scenes().activeIndex());
    Frames(1);
    loaded.reset();
  }
  SceneObject* Object(std::string name, bool active = true) {
    SceneObject* o = CreateObject(std::move(name));
    o->SetActive(active);
    return o;
  }
  AdsManager* Facade() { return CreateObject("AdsManager")->AddComponent<AdsManager>(); }
  // From here on the menu as the game ships it is the scene list's first entry, and loads.
  ShippedMenu& UseShippedMenu() { return shipped.emplace(runtime, loaded); }

  ScriptedUnitNetwork first;
  ScriptedPlacementNetwork second;
  AdIdentifiers ids;
  std::optional<std::string> loaded;  // the scene loaded last
  std::vector<std::string> opened;    // addresses handed to the browser
  std::vector<std::string> logLines;
  LogSink oldSink;
  std::optional<ShippedMenu> shipped;
};

// The main menu built in code: its pages and cameras, three helicopters on the showcase with
// their cards, paints and prices (the first one free), the balance labels and the helicopter
// page's buttons. The controller's first frame has not run yet.
class MenuScene : public FrontendWorld {
 protected:
  static constexpr int kHelicopters = 3;

  MainMenuManager* Build() {
    SceneObject* o = CreateObject("MainMenuManager");
    menu = o->AddComponent<MainMenuManager>();
    menu->MainMenu = Object("MainMenu");
    menu->LevelSelection = Object("LevelSelection", false);
    menu->Loading = Object("Loading", false);
    menu->BossPanal = Object("BossPanal", false);
    menu->HeliSelection = Object("HeliSelection", false);
    menu->DailyCoins = Object("DailyCoins", false);
    menu->T = Object("T", false);
    menu->MainCam = Object("MainCam");
    menu->HeliCam = Object("HeliCam", false);
    menu->lockedTag = Object("lockedTag", false);
    const char* paints[kHelicopters] = {"Viper_Paint", "Hawk_Paint", "Titan_Paint"};
    for (int h = 0; h < kHelicopters; ++h) {
      const std::string n = std::to_string(h);
      menu->FeaturesHeli.emplace_back(Object("Card" + n, false));
      menu->HeliCopters.emplace_back(Object("Model" + n, h == 0));
      menu->HeliTex.push_back(Assets::RegisterTexture(paints[h], 64, 64));
    }
    menu->Pricee = {0, 500, 1200};
    menu->HHeli = Object("Showcase")->AddComponent<Renderer>();
    menu->Coin = Object("Coin")->AddComponent<Text>();
    menu->Dia = Object("Dia")->AddComponent<Text>();
    menu->Coin1 = Object("Coin1")->AddComponent<Text>();
    menu->Dia1 = Object("Dia1")->AddComponent<Text>();
    menu->Sel = Object("Select")->AddComponent<Button>();
    menu->Bu = Object("Buy")->AddComponent<Button>();
    return menu;
  }
  // Built, first frame done.
  MainMenuManager* Open() {
    Build();
    Frames(1);
    return menu;
  }

  static bool Active(const Ref<SceneObject>& o) { return o && o->activeSelf(); }
  // Which showcase models (or cards) are switched on, as a string of 0 and 1.
  static std::string Shown(const std::vector<Ref<SceneObject>>& list) {
    std::string s;
    for (const auto& o : list) s += Active(o) ? '1' : '0';
    return s;
  }
  bool SelectShown() const { return menu->Sel->gameObject().activeSelf(); }
  bool BuyShown() const { return menu->Bu->gameObject().activeSelf(); }

  MainMenuManager* menu = nullptr;
};

}  // namespace sky::test
