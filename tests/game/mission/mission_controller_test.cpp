/*
 * Follows a mission's controller from its instruction panel to a win, a loss or the way out, and
 * checks the clock, supplies and revives in between. Build sets up the scene, Fly starts the
 * mission and GamePlayFun stands in for every panel button, choosing the action by its id. The
 * results are read from the controller's flags and panels, from Prefs and from the static pools
 * and health. The clock and the offer run on game time, so tests move them by frames or game
 * seconds. Unlike the boss fight, the mission slows time down behind its instructions.
 */
#include <gtest/gtest.h>

#include "mission_fixture.h"
#include "platform/reflect.h"

namespace sky {
namespace {

using MissionControllerTest = test::MissionScene;

// The stored values are written before Build because the controller already reads or clears some
// of them when it is created; the rest is applied on the first frame.
TEST_F(MissionControllerTest, FirstFrameSetsUpTheChosenMissionBehindTheInstructions) {
  Prefs::SetInt("Reward", 300);  // left over from a mission that was lost
  Prefs::SetInt("Medkits", 2);
  Prefs::SetInt("WeaponRefill", 0);
  Prefs::SetInt("SelectedHeli", 1);
  Build(1);
  EXPECT_EQ(Prefs::GetInt("Reward"), 0) << "zeroed on creation";
  EXPECT_EQ(gm->Level_no, 1);
  Frames(1);

  // The chosen mission sits between two others, so an error of one in either direction would be
  // seen.
  EXPECT_FALSE(Active(gm->Levels[0]));
  EXPECT_TRUE(Active(gm->Levels[1]));
  EXPECT_FALSE(Active(gm->Levels[2]));
  EXPECT_EQ(gm->Instext->text, "Mission 1");
  EXPECT_EQ(gm->HeliStartingPoint.get(), gm->Levels[1]->transform().GetChild(0));
  EXPECT_EQ(gm->Player->transform().position(), Vec3(100, 60, 10));
  EXPECT_NEAR(gm->Player->transform().eulerAngles().y, 30, 1e-3);
  EXPECT_TRUE(Active(gm->Player));
  EXPECT_TRUE(gm->isStart);
  // Time is slowed to 0.002 and not stopped.
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.002f);
  // Supplies of 2 and 0 are both raised to 5, the number each mission starts with, and the labels
  // show it.
  EXPECT_EQ(Prefs::GetInt("Medkits"), 5);
  EXPECT_EQ(Prefs::GetInt("WeaponRefill"), 5);
  EXPECT_EQ(gm->medkitsText->text, "5");
  EXPECT_EQ(gm->weaponRefillText->text, "5");
  EXPECT_FALSE(Active(gm->HeliCopters[0]));
  EXPECT_TRUE(Active(gm->HeliCopters[1]));
  EXPECT_EQ(gm->Coin->text, "$ 0");
  EXPECT_FALSE(gm->Starttimer);
}

TEST_F(MissionControllerTest, OkPauseAndResumeDriveTimeGateAndRadar) {
  Build(0);
  Frames(1);
  // Shut by hand, so that "OK" has to be what opens it.
  PlayerControl::LetsGo = false;
  gm->GamePlayFun("OK");
  EXPECT_FLOAT_EQ(Time::timeScale(), 1);
  EXPECT_FALSE(Active(gm->InstructionPanal));
  EXPECT_TRUE(gm->Starttimer);
  EXPECT_TRUE(PlayerControl::LetsGo);
  EXPECT_TRUE(radar->Show);

  gm->GamePlayFun("Pause");
  EXPECT_TRUE(Active(gm->LevelPause));
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.002f);
  EXPECT_FALSE(PlayerControl::LetsGo);
  EXPECT_FALSE(radar->Show);

  gm->GamePlayFun("Resume");
  EXPECT_FALSE(Active(gm->LevelPause));
  EXPECT_FLOAT_EQ(Time::timeScale(), 1);
  EXPECT_TRUE(PlayerControl::LetsGo);
  EXPECT_TRUE(radar->Show);

  gm->GamePlayFun("Unknown");  // an id that matches nothing does nothing
  EXPECT_TRUE(PlayerControl::LetsGo);
}

