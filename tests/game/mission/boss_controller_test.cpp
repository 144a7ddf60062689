/*
 * Plays the boss fight's controller through its briefing, loss, paid revives, victory and way back
 * to the menu. Build makes the scene by hand and Fly takes it to the point where the player can
 * act; the tests then press panel buttons through GamePlayFun and lose the gunship or destroy the
 * enemies. The controller notices losses and victories while frames run, so time has to pass after
 * each such change. Money, pools and health live in Prefs and static state, outside the scene
 * objects.
 */
#include <gtest/gtest.h>

#include "engine/prefs/prefs_store.h"
#include "game/mission/boss_game_manager.h"
#include "mission_fixture.h"
#include "support/temp_dir.h"

namespace sky {
namespace {

// The boss-fight scene built in code: two fights of one enemy each, the gunship, the panels,
// the HUD's labels, objective counter, radar and ammunition display.
class BossControllerTest : public test::MissionWorld {
 protected:
  // The scene number and Level_No come first because the controller is created further down and
  // works from them. The controller's references are filled in afterwards, so no frame may run
  // before Build returns.
  void Build(int fight) {
    runtime.scenes().SetActive(2);
    MainMenuManager::Level_No = fight;
    SceneObject* hud = CreateObject("HUD");
    counter = hud->AddComponent<LeaveEnemy>();
    SceneObject* bar = CreateObject("WeaponBar");
    ammo = bar->AddComponent<LeaveBullets>();
    ammo->bulletText = Label("bullets");
    ammo->missileText = Label("missiles");
    ammo->guideMissileText = Label("guided");
    SceneObject* pilot = CreateObject("pilot");
    auto* control = pilot->AddComponent<PlayerControl>();  // becomes PlayerControl::ints
    control->HealthBar = Label("health")->gameObject().AddComponent<Image>();
    control->SetEnabled(false);  // flight is not under test here
    radar = CreateObject("Radar")->AddComponent<RadarSystem>();
    radar->Navtexture = {Assets::RegisterTexture("radar_blip", 16, 16)};

    SceneObject* manager = CreateObject("GameManager");
    bgm = manager->AddComponent<BossGameManager>();
    // The counter reports a finished fight to this object, which is how destroying the enemies
    // leads to completion.
    counter->BGM = manager;
    bgm->Player = Inactive("Player");
    bgm->HeliCopters.emplace_back(CreateObject("Heli0"));
    bgm->HeliCopters.front()->transform().SetParent(bgm->Player.get(), false);
    // Both fights start inactive with their own start point and enemy beneath them, so only the
    // chosen one comes alive. Their start points differ, (0, 70, 0) and (50, 70, 0), which lets a
    // test see which one was used.
    for (int f = 0; f < 2; ++f) {
      SceneObject* level = Inactive("Fight" + std::to_string(f));
      bgm->Levels.emplace_back(level);
      bgm->instruc.push_back("Boss fight " + std::to_string(f));
      SceneObject* start = CreateObject("Start");
      start->SetTag("StartingPoint");
      start->transform().SetParent(level, false);
      start->transform().SetLocalPosition({50.0f * f, 70, 0});
      SceneObject* boss = CreateObject("Boss");
      boss->SetTag("Enemy");
      boss->transform().SetParent(level, false);
      bosses.push_back(boss);
    }
    bgm->LevelComplete = Inactive("LevelComplete");
    bgm->LevelFail = Inactive("LevelFail");
    bgm->LevelPause = Inactive("LevelPause");
    // Created active, unlike the other panels, so that a test can see "OK" close it.
    bgm->InstructionPanal = CreateObject("InstructionPanal");
    bgm->RewardPanal = Inactive("RewardPanal");
    bgm->Timer = Label("timer");
    bgm->Coin = Label("coin");
    bgm->inst = Label("instructions");
    bgm->medkitsText = Label("medkits");
    bgm->weaponRefillText = Label("refills");
    bgm->radarSys = radar;
  }
  // The fight running: built, first frame done and "OK" pressed.
  void Fly(int fight = 0) {
    // The frame must come before "OK": it places the gunship and starts the fight that "OK" then
    // opens for flying.
    Build(fight);
    Frames(1);
    bgm->GamePlayFun("OK");
  }
  // An inactive player object is what the controller takes for a loss, and it needs a frame to
  // notice.
  void LoseGunship() {
    bgm->Player->SetActive(false);
    Frames(1);
  }
  void DrainPools() {
    GlobalGameState::c_bulletCount = 3;
    GlobalGameState::c_missileCount = 2;
    GlobalGameState::c_guideMissileCount = 1;
  }
  // These are the exact sizes of full pools, so an overfilled pool fails here too.
  static bool PoolsFull() {
    return GlobalGameState::c_bulletCount == 1500 && GlobalGameState::c_missileCount == 500 &&
           GlobalGameState::c_guideMissileCount == 100;
  }
  // Looks at the object's own switch and not its parents'; an empty reference counts as not
  // active.
  static bool Active(const Ref<SceneObject>& o) { return o && o->activeSelf(); }

