/*
 * Switches the menu's pages and starts the chosen fight. Buttons arrive as string ids, which small
 * tables map to methods; those methods show and hide the page objects, and the back key reads the
 * same objects to tell where the player is. HeliIndex ties the helicopter page together: models,
 * cards, prices and paints are looked up with it. Purchases and progress live in Prefs, so the
 * page is redrawn from there. A chosen level goes into Level_No, then a delayed call loads the
 * scene or returns to the list.
 */
#include "game/frontend/main_menu_manager.h"

#include "game/mission/ads_manager.h"
#include "game/state/class_state.h"
#include "game/state/first_run.h"
#include "game/state/prefs_keys.h"
#include "game/state/wallet.h"
#include "platform/device.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/reflect.h"
#include "platform/runtime.h"
#include "platform/scenes.h"

namespace sky {

namespace {

bool IsActive(const Ref<SceneObject>& object) {
  return object && object->activeSelf();
}

// The entry of a per-helicopter list, or null when the list has none for that index.
template <class List>
const typename List::value_type* Entry(const List& list, int index) {
  if (index < 0 || static_cast<size_t>(index) >= list.size()) return nullptr;
  return &list[static_cast<size_t>(index)];
}

void ShowNumber(const Ref<Text>& label, std::string_view key) {
  if (label) label->text = std::to_string(Prefs::GetInt(key));
}

void Say(const Ref<Text>& label, std::string text) {
  if (label) label->text = std::move(text);
}

// "{0}" and "{1}" of a notice replaced by the two numbers.
std::string Filled(std::string text, int first, int second) {
  // Each mark is three characters long and is replaced once: "{0} needed, {1} there" with 500 and
  // 120 becomes "500 needed, 120 there".
  for (const auto& [mark, value] : {std::pair{"{0}", first}, std::pair{"{1}", second}})
    if (const auto at = text.find(mark); at != std::string::npos)
      text.replace(at, 3, std::to_string(value));
  return text;
}
}  // namespace

void MainMenuManager::Awake() {
  // Done here and not in Start, because Start already reads stored flags.
  WriteFirstRunDefaults();
}

void MainMenuManager::Start() {
  // The first manager keeps the place until ResetClassState empties it.
  if (!_inst) _inst = this;
  Time::SetTimeScale(1);
  // A one-time request to open on the mission list. It is cleared at once, or the next visit to
  // the menu would skip the main page again.
  if (Prefs::GetInt(keys::IsNext) == 1) {
    SetActive(MainMenu, false);
    SetActive(LevelSelection, true);
    Prefs::SetInt(keys::IsNext, 0);
  }
  if (Prefs::GetInt(keys::IsNext1) == 1) {
    // The boss list opens over the main page, which stays active beneath it.
    SetActive(BossPanal, true);
    Prefs::SetInt(keys::IsNext1, 0);
  }
  ShowShowcasePaint();
  StartCoroutine(WaittingForAds());
}

void MainMenuManager::Update() {
  // Read from the store every frame, so that a purchase or reward appears without anyone telling
  // these labels.
  ShowNumber(Coin, keys::Coin);
  ShowNumber(Coin1, keys::Coin);
  ShowNumber(Dia, keys::Dia);
  ShowNumber(Dia1, keys::Dia);
  BackKey();
}

void MainMenuManager::BackKey() {
  // The mission is on its way: the loading panel holds on to the press.
  if (IsActive(Loading)) return;
  const bool daily = IsActive(DailyCoins);
  const bool page = IsActive(LevelSelection) || IsActive(BossPanal) || IsActive(HeliSelection);
  // TakeBack is asked last, so a press is taken only when there is something to close.
  if ((!daily && !page) || !Input::TakeBack()) return;
  // The daily panel goes first and alone; a page open along with it needs a second press.
  if (daily)
    SetActive(DailyCoins, false);
  else
    BackPressOperation();
}

Routine MainMenuManager::WaittingForAds() {
  co_await Wait(kBannerDelay);
  if (AdsManager* ads = AdsManager::Instance.get()) {
    // The old top banner is hidden before a new one is requested.
    ads->hideTopBanner();
    ads->showSmartBannerTop();
  }
}

void MainMenuManager::MainCanFunc(std::string id) {
  static constexpr ButtonId<MainMenuManager> kButtons[] = {
      {"Mission", &MainMenuManager::ShowMissions},
      {"Boss", &MainMenuManager::ShowBossFights},
      {"Heli", &MainMenuManager::ShowHelicopters},
      {"Quit", &MainMenuManager::Quit},
      {"Back", &MainMenuManager::BackPressOperation},
      {"Daily", &MainMenuManager::ShowDailyCoins},
      {"CC", &MainMenuManager::WatchForCoins},
      {"DD", &MainMenuManager::WatchForDiamonds},
      {"GameLink", &MainMenuManager::OpenGameLink},
  };
  // An id that is not in the table does nothing.
  if (const auto* button = FindButton(kButtons, id)) (this->*button->press)();
}

void MainMenuManager::ShowMissions() {
  SetActive(MainMenu, false);
  SetActive(LevelSelection, true);
}

void MainMenuManager::ShowBossFights() {
  SetActive(BossPanal, true);
  // The notice lies over the boss list while progress is too low; the list itself opens either
  // way.
  if (Prefs::GetInt(keys::LevelsUnlocked) < kMissionsBeforeBoss) SetActive(T, true);
}

void MainMenuManager::ShowHelicopters() {
  SetActive(MainMenu, false);
  SetActive(HeliSelection, true);
  HeliSelFun();
}

void MainMenuManager::Quit() {
  Device::Quit();
}

void MainMenuManager::ShowDailyCoins() {
  SetActive(DailyCoins, true);
}

void MainMenuManager::WatchForCoins() {
  WatchForReward(coin);
}

void MainMenuManager::WatchForDiamonds() {
  WatchForReward(diamond);
}

// The caller passes the flag of its own reward, coin or diamond. It is raised only when an ad is
// ready, and before the ad starts, so it is set even if the ad ends within the call.
void MainMenuManager::WatchForReward(bool& reward) {
  AdsManager* ads = AdsManager::Instance.get();
  if (!ads || !ads->checkForLoadedPrioritisedRewardedAds()) return;
  reward = true;
  ads->showPrioritisedRewardedVideoAd();
}

void MainMenuManager::OpenGameLink() {
  StoreLink::OpenAppPage(storeAddress, gameLinkAppId);
}

// Closes one page per call, in a fixed order if several are active.
void MainMenuManager::BackPressOperation() {
  if (IsActive(LevelSelection))
    LevelSelectioBack();
  else if (IsActive(BossPanal))
    BossSelectionBack();
  else if (IsActive(HeliSelection))
    HeliSelBack();
}

void MainMenuManager::LevelSelectioBack() {
  SetActive(LevelSelection, false);
  SetActive(MainMenu, true);
  // The helicopter page leads on to this list with its own camera still running, so going back has
  // to restore the main one.
  SetActive(HeliCam, false);
  SetActive(MainCam, true);
}

void MainMenuManager::BossSelectionBack() {
  SetActive(BossPanal, false);
  // The notice goes with the list, or it would be left standing over the main page.
  SetActive(T, false);
}

void MainMenuManager::HeliSelBack() {
  SetActive(HeliSelection, false);
  SetActive(MainMenu, true);
  SetActive(HeliCam, false);
  SetActive(MainCam, true);
  ShowShowcasePaint();
}

void MainMenuManager::HeliSelFun() {
  SetActive(MainCam, false);
  SetActive(HeliCam, true);
  // Opens at the helicopter browsed last, since HeliIndex is kept when the page closes.
  if (const auto* card = Entry(FeaturesHeli, HeliIndex)) SetActive(*card, true);
  ShowHelicopterState();
}

void MainMenuManager::HeliArrowFunc(std::string id) {
  static constexpr ButtonId<MainMenuManager> kButtons[] = {
      {"Left", &MainMenuManager::BrowseLeft},
      {"Right", &MainMenuManager::BrowseRight},
  };
  if (const auto* button = FindButton(kButtons, id)) (this->*button->press)();
}

void MainMenuManager::BrowseLeft() {
  Browse(-1);
}

void MainMenuManager::BrowseRight() {
  Browse(+1);
  Log(std::to_string(HeliIndex));
}

void MainMenuManager::Browse(int step) {
  // The old card has to be hidden before the index moves, as the index is what finds it.
  if (const auto* card = Entry(FeaturesHeli, HeliIndex)) SetActive(*card, false);
  const int count = static_cast<int>(HeliCopters.size());
  HeliIndex += step;
  // All models are hidden, not just the previous one, so that whichever was visible makes way for
  // the new one.
  for (const auto& model : HeliCopters) SetActive(model, false);
  // Wraps at both ends: with five helicopters, left from 0 gives -1 and then 4, and right from 4
  // gives 5 and then 0. With none, left gives -1 and stays there until the last test makes it 0.
  if (HeliIndex < 0) HeliIndex = count - 1;
  if (HeliIndex >= count) HeliIndex = 0;
  if (HeliIndex < 0) HeliIndex = 0;  // a showcase without helicopters
  if (const auto* model = Entry(HeliCopters, HeliIndex)) SetActive(*model, true);
  if (const auto* card = Entry(FeaturesHeli, HeliIndex)) SetActive(*card, true);
  ShowHelicopterState();
}

void MainMenuManager::ShowHelicopterState() {
  // A notice about the helicopter shown before must not stand beside this one.
  Say(purchaseNotice, "");
  // Progress decides whether the helicopter may be chosen at all...
  const bool unlocked = Prefs::GetString(keys::HeliKey(HeliIndex)) == keys::kUnlocked;
  SetActive(lockedTag, !unlocked);
  // Two separate conditions meet in this button: unlocking makes it visible, buying makes it
  // usable. An unlocked but unpaid helicopter shows it disabled, next to the buy button.
  if (Sel) Sel->gameObject().SetActive(unlocked);
  // ...and its purchase whether "Select" takes it; the state follows the helicopter on show.
  const bool bought = Bought(HeliIndex);
  if (Sel) Sel->interactable = bought;
  if (Bu) Bu->gameObject().SetActive(!bought);
}

void MainMenuManager::HeliSelect(std::string id) {
  static constexpr ButtonId<MainMenuManager> kButtons[] = {
      {"Select", &MainMenuManager::SelectHelicopter},
      {"Buy", &MainMenuManager::BuyHelicopter},
  };
  if (const auto* button = FindButton(kButtons, id)) (this->*button->press)();
}

// Stores the index without testing it; ShowHelicopterState is what hides or disables the button
// for a helicopter that cannot be taken.
void MainMenuManager::SelectHelicopter() {
  Prefs::SetInt(keys::SelectedHeli, HeliIndex);
  SetActive(HeliSelection, false);
  SetActive(LevelSelection, true);
}

void MainMenuManager::BuyHelicopter() {
  const int* price = Entry(Pricee, HeliIndex);
  const std::string key = PurchaseKey(HeliIndex);
  // Without a price there is nothing to charge, and without a paint name no key to record the
  // purchase under.
  if (!price || key.empty()) {
    LogError("MainMenuManager: helicopter " + std::to_string(HeliIndex) +
             " has no price or paint");
    return;
  }
  // A repeated press on a bought helicopter costs nothing.
  if (Prefs::GetInt(key) != 0) return;
  const int coins = Wallet::coins();
  // Exactly enough is enough: 500 coins buy a helicopter priced 500 and leave 0.
  if (coins < *price) {
    Say(purchaseNotice, Filled(notEnoughCoinsText, *price, coins));
    return;
  }
  Prefs::SetInt(key, 1);
  Wallet::AddCoins(-*price);
  // Saved after both changes, so that the purchase and its payment are written together.
  Prefs::Save();
  Say(purchaseNotice, boughtText);
  // The two buttons are set directly because ShowHelicopterState would wipe the notice just
  // written.
  if (Sel) Sel->interactable = true;
  if (Bu) Bu->gameObject().SetActive(false);
}

bool MainMenuManager::Bought(int index) const {
  // A missing price does not mean free; the stored purchase then decides.
  const int* price = Entry(Pricee, index);
  if (price && *price == 0) return true;  // nothing to pay for
  const std::string key = PurchaseKey(index);
  return !key.empty() && Prefs::GetInt(key) != 0;
}

std::string MainMenuManager::PurchaseKey(int index) const {
  // The key depends on the paint's name, not on the index. Reordering the lists together keeps
  // purchases, renaming a texture loses them, and two helicopters with the same paint name share
  // one.
  const Texture* paint = Entry(HeliTex, index);
  return paint && !paint->name.empty() ? keys::PurchaseKey(paint->name) : std::string();
}

void MainMenuManager::ShowShowcasePaint() {
  if (!HHeli) return;
  // A stored index outside the list leaves the material's present texture in place.
  if (const Texture* paint = Entry(HeliTex, Prefs::GetInt(keys::Heli))) HHeli->mainTexture = *paint;
}

void MainMenuManager::LevelFunc(int levelno) {
  // Level_No belongs to the class and not to this object, so the choice outlives the menu scene.
  Level_No = levelno;
  SetActive(LevelSelection, false);
  SetActive(Loading, true);
  // The call is made by name, so "LateInvoke" has to stay registered in Describe.
  Invoke("LateInvoke", kLoadingSeconds);
}

void MainMenuManager::BossFunc(int levelno) {
  Level_No = levelno;
  SetActive(BossPanal, false);
  SetActive(Loading, true);
  Invoke("LateInvoke1", kLoadingSeconds);
}

void MainMenuManager::LateInvoke() {
  // Drops further calls still waiting, as after a second press, so that the scene is requested
  // once.
  CancelInvoke("LateInvoke");
  if (!Scenes::Load(kMissionScene))
    BackFromLoading(LevelSelection, "the missions cannot be loaded");
}

void MainMenuManager::LateInvoke1() {
  // A boss fight chosen last wins over a mission chosen before it.
  CancelInvoke("LateInvoke");
  if (!Scenes::Load(kBossScene))
    BackFromLoading(BossPanal, "this boss fight cannot be loaded");
}

// Undoes the step to the loading panel when the scene cannot be loaded. The reason is logged for
// both lists, but only the boss list also shows it to the player.
void MainMenuManager::BackFromLoading(const Ref<SceneObject>& page, const std::string& why) {
  LogWarning("menu: " + why + "; back to the list");
  SetActive(Loading, false);
  SetActive(page, true);
  // The boss list has a notice panel of its own; it says why instead of "LOCKED".
  if (page != BossPanal || !T) return;
  auto say = [&](const char* child, const std::string& text) {
    // A child or label that is absent is skipped; the panel still opens with what it has.
    if (SceneObject* o = T->transform().Find(child))
      if (auto* label = o->GetComponent<Text>()) label->text = text;
  };
  say("Notice", "NOT AVAILABLE");
  say("Why", "Sorry, " + why + ".");
  SetActive(T, true);
}

void MainMenuManager::OpenURL(std::string url) {
  Device::OpenURL(url);
}

// These go back to a fresh run's values with the rest of the game's.
[[maybe_unused]] const bool kMainMenuManagerResets =
    ClassState::Add(&MainMenuManager::ResetClassState);

// Registered by the constant above during static initialisation, so no menu object is needed for
// it to run.
void MainMenuManager::ResetClassState() {
  Level_No = 0;
  _inst.reset();
}

// These strings are the names by which buttons and delayed calls reach the methods; a renamed
// method needs its string kept or its callers changed too.
void MainMenuManager::Describe(TypeInfo<MainMenuManager>& t) {
  t.Field("MainMenu", &MainMenuManager::MainMenu)
      .Field("LevelSelection", &MainMenuManager::LevelSelection)
      .Field("Loading", &MainMenuManager::Loading)
      .Field("BossPanal", &MainMenuManager::BossPanal)
      .Field("HeliSelection", &MainMenuManager::HeliSelection)
      .Field("DailyCoins", &MainMenuManager::DailyCoins)
      .Field("T", &MainMenuManager::T)
      .Field("MainCam", &MainMenuManager::MainCam)
      .Field("HeliCam", &MainMenuManager::HeliCam)
      .Field("lockedTag", &MainMenuManager::lockedTag)
      .Field("FeaturesHeli", &MainMenuManager::FeaturesHeli)
      .Field("HeliCopters", &MainMenuManager::HeliCopters)
      .Field("Pricee", &MainMenuManager::Pricee)
      .Range(0)
      .Field("HeliIndex", &MainMenuManager::HeliIndex)
      .Field("HHeli", &MainMenuManager::HHeli)
      .Field("HeliTex", &MainMenuManager::HeliTex)
      .Field("Coin", &MainMenuManager::Coin)
      .Field("Dia", &MainMenuManager::Dia)
      .Field("Coin1", &MainMenuManager::Coin1)
      .Field("Dia1", &MainMenuManager::Dia1)
      .Field("Pric", &MainMenuManager::Pric)
      .Field("Sel", &MainMenuManager::Sel)
      .Field("Bu", &MainMenuManager::Bu)
      .Field("purchaseNotice", &MainMenuManager::purchaseNotice)
      .Field("notEnoughCoinsText", &MainMenuManager::notEnoughCoinsText)
      .Field("boughtText", &MainMenuManager::boughtText)
      .Field("coin", &MainMenuManager::coin)
      .Field("diamond", &MainMenuManager::diamond)
      .Field("storeAddress", &MainMenuManager::storeAddress)
      .Field("gameLinkAppId", &MainMenuManager::gameLinkAppId)
      .Method("MainCanFunc", &MainMenuManager::MainCanFunc)
      .Method("HeliArrowFunc", &MainMenuManager::HeliArrowFunc)
      .Method("HeliSelect", &MainMenuManager::HeliSelect)
      .Method("LevelFunc", &MainMenuManager::LevelFunc)
      .Method("BossFunc", &MainMenuManager::BossFunc)
      .Method("OpenURL", &MainMenuManager::OpenURL)
      .Method("LateInvoke", &MainMenuManager::LateInvoke)
      .Method("LateInvoke1", &MainMenuManager::LateInvoke1)
      .Method("HeliSelFun", &MainMenuManager::HeliSelFun)
      .Method("BackPressOperation", &MainMenuManager::BackPressOperation)
      .Method("LevelSelectioBack", &MainMenuManager::LevelSelectioBack)
      .Method("BossSelectionBack", &MainMenuManager::BossSelectionBack)
      .Method("HeliSelBack", &MainMenuManager::HeliSelBack)
      .Method("WaittingForAds", &MainMenuManager::WaittingForAds)
      .ClassField("Level_No", &ChosenLevel::Level_No);
}

}  // namespace sky