// Minutes are cut down and seconds are rounded separately. At 59.6 the minute is still 0 and the
// seconds round to 60; at 60.2 the minute has turned and 0.2 rounds to 0.
TEST_F(MissionControllerTest, ClockShowsMinutesAndRoundedSeconds) {
  struct Case {
    double elapsed;
    const char* shown;
  };
  const Case cases[] = {{7.2, " 00 : 07 "},  {187.3, " 03 : 07 "}, {59.6, " 00 : 60 "},
                        {60.2, " 01 : 00 "}, {119.7, " 01 : 60 "}, {754.4, " 12 : 34 "}};
  Fly();
  Frames(1);
  EXPECT_EQ(gm->Timer->text, " 00 : 00 ");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.elapsed);
    // The frame below adds 1/60 s of game time to the elapsed time.
    gm->Starttime = static_cast<float>(Time::time() - c.elapsed);
    // The label is written during a frame, so the new start time shows only after this.
    Frames(1);
    EXPECT_EQ(gm->Timer->text, c.shown);
  }
}

// The paused 120 frames add just 0.004 seconds to the clock. The two seconds after "Resume" count
// in full, so it ends at 2 and not 4.
TEST_F(MissionControllerTest, ClockCountsScaledTimeSoPauseSlowsIt) {
  Fly();
  gm->GamePlayFun("Pause");
  Frames(120);  // two seconds of real time at 0.002
  EXPECT_EQ(gm->Timer->text, " 00 : 00 ");
  gm->GamePlayFun("Resume");
  Frames(120);
  EXPECT_EQ(gm->Timer->text, " 00 : 02 ");
}

// The offer is checked at 4.9 and 5.1 seconds, on both sides of its five-second limit.
TEST_F(MissionControllerTest, LossShowsFailPanelAndFiveSecondOffer) {
  Fly();
  LoseGunship();
  EXPECT_TRUE(gm->isFail);
  EXPECT_FALSE(gm->isStart);
  EXPECT_TRUE(Active(gm->LevelFail));
  EXPECT_TRUE(Active(gm->RewardPanal));
  EXPECT_FALSE(radar->Show);
  GameSeconds(4.9);
  EXPECT_TRUE(Active(gm->RewardPanal));
  GameSeconds(0.2);
  EXPECT_FALSE(Active(gm->RewardPanal));
  EXPECT_TRUE(Active(gm->LevelFail)) << "the fail panel stays";
  // A completion report after the loss is ignored.
  const int coins = Prefs::GetInt("Coin");
  gm->LevelComp();
  EXPECT_FALSE(Active(gm->LevelComplete));
  EXPECT_EQ(Prefs::GetInt("Coin"), coins);
}

TEST_F(MissionControllerTest, CoinReviveNeedsFiveHundredEarned) {
  struct Case {
    int reward;
    bool revived;
    int rewardAfter;
  };
  // The price is 500: with 499 nothing happens at all, 500 is just enough and 730 leaves 230.
  for (const Case c : {Case{499, false, 499}, Case{500, true, 0}, Case{730, true, 230}}) {
    SCOPED_TRACE(c.reward);
    Restart();
    Fly();
    Prefs::SetInt("Coin", 40);
    Prefs::SetInt("Reward", c.reward);
    // Health and pools are emptied so that the full values afterwards are the revive's work, and
    // the refused case can be seen to leave them low.
    GlobalGameState::myhealth = 0;
    DrainPools();
    LoseGunship();
    ammo->bulletText->text = "-";
    gm->GamePlayFun("Coins");
    EXPECT_EQ(Prefs::GetInt("Reward"), c.rewardAfter);
    EXPECT_EQ(Prefs::GetInt("Coin"), 40) << "the wallet is never touched";
    EXPECT_EQ(gm->isFail, !c.revived);
    EXPECT_EQ(Active(gm->LevelFail), !c.revived);
    EXPECT_EQ(Active(gm->RewardPanal), !c.revived);
    EXPECT_EQ(Active(gm->Player), c.revived);
    EXPECT_EQ(gm->isStart, c.revived);
    EXPECT_EQ(radar->Show, c.revived);
    EXPECT_EQ(GlobalGameState::myhealth, c.revived ? 1000 : 0);
    EXPECT_EQ(PoolsFull(), c.revived);
    EXPECT_EQ(ammo->bulletText->text, c.revived ? "1500" : "-");
  }
}

