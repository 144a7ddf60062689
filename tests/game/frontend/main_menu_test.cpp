/*
 * Drives the main menu controller through its public button handlers and checks pages, cameras,
 * wallets, purchases, ads, links and scene loads. Build wires up the menu, and Open also runs the
 * first frame, in which the controller reads Prefs, fills in missing defaults and puts the
 * showcase in order. Values meant for that frame must therefore be stored before Open. Prefs
 * survive NewScene within a test, which is how later visits of the menu are played out. Delayed
 * steps, such as the banner and the mission load, are reached by advancing game time.
 */
#include <string>

#include "frontend_fixture.h"
#include "game/frontend/loading_adsssss.h"
#include "game/state/prefs_keys.h"
#include "platform/reflect.h"

namespace sky::test {
namespace {

using MainMenuTest = MenuScene;

// An empty store gets its defaults in the first frame: five of each supply and helicopter 0
// unlocked. Helicopter 1 gets no entry, so a missing string means locked.
TEST_F(MainMenuTest, FreshInstallationShowsEmptyWalletsAndOnlyTheFirstHelicopter) {
  Open();
  EXPECT_EQ(menu->Coin->text, "0");
  EXPECT_EQ(menu->Coin1->text, "0");
  EXPECT_EQ(menu->Dia->text, "0");
  EXPECT_EQ(menu->Dia1->text, "0");
  EXPECT_EQ(Prefs::GetInt("LevelsUnlocked"), 0);
  EXPECT_EQ(Prefs::GetInt("Medkits"), 5);
  EXPECT_EQ(Prefs::GetInt("WeaponRefill"), 5);
  EXPECT_EQ(Prefs::GetString("Heli0"), "Unlocked");
  EXPECT_EQ(Prefs::GetString("Heli1"), "");
  EXPECT_EQ(MainMenuManager::_inst.get(), menu);
  EXPECT_EQ(menu->HHeli->mainTexture, menu->HeliTex[0]) << "the showcase wears paint 0";
  EXPECT_TRUE(Active(menu->MainMenu));
  EXPECT_FALSE(Active(menu->LevelSelection));
}

// The defaults must not overwrite what is stored: 2 medkits stay 2 instead of going back to 5.
// Helicopter 0 is the exception and is unlocked again even when its entry is empty.
TEST_F(MainMenuTest, SecondStartKeepsTheStoredProgress) {
  Prefs::SetInt("Coin", 740);
  Prefs::SetInt("Dia", 12);
  Prefs::SetInt("LevelsUnlocked", 7);
  Prefs::SetInt("Medkits", 2);
  Prefs::SetString("Heli0", "");
  Open();
  EXPECT_EQ(menu->Coin->text, "740");
  EXPECT_EQ(menu->Dia1->text, "12");
  EXPECT_EQ(Prefs::GetInt("LevelsUnlocked"), 7);
  EXPECT_EQ(Prefs::GetInt("Medkits"), 2);
  EXPECT_EQ(Prefs::GetString("Heli0"), "Unlocked");
  // The labels follow the wallet from frame to frame.
  Prefs::SetInt("Coin", 840);
  Frames(1);
  EXPECT_EQ(menu->Coin1->text, "840");
}

// IsNext and IsNext1 are one-time requests to reopen a list, and both are back at 0 after the
// first frame, so the next visit starts normally. The level list replaces the main page, while the
// boss list opens with the main page still on.
TEST_F(MainMenuTest, FirstFrameTimeScaleAndTheReturnWishes) {
  struct Case {
    int isNext, isNext1;
    bool mainPage, levelList, bossList;
  };
  for (const Case& c : {Case{0, 0, true, false, false}, Case{1, 0, false, true, false},
                        Case{0, 1, true, false, true}}) {
    SCOPED_TRACE("IsNext " + std::to_string(c.isNext) + ", IsNext1 " + std::to_string(c.isNext1));
    NewScene();  // a new visit of the menu
    Prefs::SetInt("IsNext", c.isNext);
    Prefs::SetInt("IsNext1", c.isNext1);
    // Stands for a nearly frozen clock left by the previous scene; the menu has to restore normal
    // speed itself.
    Time::SetTimeScale(0.002f);
    Open();
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(Active(menu->MainMenu), c.mainPage);
    EXPECT_EQ(Active(menu->LevelSelection), c.levelList);
    EXPECT_EQ(Active(menu->BossPanal), c.bossList);
    EXPECT_EQ(Prefs::GetInt("IsNext"), 0);
    EXPECT_EQ(Prefs::GetInt("IsNext1"), 0);
  }
}

// _inst is taken over only when it refers to nothing. The second menu leaves the live one in
// place, and once that one is destroyed the reference reads as empty, so the third menu can claim
// it.
TEST_F(MainMenuTest, OnlyAStaleControllerIsReplacedOnTheFirstFrame) {
  MainMenuManager* live = Open();
  Open();  // a second menu while the first one lives
  EXPECT_EQ(MainMenuManager::_inst.get(), live);
  Destroy(&live->gameObject());
  Frames(1);
  EXPECT_FALSE(MainMenuManager::_inst);
  Open();
  EXPECT_EQ(MainMenuManager::_inst.get(), menu);
}

TEST_F(MainMenuTest, BannerGoesUpAQuarterSecondAfterTheFirstFrame) {
  first.fillBanners = true;
  Facade();
  Open();
  // 0.2 and then 0.3 seconds in total lie on either side of the quarter second.
  GameSeconds(0.2);
  EXPECT_EQ(first.BannerAt(AdPosition::Top), nullptr);
  GameSeconds(0.1);
  const auto* banner = first.BannerAt(AdPosition::Top);
  ASSERT_NE(banner, nullptr);
  EXPECT_EQ(banner->size, AdSize::SmartBanner);
  EXPECT_TRUE(banner->visible);
}

// One "Back" serves each page, so its effect depends on what is open. From the helicopter page it
// also swaps the cameras back and dresses the showcase in the paint stored under "Heli".
TEST_F(MainMenuTest, PagesAndTheBackButton) {
  Open();
  menu->MainCanFunc("Mission");
  EXPECT_FALSE(Active(menu->MainMenu));
  EXPECT_TRUE(Active(menu->LevelSelection));
  menu->MainCanFunc("Back");
  EXPECT_TRUE(Active(menu->MainMenu));
  EXPECT_FALSE(Active(menu->LevelSelection));

  menu->MainCanFunc("Heli");
  EXPECT_FALSE(Active(menu->MainMenu));
  EXPECT_TRUE(Active(menu->HeliSelection));
  EXPECT_TRUE(Active(menu->HeliCam));
  EXPECT_FALSE(Active(menu->MainCam));
  EXPECT_EQ(Shown(menu->FeaturesHeli), "100");
  menu->HeliTex[0] = Texture();  // what "Back" puts on is the stored paint again
  // Differs from the paint on show, so the check against entry 2 fails unless "Back" reads the
  // store.
  Prefs::SetInt("Heli", 2);
  menu->MainCanFunc("Back");
  EXPECT_FALSE(Active(menu->HeliSelection));
  EXPECT_TRUE(Active(menu->MainMenu));
  EXPECT_TRUE(Active(menu->MainCam));
  EXPECT_FALSE(Active(menu->HeliCam));
  EXPECT_EQ(menu->HHeli->mainTexture, menu->HeliTex[2]);

  menu->MainCanFunc("Daily");
  EXPECT_TRUE(Active(menu->DailyCoins));
  menu->MainCanFunc("Nothing");  // no such button: nothing changes
  menu->MainCanFunc("Back");     // no list open: nothing to go back from
  EXPECT_TRUE(Active(menu->MainMenu));
  EXPECT_FALSE(Device::quitRequested());
  menu->MainCanFunc("Quit");
  EXPECT_TRUE(Device::quitRequested());
}

// The boss panel opens in both cases; progress 19 is one short of the limit and 20 is the first
// value that meets it.
TEST_F(MainMenuTest, BossListIsLockedUntilTwentyMissionsAreWon) {
  for (int unlocked : {19, 20}) {
    SCOPED_TRACE(unlocked);
    NewScene();
    Prefs::SetInt("LevelsUnlocked", unlocked);
    Open();
    menu->MainCanFunc("Boss");
    EXPECT_TRUE(Active(menu->BossPanal));
    EXPECT_EQ(Active(menu->T), unlocked < 20);
    menu->MainCanFunc("Back");
    EXPECT_FALSE(Active(menu->BossPanal));
    EXPECT_FALSE(Active(menu->T));
  }
}

// With three helicopters the index runs 0 to 2, so Left from 0 gives 2 and Right from 2 gives 0.
// Model, card, lock tag and select button must change together at each step.
TEST_F(MainMenuTest, BrowsingWrapsAroundAndShowsTheLocks) {
  Open();
  menu->MainCanFunc("Heli");
  EXPECT_FALSE(Active(menu->lockedTag));
  EXPECT_TRUE(SelectShown());

  menu->HeliArrowFunc("Right");  // helicopter 1 is still locked by progress
  EXPECT_EQ(menu->HeliIndex, 1);
  EXPECT_EQ(Shown(menu->HeliCopters), "010");
  EXPECT_EQ(Shown(menu->FeaturesHeli), "010");
  EXPECT_TRUE(Active(menu->lockedTag));
  EXPECT_FALSE(SelectShown());
  // Each step logs the new index as plain text.
  EXPECT_EQ(logLines.back(), "1");

  menu->HeliArrowFunc("Left");
  menu->HeliArrowFunc("Left");  // from the first to the last
  EXPECT_EQ(menu->HeliIndex, 2);
  EXPECT_EQ(Shown(menu->HeliCopters), "001");
  EXPECT_EQ(Shown(menu->FeaturesHeli), "001");
  EXPECT_TRUE(Active(menu->lockedTag));

  menu->HeliArrowFunc("Right");  // from the last to the first
  EXPECT_EQ(menu->HeliIndex, 0);
  EXPECT_EQ(Shown(menu->HeliCopters), "100");
  EXPECT_FALSE(Active(menu->lockedTag));
  EXPECT_TRUE(SelectShown());

  // Written while the menu is open, so the lock state has to be read again on each arrow press and
  // not just at the start.
  Prefs::SetString("Heli1", "Unlocked");  // won by progress
  menu->HeliArrowFunc("Right");
  EXPECT_FALSE(Active(menu->lockedTag));
  EXPECT_TRUE(SelectShown());
  menu->HeliArrowFunc("Up");  // no such arrow
  EXPECT_EQ(menu->HeliIndex, 1);
}

// An empty list has no last index to wrap to, so both arrows must leave the index at 0 and not
// compute with a size of zero.
TEST_F(MainMenuTest, ShowcaseWithoutHelicoptersStaysAtTheFirstIndex) {
  Build();
  menu->HeliCopters.clear();
  menu->FeaturesHeli.clear();
  Frames(1);
  menu->HeliArrowFunc("Left");
  EXPECT_EQ(menu->HeliIndex, 0);
  menu->HeliArrowFunc("Right");
  EXPECT_EQ(menu->HeliIndex, 0);
}

// A helicopter passes two gates: "Heli1" records that progress unlocked it, and "Hawk_PaintTex",
// the paint's name plus "Tex", records that it was bought. Here the first gate is open, so the
// select button is visible but cannot be pressed until the purchase. The price is 500: 499 coins
// change nothing, and 500 leave 0.
TEST_F(MainMenuTest, BuyingWithExactlyThePriceAndBuyingAgain) {
  Prefs::SetString("Heli1", "Unlocked");
  Open();
  menu->MainCanFunc("Heli");
  menu->HeliArrowFunc("Right");
  EXPECT_FALSE(menu->Sel->interactable) << "not bought yet";
  EXPECT_TRUE(BuyShown());

  Prefs::SetInt("Coin", 499);
  menu->HeliSelect("Buy");  // one coin short: nothing happens
  EXPECT_EQ(Prefs::GetInt("Coin"), 499);
  EXPECT_EQ(Prefs::GetInt("Hawk_PaintTex"), 0);
  EXPECT_TRUE(BuyShown());

  Prefs::SetInt("Coin", 500);
  menu->HeliSelect("Buy");
  EXPECT_EQ(Prefs::GetInt("Coin"), 0);
  EXPECT_EQ(Prefs::GetInt("Hawk_PaintTex"), 1);
  EXPECT_TRUE(menu->Sel->interactable);
  EXPECT_FALSE(BuyShown());

  // 800 would cover the price again, so an unchanged balance shows that the repeat purchase was
  // refused and not merely too expensive.
  Prefs::SetInt("Coin", 800);
  menu->HeliSelect("Buy");  // already bought
  EXPECT_EQ(Prefs::GetInt("Coin"), 800);
  EXPECT_EQ(Prefs::GetInt("Hawk_PaintTex"), 1);
}

// The buttons describe the helicopter on show, not the last purchase. They must be refreshed on
// each arrow press and also when the page opens.
TEST_F(MainMenuTest, PurchaseStateFollowsTheHelicopterOnShow) {
  Prefs::SetString("Heli1", "Unlocked");
  Prefs::SetString("Heli2", "Unlocked");
  Prefs::SetInt("Coin", 500);
  Open();
  menu->MainCanFunc("Heli");
  EXPECT_TRUE(menu->Sel->interactable) << "the free helicopter needs no purchase";
  EXPECT_FALSE(BuyShown());
  menu->HeliArrowFunc("Right");
  menu->HeliSelect("Buy");
  // Helicopter 2 is not bought: buying helicopter 1 must not let it be selected.
  menu->HeliArrowFunc("Right");
  EXPECT_FALSE(menu->Sel->interactable);
  EXPECT_TRUE(BuyShown());
  menu->HeliArrowFunc("Left");
  EXPECT_TRUE(menu->Sel->interactable);
  EXPECT_FALSE(BuyShown());

  // A later visit of the menu knows the purchase from the store.
  NewScene();
  Open();
  menu->Sel->interactable = false;  // as the scene may start it
  // Opens the page directly on helicopter 1, without an arrow press to refresh the buttons first.
  menu->HeliIndex = 1;
  menu->MainCanFunc("Heli");
  EXPECT_TRUE(menu->Sel->interactable);
  EXPECT_FALSE(BuyShown());
}

// Selecting stores the index under "SelectedHeli" and moves on to the level list without switching
// cameras. That list's "Back" therefore has to restore the main camera too.
TEST_F(MainMenuTest, SelectStoresTheHelicopterAndOpensTheLevelList) {
  Prefs::SetString("Heli1", "Unlocked");
  Open();
  menu->MainCanFunc("Heli");
  menu->HeliArrowFunc("Right");
  menu->HeliSelect("Select");
  EXPECT_EQ(Prefs::GetInt("SelectedHeli"), 1);
  EXPECT_FALSE(Active(menu->HeliSelection));
  EXPECT_TRUE(Active(menu->LevelSelection));
  EXPECT_TRUE(Active(menu->HeliCam)) << "the showcase stays until the level list's back";
  menu->MainCanFunc("Back");
  EXPECT_TRUE(Active(menu->MainCam));
  EXPECT_FALSE(Active(menu->HeliCam));
  menu->HeliSelect("Paint");  // no such button
  EXPECT_EQ(Prefs::GetInt("SelectedHeli"), 1);
}

// Both buttons record their number in Level_No at once, close their list and show the loading
// panel. The scene follows after six seconds, so nothing may be loaded at 5.9 and the scene must
// be there at 6.1.
TEST_F(MainMenuTest, MissionAndBossButtonsLoadTheirSceneSixSecondsLater) {
  struct Case {
    bool boss;
    int number;
    const char* scene;
  };
  for (const Case& c : {Case{false, 5, "missions"}, Case{true, 21, "boss fights"}}) {
    SCOPED_TRACE(c.scene);
    NewScene();
    Open();
    // Puts the ad sequence on the panel as well. There is no AdsManager in this scene, and the
    // load must still come on time.
    menu->Loading->AddComponent<LoadingAdsssss>();
    if (c.boss) {
      menu->MainCanFunc("Boss");
      menu->BossFunc(c.number);
    } else {
      menu->MainCanFunc("Mission");
      menu->LevelFunc(c.number);
    }
    EXPECT_EQ(MainMenuManager::Level_No, c.number);
    EXPECT_TRUE(Active(menu->Loading));
    EXPECT_FALSE(Active(menu->LevelSelection));
    EXPECT_FALSE(Active(menu->BossPanal));
    GameSeconds(5.9);
    EXPECT_FALSE(loaded) << "still on the loading panel";
    GameSeconds(0.2);
    EXPECT_EQ(loaded, c.scene);
  }
}

// A build whose scene list lacks the boss fights: the button must not leave the player on the
// loading panel for good.
TEST_F(MainMenuTest, ASceneThatCannotBeLoadedBringsThePlayerBackWithANotice) {
  // Copies the scene list without the boss entry, so BossFunc asks for a scene that isn't there.
  std::vector<SceneEntry> scenes;
  for (const SceneEntry& e : runtime.scenes().entries())
    if (e.index != MainMenuManager::kBossScene) scenes.push_back(e);
  runtime.scenes().Set(std::move(scenes));
  runtime.scenes().SetActive(0);
  Open();
  SceneObject* notice = CreateObject("Notice");
  // The controller has to find the text on a child of the object. The changed wording is what
  // marks the failed load, since with no progress stored the object is already switched on by
  // "Boss".
  notice->transform().SetParent(menu->T.get());
  auto* text = notice->AddComponent<Text>();
  text->text = "LOCKED";
  menu->MainCanFunc("Boss");
  menu->BossFunc(21);
  GameSeconds(MainMenuManager::kLoadingSeconds + 0.1);
  EXPECT_FALSE(loaded);
  EXPECT_FALSE(Active(menu->Loading));
  EXPECT_TRUE(Active(menu->BossPanal));
  EXPECT_TRUE(Active(menu->T));
  EXPECT_EQ(text->text, "NOT AVAILABLE");
  // The list's own way back still works from there.
  menu->BossSelectionBack();
  EXPECT_FALSE(Active(menu->BossPanal));
  EXPECT_FALSE(Active(menu->T));
}

// The coin and diamond flags remember which offer started the video, so the finished video pays
// the right wallet: 100 coins or 5 diamonds. Without a ready video no flag may be set, or a later
// reward could go to the wrong wallet.
TEST_F(MainMenuTest, OffersShowAVideoOnlyWhenOneIsReady) {
  Facade();
  Open();
  menu->MainCanFunc("CC");  // no video anywhere
  EXPECT_FALSE(menu->coin);
  EXPECT_TRUE(second.shows().empty());

  second.SetReady("rewardedVideo", true);
  menu->MainCanFunc("CC");
  EXPECT_TRUE(menu->coin);
  ASSERT_EQ(second.shows(), std::vector<std::string>{"rewardedVideo"});
  second.End(ShowResult::Finished);
  EXPECT_EQ(Prefs::GetInt("Coin"), 100);
  EXPECT_FALSE(menu->coin);

  second.SetReady("rewardedVideo", true);
  menu->MainCanFunc("DD");
  EXPECT_TRUE(menu->diamond);
  EXPECT_FALSE(menu->coin);
  second.End(ShowResult::Finished);
  EXPECT_EQ(Prefs::GetInt("Dia"), 5);
  // Still 100 after the second video, so the diamond reward did not pay coins as well.
  EXPECT_EQ(Prefs::GetInt("Coin"), 100);
}

// Only the https address may reach the opener; the one check before it covers both the http and
// the file address.
TEST_F(MainMenuTest, AddressesOpenOnlyOverHttps) {
  Open();
  menu->OpenURL("http://example.com/skyfang");
  menu->OpenURL("file:///etc/passwd");
  EXPECT_TRUE(opened.empty());
  menu->OpenURL("https://example.com/skyfang");
  EXPECT_EQ(opened, std::vector<std::string>{"https://example.com/skyfang"});
}

// The link is the store address followed by the app id, and with no id nothing opens. The https
// rule holds for the finished link too, so a store address set in the scene cannot get around it.
TEST_F(MainMenuTest, GameLinkOpensTheOtherAppsStorePage) {
  Open();
  menu->MainCanFunc("GameLink");  // no app set in the scene
  EXPECT_TRUE(opened.empty());
  menu->gameLinkAppId = "com.example.tankstorm";
  menu->MainCanFunc("GameLink");
  EXPECT_EQ(opened, std::vector<std::string>{
                        "https://play.google.com/store/apps/details?id=com.example.tankstorm"});
  // Emptied so that the last check sees only the refused link.
  opened.clear();
  menu->storeAddress = "http://store.example.com";
  menu->MainCanFunc("GameLink");
  EXPECT_TRUE(opened.empty()) << "a store that is not https is refused";
}

}  // namespace
}  // namespace sky::test