  BossGameManager* bgm = nullptr;
  LeaveEnemy* counter = nullptr;
  LeaveBullets* ammo = nullptr;
  RadarSystem* radar = nullptr;
  // Build appends to this list and never empties it, so a test that builds twice must clear it in
  // between.
  std::vector<SceneObject*> bosses;
};

TEST_F(BossControllerTest, TheWorldRunsBehindTheBriefingWhileTheGunshipWaitsForOk) {
  // Stands for earnings left from an earlier fight; creating the controller must already wipe
  // them, before any frame runs.
  Prefs::SetInt("Reward", 300);
  Build(1);
  EXPECT_EQ(Prefs::GetInt("Reward"), 0) << "zeroed on creation";
  EXPECT_FALSE(bgm->isStart1);
  Frames(1);
  PlayerControl::LetsGo = false;  // as the gunship shuts its gate on its first frame
  EXPECT_TRUE(Active(bgm->Levels[1]));
  EXPECT_FALSE(Active(bgm->Levels[0]));
  EXPECT_EQ(bgm->inst->text, "Boss fight 1");
  EXPECT_EQ(bgm->Player->transform().position(), Vec3(50, 70, 0));
  EXPECT_TRUE(Active(bgm->Player));
  EXPECT_TRUE(bgm->isStart1);
  EXPECT_FLOAT_EQ(Time::timeScale(), 1) << "not held still behind the instruction panel";
  const double before = Time::time();
  GameSeconds(3);
  EXPECT_NEAR(Time::time() - before, 3, 0.05) << "the fight's world keeps its own time";
  EXPECT_FALSE(PlayerControl::LetsGo) << "the gunship cannot fly before OK";
  EXPECT_FALSE(bgm->Starttimer);

  // Switched off by hand, since a radar that was already on could not show whether "OK" touches
  // it.
  radar->Show = false;
  bgm->GamePlayFun("OK");
  EXPECT_TRUE(PlayerControl::LetsGo);
  EXPECT_TRUE(bgm->Starttimer);
  EXPECT_FALSE(Active(bgm->InstructionPanal));
  EXPECT_FALSE(radar->Show) << "OK leaves the radar as it is";
}

TEST_F(BossControllerTest, NextReopensTheBossListAfterEveryFight) {
  for (int fight : {0, 4}) {
    SCOPED_TRACE(fight);
    Prefs::Use(nullptr);
    // No scene has this number, so the 0 checked below must come from this pass and not from the
    // one before.
    loaded = -1;
    MainMenuManager::Level_No = fight;
    auto* manager = CreateObject("GameManager")->AddComponent<BossGameManager>();
    manager->GamePlayFun("Next");
    // The load asked for by "Next" takes place in the following frame.
    Frames(1);
    EXPECT_EQ(loaded, 0);
    EXPECT_EQ(Prefs::GetInt("IsNext1"), 1);
    EXPECT_EQ(Prefs::GetInt("IsNext"), 0);
  }
  // The menu, on its first frame, opens the boss list and clears the wish.
  runtime.scenes().SetActive(0);
  // Starts closed, and the IsNext1 mark left by the loop above is what makes the menu open it.
  SceneObject* page = Inactive("BossPanal");
  auto* menu = CreateObject("MainMenuManager")->AddComponent<MainMenuManager>();
  menu->BossPanal = page;
  Frames(1);
  EXPECT_TRUE(page->activeSelf());
  EXPECT_EQ(Prefs::GetInt("IsNext1"), 0);
}

TEST_F(BossControllerTest, ASecondLossAfterADiamondReviveFailsTheFightAgain) {
  Fly();
  // A revive costs 50 diamonds, which leaves 70 of the 120.
  Prefs::SetInt("Dia", 120);
  DrainPools();
  LoseGunship();
  EXPECT_TRUE(bgm->isFail);
  EXPECT_FALSE(bgm->isStart1);
  bgm->GamePlayFun("Dia");
  EXPECT_EQ(Prefs::GetInt("Dia"), 70);
  EXPECT_TRUE(bgm->isStart1);
  EXPECT_FALSE(bgm->isFail);
  EXPECT_FALSE(PoolsFull()) << "a diamond revive does not refill";
  EXPECT_TRUE(radar->Show);

  // The gunship flies for a second before it is lost again, so the second loss is a new event that
  // the controller must notice afresh.
  GameSeconds(1);
  LoseGunship();
  EXPECT_TRUE(bgm->isFail);
  EXPECT_TRUE(Active(bgm->LevelFail));
  EXPECT_TRUE(Active(bgm->RewardPanal));
  // The offer closes after five seconds while the fail panel stays.
  GameSeconds(5.1);
  EXPECT_FALSE(Active(bgm->RewardPanal));
  EXPECT_TRUE(Active(bgm->LevelFail));
}

TEST_F(BossControllerTest, ACoinReviveRefillsTheWeaponsAndADiamondReviveDoesNot) {
  struct Case {
    const char* id;
    int reward, diamonds;
    bool refilled;
  };
  // Coins are taken from the fight's own earnings at 500 a revive, so 650 leaves 150. The diamond
  // row has exactly the 50 it needs.
  for (const Case c : {Case{"Coins", 650, 0, true}, Case{"Dia", 0, 50, false}}) {
    SCOPED_TRACE(c.id);
    Restart();
    bosses.clear();
    Fly();
    Prefs::SetInt("Reward", c.reward);
    Prefs::SetInt("Dia", c.diamonds);
    DrainPools();
    LoseGunship();
    // The dash must survive a diamond revive, because without a refill the display is not redrawn.
    ammo->bulletText->text = "-";
    bgm->GamePlayFun(c.id);
    EXPECT_TRUE(Active(bgm->Player));
    EXPECT_FALSE(bgm->isFail);
    EXPECT_EQ(GlobalGameState::myhealth, 1000);
    EXPECT_EQ(PoolsFull(), c.refilled);
    EXPECT_EQ(ammo->bulletText->text, c.refilled ? "1500" : "-");
    EXPECT_EQ(Prefs::GetInt("Reward"), c.reward >= 500 ? c.reward - 500 : c.reward);
  }
}

TEST_F(BossControllerTest, TheFightIsSavedBeforeItsEarningsArePaid) {
  test::TempDir dir("sky-boss");
  // The payment changes only the values in memory, so a second store loaded from the same file
  // shows what had been written when the fight was won.
  PrefsStore store(dir / "prefs.json");
  Prefs::Use(&store);
  Fly();
  Prefs::SetInt("Coin", 100);
  Prefs::SetInt("Reward", 900);
  // Takes the other fight's enemy as well, so nothing is left for the counter to find.
  for (SceneObject* boss : bosses) Destroy(boss);
  GameSeconds(1.2);  // the objective counter's next count finds nothing left
  EXPECT_TRUE(bgm->isComp);
  EXPECT_TRUE(Active(bgm->LevelComplete));
  EXPECT_FALSE(radar->Show);
  // The 100 coins owned plus the 900 earned.
  EXPECT_EQ(Prefs::GetInt("Coin"), 1000);
  PrefsStore saved(dir / "prefs.json");
  saved.Load();
  EXPECT_EQ(saved.GetInt("Coin"), 100) << "the save came before the payment";
  EXPECT_EQ(saved.GetInt("Reward"), 900);
  bgm->LevelComp();  // a second report changes nothing
  EXPECT_EQ(Prefs::GetInt("Coin"), 1000);
  // The store is local to this test, so Prefs must let go of it before it is destroyed.
  Prefs::Use(nullptr);
}

TEST_F(BossControllerTest, AWatchedVideoRevivesTheBossFightWithAFullRefill) {
  // Added to an active object with nothing configured, so it takes the default placement, the one
  // made ready below.
  CreateObject("AdsManager")->AddComponent<AdsManager>();
  Fly();
  DrainPools();
  LoseGunship();
  second.SetReady("rewardedVideo", true);
  bgm->GamePlayFun("WatchAds");
  ASSERT_TRUE(second.showing());
  second.End(ShowResult::Finished);
  EXPECT_TRUE(Active(bgm->Player));
  EXPECT_TRUE(bgm->isStart1);
  EXPECT_TRUE(PoolsFull());
}

}  // namespace
}  // namespace sky