TEST_F(MissionControllerTest, DiamondReviveThenASecondLossOffersAgainForFullFiveSeconds) {
  Fly();
  Prefs::SetInt("Dia", 50);
  DrainPools();
  // The bar is lowered by hand because it is separate from the health number, and the revive must
  // reset both.
  healthBar->SetFillAmount(0.1f);
  LoseGunship();
  // Two seconds of the first offer are used up before the revive, so its timer would still be
  // running unless the revive ends it.
  GameSeconds(2);
  gm->GamePlayFun("Dia");
  EXPECT_EQ(Prefs::GetInt("Dia"), 0);
  EXPECT_EQ(GlobalGameState::myhealth, 1000);
  EXPECT_FLOAT_EQ(healthBar->fillAmount, 1);
  EXPECT_FALSE(PoolsFull()) << "a diamond revive does not refill";
  EXPECT_FALSE(Active(gm->LevelFail));
  EXPECT_FALSE(Active(gm->RewardPanal));
  EXPECT_TRUE(gm->isStart);

  gm->GamePlayFun("Dia");  // nothing left to pay with
  EXPECT_EQ(Prefs::GetInt("Dia"), 0);

  GameSeconds(1);
  LoseGunship();
  EXPECT_TRUE(Active(gm->LevelFail));
  EXPECT_TRUE(Active(gm->RewardPanal));
  // The first loss's offer would have ended here; the second one's runs its own five seconds.
  GameSeconds(3);
  // Six seconds have passed since the first loss but only three since the second, so a timer left
  // over from the first would already have closed the panel.
  EXPECT_TRUE(Active(gm->RewardPanal));
  GameSeconds(2.1);
  EXPECT_FALSE(Active(gm->RewardPanal));
}

TEST_F(MissionControllerTest, MedkitOnlyBelowFullHealth) {
  struct Case {
    float health;
    int medkits;
    bool used;
  };
  Fly();
  // Full health uses no kit, while half a point below it does. The last row needs one but has none
  // left, so health and label stay as they were.
  for (const Case c : {Case{1000, 5, false}, Case{999.5f, 5, true}, Case{300, 0, false}}) {
    SCOPED_TRACE(c.health);
    GlobalGameState::myhealth = c.health;
    Prefs::SetInt("Medkits", c.medkits);
    healthBar->SetFillAmount(0.3f);
    gm->medkitsText->text = "-";
    gm->GamePlayFun("ApplyMedkit");
    EXPECT_EQ(Prefs::GetInt("Medkits"), c.used ? c.medkits - 1 : c.medkits);
    EXPECT_EQ(GlobalGameState::myhealth, c.used ? 1000 : c.health);
    EXPECT_FLOAT_EQ(healthBar->fillAmount, c.used ? 1 : 0.3f);
    EXPECT_EQ(gm->medkitsText->text, c.used ? std::to_string(c.medkits - 1) : "-");
  }
}

TEST_F(MissionControllerTest, RefillUnlessEveryPoolIsFull) {
  struct Case {
    int bullets, missiles, guided, refills;
    bool used;
  };
  Fly();
  // One guided missile short is enough to use a refill. A pool above its full size, such as 1600
  // bullets, counts as full and is not cut back to 1500.
  const Case cases[] = {{1500, 500, 100, 5, false},
                        {1500, 500, 99, 5, true},
                        {1600, 500, 100, 5, false},
                        {0, 500, 100, 5, true},
                        {0, 0, 0, 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.bullets << "/" << c.missiles << "/" << c.guided);
    GlobalGameState::c_bulletCount = c.bullets;
    GlobalGameState::c_missileCount = c.missiles;
    GlobalGameState::c_guideMissileCount = c.guided;
    Prefs::SetInt("WeaponRefill", c.refills);
    // Changes only if a refill was really used, so the dash shows that a refused press does not
    // redraw the display.
    ammo->guideMissileText->text = "-";
    gm->GamePlayFun("WeaponRefill");
    EXPECT_EQ(Prefs::GetInt("WeaponRefill"), c.used ? c.refills - 1 : c.refills);
    if (c.used) {
      EXPECT_TRUE(PoolsFull());
    } else {
      EXPECT_EQ(GlobalGameState::c_bulletCount, c.bullets);
      EXPECT_EQ(GlobalGameState::c_guideMissileCount, c.guided);
    }
    EXPECT_EQ(ammo->guideMissileText->text, c.used ? "100" : "-");
    if (c.used) {
      EXPECT_EQ(gm->weaponRefillText->text, std::to_string(c.refills - 1));
    }
  }
}

