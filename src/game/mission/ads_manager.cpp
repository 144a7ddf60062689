/*
 * Connects the two ad networks to the game: it asks for ads, shows them and turns a fully watched
 * video into a reward. The first network is preferred and the second steps in when the first has
 * nothing loaded. One manager lives on across scenes, and the callbacks it hands out hold a Ref
 * that is tested before use, since they may run after it is gone. Completed videos from either
 * network end in GrantReward, which decides by the menu's offer flags and the active scene what to
 * pay. Requests under way can be passed to a later manager through the static carried value.
 */
#include "game/mission/ads_manager.h"

#include "game/mission/boss_game_manager.h"
#include "game/mission/game_manager.h"
#include "game/mission/house_ads.h"
#include "game/state/class_state.h"
#include "game/state/wallet.h"
#include "platform/log.h"
#include "platform/reflect.h"
#include "platform/replay.h"
#include "platform/runtime.h"
#include "platform/scenes.h"
#include "platform/ui.h"

namespace sky {
namespace {

// One of the menu's offer flags.
bool OfferTaken(const Component& menu, std::string_view flag) {
  // The flag is read by name through reflection; a value that is not a bool counts as an offer not
  // taken.
  const Value value = ReadField(menu, flag);
  const bool* set = std::get_if<bool>(&value.v);
  return set && *set;
}

void FillIn(std::string& setting, const std::string& fallback) {
  if (setting.empty()) setting = fallback;
}

constexpr int kMenuCoinReward = 100;
constexpr int kMenuDiamondReward = 5;
// Both delays are in seconds, counted from the moment the first network reports ready.
constexpr float kFirstVideoDelay = 6;
constexpr float kFirstInterstitialDelay = 2;

// Requests still waiting for a manager to take them over come first, then those of the live
// manager; with neither, the defaults are written.
Value::Map CarriedRequests() {
  AdsManager::Requests r;
  if (AdsManager::carried)
    r = *AdsManager::carried;
  else if (const AdsManager* ads = AdsManager::Instance.get())
    r = ads->Outstanding();
  return {{"ads.video", r.video},
          {"ads.interstitial", r.interstitial},
          {"ads.videoIn", r.videoIn},
          {"ads.interstitialIn", r.interstitialIn}};
}

void PutCarriedRequests(const Value::Map& values) {
  AdsManager::Requests r;
  bool any = false;
  for (const auto& [name, value] : values) {
    const auto* b = std::get_if<bool>(&value.v);
    if (name == "ads.video" && b) r.video = *b;
    if (name == "ads.interstitial" && b) r.interstitial = *b;
    if (name == "ads.videoIn") r.videoIn = value.number();
    if (name == "ads.interstitialIn") r.interstitialIn = value.number();
    // Only names with this prefix count, so a set of values without ad entries leaves carried
    // untouched instead of filling it with defaults.
    any = any || name.starts_with("ads.");
  }
  if (any) AdsManager::carried = r;
}

// The bool exists only so that the registration runs during static initialization.
[[maybe_unused]] const bool kCarried = Replay::AddStartValues(&CarriedRequests, &PutCarriedRequests);
[[maybe_unused]] const bool kAdsManagerResets =
    ClassState::Add([] { AdsManager::carried.reset(); });

}  // namespace

void AdsManager::Awake() {
  // A second manager, as when its scene loads again, removes itself before it can initialize the
  // networks or replace the callbacks of the first.
  if (Instance && Instance.get() != this) {
    Destroy(&gameObject());
    return;
  }
  Instance = this;
  DontDestroyOnLoad(&gameObject().transform().root());
  // Comes before the networks are initialized, because the second one is given gameId.
  FillMissingSettings();

  const Ref<AdsManager> self(this);
  Ads::first().Initialize([self] {
    if (self) self->OnFirstNetworkReady();
  });
  Ads::second().Initialize(gameId, ShowTestAds);
  // This hook is static and outlives the manager, so OnDestroy clears it again.
  DailyRewards::onClaimPrize = [self](int day) {
    if (self) self->OnClaimPrize(day);
  };
  Ads::SetHouseAds([self] { return self ? self->NextHouseAd() : HouseAd{}; });
  // The exchange empties carried, so the requests are taken over once and not by a later manager
  // too.
  if (carried) TakeOver(*std::exchange(carried, std::nullopt));
}

AdsManager::Requests AdsManager::Outstanding() const {
  const double now = Time::time();
  Requests r;
  r.video = askedVideo_;
  r.interstitial = askedInterstitial_;
  // Due times are kept as absolute game time but passed on as time left: due at 6 with the clock
  // at 4 gives 2. A moment already reached gives -1, which TakeOver skips.
  r.videoIn = videoDue_ > now ? videoDue_ - now : -1;
  r.interstitialIn = interstitialDue_ > now ? interstitialDue_ - now : -1;
  return r;
}

void AdsManager::TakeOver(const Requests& requests) {
  // The ads asked for are asked for again, so that their reports come here; the networks then
  // take back how far each had loaded.
  if (requests.video) RequestRewardBasedVideo();
  if (requests.interstitial) RequestInterstitial();
  if (requests.videoIn >= 0) StartCoroutine(RequestLater(requests.videoIn, true));
  if (requests.interstitialIn >= 0) StartCoroutine(RequestLater(requests.interstitialIn, false));
}

Routine AdsManager::RequestLater(double seconds, bool video) {
  // Due at the same moment of game time as the delayed call it stands for (a delay in whole
  // seconds of game time, not rounded to a float's).
  co_await Wait(seconds);
  if (video)
    RequestRewardBasedVideo();
  else
    RequestInterstitial();
}

void AdsManager::OnDestroy() {
  // A duplicate destroyed in Awake also comes through here and must not take down the live
  // manager's banners and hooks.
  if (Instance.get() != this) return;
  for (BannerId& banner : banners_)
    if (banner) Ads::first().DestroyBanner(std::exchange(banner, 0));
  Instance.reset();
  DailyRewards::onClaimPrize = nullptr;
  Ads::SetHouseAds(nullptr);
}

HouseAd AdsManager::NextHouseAd() {
  HouseAds::Content content;
  content.tips = houseTips;
  content.fights = houseFights;
  content.heliName = houseHeliName;
  content.heliPaint = houseHeliPaint;
  content.heliPrice = houseHeliPrice;
  content.heliLocked = houseHeliLocked;
  content.heliForSale = houseHeliForSale;
  // The turn goes in with its old value and then moves on by one, so each call passes a new turn.
  return HouseAds::Pick(content, houseTurn_++, houseTips_);
}

void AdsManager::FillMissingSettings() {
  // Every setting the scene leaves empty gets its default, not only the first of them.
  const AdIdentifiers& ids = Ads::identifiers();
  // front() needs an element, so an empty list first gets one blank entry, which the next line
  // fills. Further blank entries stay blank and are handled in ShowBanner.
  if (bannerUnitIds.empty()) bannerUnitIds.emplace_back();
  FillIn(bannerUnitIds.front(), ids.testBannerUnit);
  FillIn(interstitialUnitId, ids.testInterstitialUnit);
  FillIn(rewardedUnitId, ids.testRewardedUnit);
  FillIn(gameId, ids.defaultGameId);
  FillIn(bannerPlacement, "banner");
  FillIn(rewardedPlacement, "rewardedVideo");
  FillIn(interstitialPlacement, "video");
}

AdRequest AdsManager::Request() const {
  AdRequest request;
  request.test = ShowTestAds;
  if (ShowTestAds) request.testDevices = Ads::identifiers().testDevices;
  return request;
}

void AdsManager::OnFirstNetworkReady() {
  Invoke("RequestRewardBasedVideo", kFirstVideoDelay);
  Invoke("RequestInterstitial", kFirstInterstitialDelay);
  // The same moments as the two delayed calls above, noted so that Outstanding can tell how long
  // each still has to run. A changed delay must reach both places, which the shared constants
  // ensure.
  videoDue_ = Time::time() + kFirstVideoDelay;
  interstitialDue_ = Time::time() + kFirstInterstitialDelay;
}

void AdsManager::ShowBanner(AdPosition position, AdSize size) {
  UnitAdNetwork& network = Ads::first();
  BannerId& slot = banners_[static_cast<size_t>(position)];
  // Each position holds one banner, so the old one is destroyed before its id is overwritten and
  // lost.
  if (slot) network.DestroyBanner(std::exchange(slot, 0));

  const std::string& testUnit = Ads::identifiers().testBannerUnit;
  std::string unit = testUnit;
  const auto count = static_cast<int>(bannerUnitIds.size());
  // The test unit stays in use while test ads are on, when the index is outside the list, or when
  // the entry is blank.
  if (!ShowTestAds && bannerInc >= 0 && bannerInc < count &&
      !bannerUnitIds[static_cast<size_t>(bannerInc)].empty())
    unit = bannerUnitIds[static_cast<size_t>(bannerInc)];
  // Moves on even with test ads: three units are used as 0, 1, 2, 0. A start value beyond the list
  // also comes back to 0 here.
  if (++bannerInc >= count) bannerInc = 0;

  slot = network.CreateBanner(unit, size, position);
  network.LoadBanner(slot, Request());
}

// The banner is hidden but keeps its slot, so the next ShowBanner at this position still finds and
// destroys it.
void AdsManager::HideBanner(AdPosition position) {
  const BannerId slot = banners_[static_cast<size_t>(position)];
  if (slot) Ads::first().HideBanner(slot);
}

void AdsManager::ShowPrioritisedInterstitialAd() {
  UnitAdNetwork& first = Ads::first();
  if (first.IsInterstitialLoaded()) {
    first.ShowInterstitial();
    return;
  }
  PlacementAdNetwork& second = Ads::second();
  if (second.IsReady(interstitialPlacement)) second.Show(interstitialPlacement, nullptr);
  // Reached only when the first network had nothing loaded, whether or not the second showed an
  // ad, so the first is asked again for next time.
  RequestInterstitial();
}

void AdsManager::RequestInterstitial() {
  const std::string& unit =
      ShowTestAds ? Ads::identifiers().testInterstitialUnit : interstitialUnitId;
  const Ref<AdsManager> self(this);
  // Reported by Outstanding, so that a manager taking over asks again and gets the callbacks
  // itself.
  askedInterstitial_ = true;
  Ads::first().RequestInterstitial(unit, Request(), [self] {
    if (self) self->RequestInterstitial();
  });
}

// Checks the same two sources that showPrioritisedRewardedVideoAd tries, so the two should be
// changed together.
bool AdsManager::checkForLoadedPrioritisedRewardedAds() {
  return Ads::first().IsRewardedVideoLoaded() || Ads::second().IsReady(rewardedPlacement);
}

void AdsManager::showPrioritisedRewardedVideoAd() {
  UnitAdNetwork& first = Ads::first();
  if (first.IsRewardedVideoLoaded()) {
    first.ShowRewardedVideo();
    return;
  }
  PlacementAdNetwork& second = Ads::second();
  // With neither network ready the call ends without an ad, a reward or a change to the offers.
  if (!second.IsReady(rewardedPlacement)) return;
  const Ref<AdsManager> self(this);
  second.Show(rewardedPlacement, [self](ShowResult result) {
    if (self) self->HandleShowResult(static_cast<int>(result));
  });
  // The second network was used because the first had no video, so the first is asked for one.
  RequestRewardBasedVideo();
}

void AdsManager::RequestRewardBasedVideo() {
  UnitAdNetwork& first = Ads::first();
  // A video already loaded is kept instead of being asked for again.
  if (first.IsRewardedVideoLoaded()) return;
  const std::string& unit = ShowTestAds ? Ads::identifiers().testRewardedUnit : rewardedUnitId;
  const Ref<AdsManager> self(this);
  askedVideo_ = true;
  first.RequestRewardedVideo(
      unit, Request(),
      [self] {
        if (self) self->VideoAD_OnAdCompleted();
      },
      [self] {
        if (self) self->OnVideoClosed();
      });
}

void AdsManager::VideoAD_OnAdCompleted() {
  // Remembered until OnVideoClosed, which would otherwise treat the paid video as one broken off.
  videoCompleted_ = true;
  GrantReward();
}

void AdsManager::OnVideoClosed() {
  // A video closed before its end pays nothing, and the offer it was shown for is over.
  if (!videoCompleted_) DropMenuOffers();
  // Reset for the next video, or one closed early would pass for completed.
  videoCompleted_ = false;
  RequestRewardBasedVideo();
}

void AdsManager::HandleShowResult(int result) {
  // Only a finished video pays; any other result just ends the offer.
  if (result == static_cast<int>(ShowResult::Finished))
    GrantReward();
  else
    DropMenuOffers();
}

void AdsManager::GrantReward() {
  // Offers belong to a main menu that is still on screen; in a mission a watched video always
  // means the revive the player asked for.
  Component* menu = MainMenu();
  // Coins are tested before diamonds and the branches exclude each other, so one video pays one
  // reward even if both flags are set.
  if (menu && OfferTaken(*menu, "coin")) {
    Wallet::AddCoins(kMenuCoinReward);
  } else if (menu && OfferTaken(*menu, "diamond")) {
    Wallet::AddDiamonds(kMenuDiamondReward);
  } else if (Scenes::activeIndex() == 1) {
    // Scene 1 is the mission and scene 2 the boss fight, matching kMissionScene and kBossScene in
    // MainMenuManager. Without a manager in the scene nothing is granted.
    if (GameManager* mission = GameManager::_inst.get()) {
      mission->Revive();
      mission->RefillWeapons();
    }
  } else if (Scenes::activeIndex() == 2) {
    if (BossGameManager* fight = BossGameManager::_inst.get()) {
      fight->Revive();
      fight->RefillWeapons();
    }
  }
  // Runs after the flags have been read; a flag left set would let the next video pay for the same
  // offer.
  DropMenuOffers();
}

void AdsManager::DropMenuOffers() {
  if (Component* menu = MainMenu()) {
    // The names must match the fields of MainMenuManager, as the compiler cannot check them here.
    SetField(*menu, "coin", false);
    SetField(*menu, "diamond", false);
  }
}

Component* AdsManager::MainMenu() {
  // The menu belongs to the front end, above the mission flow: it is known by its type's name.
  std::vector<Component*> menus = FindComponentsOfType("MainMenuManager");
  // Null when no menu is found, which callers must test for; with several, the first is used.
  return menus.empty() ? nullptr : menus.front();
}

void AdsManager::OnClaimPrize(int day) {
  DailyRewards* panel = DailyRewards::instance.get();
  if (!panel) return;
  // day is an index from 0 into prizes. The negative test comes first, because a negative day cast
  // to size_t would turn into a huge number.
  if (day < 0 || static_cast<size_t>(day) >= panel->prizes.size()) {
    LogError("AdsManager: the daily rewards have no prize for day " + std::to_string(day));
    return;
  }
  // Each display part is optional and tested by itself, so the coins are paid even on a panel
  // without picture or text.
  if (panel->prizeDisplay) panel->prizeDisplay->SetActive(true);
  const DailyPrize& prize = panel->prizes[static_cast<size_t>(day)];
  if (panel->prizeImage) panel->prizeImage->sprite = prize.picture;
  Wallet::AddCoins(prize.amount);
  // An amount of 50 with the unit "coins" reads "You got 50 coins!"; with an amount of 0 the unit
  // alone names the prize.
  if (panel->prizeText)
    panel->prizeText->text =
        prize.amount > 0 ? "You got " + std::to_string(prize.amount) + " " + prize.unit + "!"
                         : "You got " + prize.unit + "!";
}

// OnFirstNetworkReady passes two of these method names to Invoke as strings, so a renamed method
// has to be followed there as well.
void AdsManager::Describe(TypeInfo<AdsManager>& t) {
  t.Field("bannerUnitIds", &AdsManager::bannerUnitIds)
      .Field("interstitialUnitId", &AdsManager::interstitialUnitId)
      .Field("rewardedUnitId", &AdsManager::rewardedUnitId)
      .Field("gameId", &AdsManager::gameId)
      .Field("bannerPlacement", &AdsManager::bannerPlacement)
      .Field("interstitialPlacement", &AdsManager::interstitialPlacement)
      .Field("rewardedPlacement", &AdsManager::rewardedPlacement)
      .Field("ShowTestAds", &AdsManager::ShowTestAds)
      .Field("bannerInc", &AdsManager::bannerInc)
      .Field("houseTips", &AdsManager::houseTips)
      .Field("houseHeliName", &AdsManager::houseHeliName)
      .Field("houseHeliPaint", &AdsManager::houseHeliPaint)
      .Field("houseHeliPrice", &AdsManager::houseHeliPrice)
      .Field("houseHeliLocked", &AdsManager::houseHeliLocked)
      .Field("houseHeliForSale", &AdsManager::houseHeliForSale)
      .Field("houseFights", &AdsManager::houseFights)
      .Method("showBannerTop", &AdsManager::showBannerTop)
      .Method("showSmartBannerTop", &AdsManager::showSmartBannerTop)
      .Method("showRectangleBannerBottomLeft", &AdsManager::showRectangleBannerBottomLeft)
      .Method("hideTopBanner", &AdsManager::hideTopBanner)
      .Method("hideBottomLeftBanner", &AdsManager::hideBottomLeftBanner)
      .Method("hideTopLeftBanner", &AdsManager::hideTopLeftBanner)
      .Method("ShowPrioritisedInterstitialAd", &AdsManager::ShowPrioritisedInterstitialAd)
      .Method("checkForLoadedPrioritisedRewardedAds",
              &AdsManager::checkForLoadedPrioritisedRewardedAds)
      .Method("showPrioritisedRewardedVideoAd", &AdsManager::showPrioritisedRewardedVideoAd)
      .Method("RequestInterstitial", &AdsManager::RequestInterstitial)
      .Method("RequestRewardBasedVideo", &AdsManager::RequestRewardBasedVideo)
      .Method("VideoAD_OnAdCompleted", &AdsManager::VideoAD_OnAdCompleted)
      .Method("HandleShowResult", &AdsManager::HandleShowResult)
      .Method("OnClaimPrize", &AdsManager::OnClaimPrize);
}

}  // namespace sky
