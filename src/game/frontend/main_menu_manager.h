#pragma once

#include <string>
#include <vector>

#include "game/frontend/store_link.h"
#include "game/state/chosen_level.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "platform/ui.h"

namespace sky {

// The main menu: writes what a fresh installation needs, shows the coin and diamond balances,
// switches between its pages (main page, level list, boss list, helicopter page, loading panel,
// daily rewards), lets the player browse, buy and select helicopters, offers rewarded videos for
// coins and diamonds, and starts the chosen mission or boss fight after the loading panel.
class MainMenuManager : public Behaviour {
  SKY_COMPONENT(MainMenuManager)
 public:
  // The menu controller on screen; the ad rewards read its offer flags through it.
  static inline Ref<MainMenuManager> _inst;
  // The mission or boss fight chosen last; it survives scene changes and is how the mission
  // scenes learn what to play (they read it where it is kept, with the shared state).
  static inline int& Level_No = ChosenLevel::Level_No;

  Ref<SceneObject> MainMenu;
  Ref<SceneObject> LevelSelection;
  Ref<SceneObject> Loading;
  Ref<SceneObject> BossPanal;
  Ref<SceneObject> HeliSelection;
  Ref<SceneObject> DailyCoins;
  Ref<SceneObject> T;  // the notice over the boss list while boss fights are locked
  Ref<SceneObject> MainCam;
  Ref<SceneObject> HeliCam;
  Ref<SceneObject> lockedTag;                  // the lock marker of the helicopter on show
  std::vector<Ref<SceneObject>> FeaturesHeli;  // a feature card per helicopter
  std::vector<Ref<SceneObject>> HeliCopters;   // a showcase model per helicopter
  std::vector<int> Pricee;                     // coins per helicopter
  int HeliIndex = 0;                           // the helicopter on show
  Ref<Renderer> HHeli;                         // the showcase helicopter's paint
  std::vector<Texture> HeliTex;  // a paint per helicopter; its name makes the purchase key
  Ref<Text> Coin;
  Ref<Text> Dia;
  Ref<Text> Coin1;
  Ref<Text> Dia1;
  Ref<Text> Pric;
  Ref<Button> Sel;       // "Select"
  Ref<Button> Bu;        // "Buy"
  // Says on the helicopter page why a purchase did not go through, or that it did.
  Ref<Text> purchaseNotice;
  std::string notEnoughCoinsText = "Not enough coins: this helicopter costs {0}, you have {1}.";
  std::string boughtText = "Bought! Press SELECT to fly it.";
  bool coin = false;     // a rewarded video was started from the coin offer
  bool diamond = false;  // ... from the diamond offer
  // Where "GameLink" leads: the store and the other app's identifier.
  std::string storeAddress = std::string(StoreLink::kDefaultStore);
  std::string gameLinkAppId;

  static constexpr float kLoadingSeconds = 6;
  static constexpr int kMissionScene = 1;
  static constexpr int kBossScene = 2;
  static constexpr int kMissionsBeforeBoss = 20;  // boss fights open after twenty missions
  static constexpr double kBannerDelay = 0.25;

  void Awake() override;
  void Start() override;
  void Update() override;

  // The menu's buttons.
  void MainCanFunc(std::string id);
  void HeliArrowFunc(std::string id);
  void HeliSelect(std::string id);
  void LevelFunc(int levelno);
  void BossFunc(int levelno);
  void OpenURL(std::string url);

  // The scene changes, run six seconds after a mission or boss button.
  void LateInvoke();
  void LateInvoke1();
  // A chosen scene that cannot be loaded: the loading panel gives way to the list it came from,
  // with the reason.
  void BackFromLoading(const Ref<SceneObject>& page, const std::string& why);

  // The back key: one page back (the daily-rewards panel and the boss list close, the level list
  // and the helicopter page return to the main page); on the main page and behind the loading
  // panel it does nothing and leaves the key to whatever else is open (the settings page).
  void BackKey();

  // Page switches.
  void HeliSelFun();
  void BackPressOperation();
  void LevelSelectioBack();
  void BossSelectionBack();
  void HeliSelBack();

  // Puts the menu's banner up once the scene has settled.
  Routine WaittingForAds();

  // No menu known and nothing chosen, as at the start of a run.
  static void ResetClassState();

 private:
  // What the menu's buttons do, by id.
  void ShowMissions();
  void ShowBossFights();
  void ShowHelicopters();
  void Quit();
  void ShowDailyCoins();
  void WatchForCoins();
  void WatchForDiamonds();
  // A rewarded video, when one is ready; `reward` notes what it pays once watched.
  void WatchForReward(bool& reward);
  void OpenGameLink();
  void BrowseLeft();
  void BrowseRight();
  void SelectHelicopter();
  void BuyHelicopter();

  // The lock marker, the select button and the buy button for the helicopter on show.
  void ShowHelicopterState();
  void ShowShowcasePaint();
  void Browse(int step);
  bool Bought(int index) const;
  std::string PurchaseKey(int index) const;
};

}  // namespace sky