TEST_F(MissionControllerTest, LeavingButtonsLoadTheMenuOrTheSameMission) {
  struct Case {
    int mission;
    const char* id;
    int scene;
    int isNext;
  };
  // "Next" sets IsNext after mission 18 but not after 19, where the plain menu opens. "Restart"
  // loads scene 1, the missions' own scene, and the other buttons load scene 0.
  const Case cases[] = {
      {18, "Next", 0, 1}, {19, "Next", 0, 0}, {4, "Menu", 0, 0}, {4, "Restart", 1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.id << " after " << c.mission);
    Prefs::Use(nullptr);
    // Cleared because several rows expect scene 0, and a value from the previous row would pass
    // unnoticed.
    loaded = -1;
    runtime.scenes().SetActive(1);
    MainMenuManager::Level_No = c.mission;
    auto* manager = CreateObject("GameManager")->AddComponent<GameManager>();
    manager->GamePlayFun(c.id);
    Frames(1);
    EXPECT_EQ(loaded, c.scene);
    EXPECT_EQ(Prefs::GetInt("IsNext"), c.isNext);
  }
}

TEST_F(MissionControllerTest, CompletionAfterACoinRevivePaysWhatIsLeft) {
  Fly(2);
  Prefs::SetInt("Coin", 1000);
  Prefs::SetInt("Reward", 800);
  LoseGunship();
  gm->GamePlayFun("Coins");
  // Destroys the enemies of mission 2, the one being flown, and the counter then needs up to about
  // a second to notice.
  DestroyEnemies(2);
  GameSeconds(1.1);
  EXPECT_TRUE(gm->isComp);
  EXPECT_TRUE(Active(gm->LevelComplete));
  EXPECT_FALSE(radar->Show);
  // The revive took 500 of the 800 earned, so the 1000 owned grows by the remaining 300.
  EXPECT_EQ(Prefs::GetInt("Coin"), 1300);
  EXPECT_EQ(Prefs::GetInt("Reward"), 300) << "kept until the next mission scene";
  // Once won, neither a loss nor further completion reports change anything.
  LoseGunship();
  EXPECT_FALSE(Active(gm->LevelFail));
  gm->LevelComp();
  EXPECT_EQ(Prefs::GetInt("Coin"), 1300);
}

// A controller becomes the current one only if there is no living one when it is created. The
// second never moves up, even after the first is gone; the third, created later, takes the place.
TEST_F(MissionControllerTest, FirstControllerOfTheSceneIsTheCurrentOne) {
  Build(0);
  auto* second = CreateObject("another")->AddComponent<GameManager>();
  EXPECT_EQ(GameManager::_inst.get(), gm);
  Destroy(&gm->gameObject());
  // Until the destruction is carried out the old controller still counts as living, and the third
  // would not replace it.
  runtime.world().FlushDestroyed();
  auto* third = CreateObject("third")->AddComponent<GameManager>();
  EXPECT_EQ(GameManager::_inst.get(), third) << "a destroyed controller is replaced";
  EXPECT_NE(second, third);
}

}  // namespace
}  // namespace sky

namespace sky::test {
namespace {

// Each name in braces is swapped for its key on its own, so two names side by side give two keys
// with the space between them kept.
TEST(MissionBriefingKeys, ActionNamesInBracesBecomeTheKeysBoundToThem) {
  // Without the player's settings the controls are the defaults.
  EXPECT_EQ(GameManager::WithKeys("Hold {gun} to fire, {tilt_left} {tilt_right} to turn."),
            "Hold J to fire, Left Right to turn.");
  // An unknown name keeps its braces, and a brace that is never closed ends the search without
  // losing the text after it.
  EXPECT_EQ(GameManager::WithKeys("{nothing} {gun"), "{nothing} {gun") << "left as written";
}

}  // namespace
}  // namespace sky::test
