/*
 * Checks the game state that outlives a scene: preferences such as coins, unlocks and supplies,
 * and class-wide values such as health, ammunition pools and mission totals. Wallet keeps its sums
 * in the preferences, so the tests write a key directly and read it back through Wallet, or the
 * other way round. Class-wide values return to their starting figures through ClassState::Reset,
 * which also runs callbacks that other subsystems add.
 */
#include <gtest/gtest.h>

#include <limits>

#include "game/state/chosen_level.h"
#include "game/state/class_state.h"
#include "game/state/first_run.h"
#include "game/state/global_engine.h"
#include "game/state/global_game_state.h"
#include "game/state/mission_stats.h"
#include "game/state/prefs_keys.h"
#include "game/state/wallet.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/reflect.h"
#include "support/headless_world.h"

namespace sky {
namespace {

class StateTest : public test::HeadlessWorld {
 protected:
  // Preferences and class-wide values do not belong to the test object, so both are set up afresh
  // before each test; otherwise the coins or rounds left by one would change the figures the next
  // expects.
  void SetUp() override {
    Prefs::Use(nullptr);
    ClassState::Reset();
  }
};

TEST_F(StateTest, FreshInstallationDefaults) {
  WriteFirstRunDefaults();
  EXPECT_EQ(Prefs::GetInt("Coin"), 0);
  EXPECT_EQ(Prefs::GetInt("Dia"), 0);
  EXPECT_EQ(Prefs::GetInt("Medkits"), 5);
  EXPECT_EQ(Prefs::GetInt("WeaponRefill"), 5);
  EXPECT_EQ(Prefs::GetInt("LevelsUnlocked"), 0);
  EXPECT_EQ(Prefs::GetString("Heli0"), "Unlocked");
  EXPECT_EQ(Prefs::GetString(keys::HeliKey(1)), "");
  EXPECT_EQ(Prefs::GetString(keys::HeliKey(2)), "") << "Heli2 and higher stay locked";
}

TEST_F(StateTest, SecondStartKeepsStoredValuesAndRewritesHeli0) {
  WriteFirstRunDefaults();
  Prefs::SetInt("Coin", 740);
  Prefs::SetInt("Dia", 12);
  Prefs::SetInt("LevelsUnlocked", 7);
  Prefs::SetInt("Medkits", 2);
  // Zero is a stored value like any other: it must not be taken for a missing key and topped up to
  // 5 again.
  Prefs::SetInt("WeaponRefill", 0);
  // The one key that is written on every start, so the first gunship is available even if its
  // entry was blanked.
  Prefs::SetString("Heli0", "");
  WriteFirstRunDefaults();
  EXPECT_EQ(Prefs::GetInt("Coin"), 740);
  EXPECT_EQ(Prefs::GetInt("Dia"), 12);
  EXPECT_EQ(Prefs::GetInt("LevelsUnlocked"), 7);
  EXPECT_EQ(Prefs::GetInt("Medkits"), 2);
  EXPECT_EQ(Prefs::GetInt("WeaponRefill"), 0);
  EXPECT_EQ(Prefs::GetString("Heli0"), "Unlocked");
}

// Saved progress is found by these exact strings, so a change in how they are composed would leave
// existing entries unread.
TEST_F(StateTest, ComposedKeys) {
  EXPECT_EQ(keys::HeliKey(0), "Heli0");
  EXPECT_EQ(keys::HeliKey(12), "Heli12");
  EXPECT_EQ(keys::PurchaseKey("Apache_Desert"), "Apache_DesertTex");
  EXPECT_EQ(keys::LevelStatusKey(9), "level9Status");
}

TEST_F(StateTest, FirstFrameRestoresHealthButNotAmmunition) {
  // A mission left the gunship hurt and short of rounds; the next mission scene starts.
  GlobalGameState::myhealth = 120;
  GlobalGameState::c_bulletCount = 37;
  std::vector<std::string> lines;
  auto old = SetLogSink([&](LogLevel, std::string_view l) { lines.emplace_back(l); });
  SceneObject* o = CreateObject("state");
  o->AddComponent<GlobalGameState>();
  Frames(1);
  // The sink writes into the local vector by reference, so the previous one has to go back before
  // the test returns.
  SetLogSink(std::move(old));
  EXPECT_EQ(GlobalGameState::myhealth, 1000);
  EXPECT_EQ(GlobalGameState::c_bulletCount, 37) << "the pools carry over between missions";
  EXPECT_EQ(lines, std::vector<std::string>{"Camera not assigned!"});
}

TEST_F(StateTest, CameraAssignedLogsNothing) {
  std::vector<std::string> lines;
  auto old = SetLogSink([&](LogLevel, std::string_view l) { lines.emplace_back(l); });
  SceneObject* cam = CreateObject("Main Camera");
  // The camera is assigned before the first frame runs, because that is when a missing one is
  // logged.
  CreateObject("state")->AddComponent<GlobalGameState>()->cam = cam;
  Frames(1);
  SetLogSink(std::move(old));
  EXPECT_TRUE(lines.empty());
}

TEST_F(StateTest, ClassStateOfAFreshRun) {
  EXPECT_EQ(GlobalGameState::maxHealth, 1000);
  EXPECT_EQ(GlobalGameState::c_bulletCount, 1500);
  EXPECT_EQ(GlobalGameState::c_missileCount, 500);
  EXPECT_EQ(GlobalGameState::c_guideMissileCount, 100);
  EXPECT_TRUE(GlobalEngine::soundEnable);
  EXPECT_TRUE(GlobalEngine::musicEnable);
  EXPECT_EQ(GlobalEngine::maxLevel, 0);
}

TEST_F(StateTest, ResetPutsBackEveryClassWideValue) {
  GlobalGameState::myhealth = 3;
  GlobalGameState::c_missileCount = 0;
  GlobalEngine::maxLevel = 12;
  ChosenLevel::Level_No = 7;
  // Each part of the mission record is made non-zero first, so that the checks after the reset
  // cannot pass on values that were never touched.
  MissionStats::Start(12);
  MissionStats::AddShot(3);
  MissionStats::AddKill("Drone", 50, {}, 14);
  // Static because a later Reset, such as the one in the next test's SetUp, may still call the
  // callback after this function has returned.
  static int resets = 0;
  ClassState::Add([] { ++resets; });
  ClassState::Reset();
  EXPECT_EQ(GlobalGameState::myhealth, 1000);
  EXPECT_EQ(GlobalGameState::c_missileCount, 500);
  EXPECT_EQ(GlobalEngine::maxLevel, 0);
  EXPECT_EQ(ChosenLevel::Level_No, 0);
  EXPECT_EQ(MissionStats::totals().shots, 0);
  EXPECT_EQ(MissionStats::totals().kills, 0);
  EXPECT_FALSE(MissionStats::totals().running);
  EXPECT_TRUE(MissionStats::kills().empty());
  // Exactly one also means that adding the callback does not run it; only the reset does.
  EXPECT_EQ(resets, 1) << "a subsystem's own values go back with the rest";
}

TEST_F(StateTest, HealthAndPoolsChangeThroughTheirOperations) {
  GlobalGameState::Damage(15);
  GlobalGameState::Damage(20);
  // Hits add up: 1000 - 15 - 20 = 965.
  EXPECT_EQ(GlobalGameState::myhealth, 965);
  EXPECT_FALSE(GlobalGameState::HealthFull());
  GlobalGameState::Heal();
  EXPECT_EQ(GlobalGameState::myhealth, 1000);
  EXPECT_TRUE(GlobalGameState::HealthFull());

  using Pool = GlobalGameState::Pool;
  GlobalGameState::TakeFromPool(Pool::Missiles);
  EXPECT_EQ(GlobalGameState::c_missileCount, 499);
  EXPECT_EQ(GlobalGameState::PoolLeft(Pool::Missiles), 499);
  // One missing missile is enough: the pools count as full only when none of them is short.
  EXPECT_FALSE(GlobalGameState::PoolsFull());
  GlobalGameState::c_guideMissileCount = 1;
  GlobalGameState::TakeFromPool(Pool::GuideMissiles);
  // The second take finds the pool already empty: 1, then 0, then still 0.
  GlobalGameState::TakeFromPool(Pool::GuideMissiles);
  EXPECT_EQ(GlobalGameState::c_guideMissileCount, 0) << "a pool never goes below 0";
  EXPECT_EQ(GlobalGameState::c_bulletCount, 1500) << "the other pools are untouched";
  GlobalGameState::RefillPools();
  EXPECT_TRUE(GlobalGameState::PoolsFull());
}

TEST_F(StateTest, WalletSumsStopAtTheEndsOfTheIntRange) {
  using Limits = std::numeric_limits<int>;
  Wallet::AddCoins(250);
  Wallet::AddCoins(-100);
  Wallet::AddDiamonds(5);
  Wallet::AddReward(40);
  // Negative amounts are spending, through the same call: 250 - 100 = 150.
  EXPECT_EQ(Prefs::GetInt("Coin"), 150);
  EXPECT_EQ(Prefs::GetInt("Dia"), 5);
  EXPECT_EQ(Prefs::GetInt("Reward"), 40);
  Prefs::SetInt("Coin", Limits::max() - 10);
  // The plain sum would pass the largest int by 90, and signed overflow is undefined in C++, so
  // the limit has to be applied without ever forming that sum in an int.
  Wallet::AddCoins(100);
  EXPECT_EQ(Wallet::coins(), Limits::max());
  Prefs::SetInt("Reward", Limits::min() + 1);
  // The lower end works the same way: one above the minimum, less 5, stops at the minimum instead
  // of wrapping round to a large positive reward.
  Wallet::AddReward(-5);
  EXPECT_EQ(Wallet::reward(), Limits::min());
  Wallet::ClearReward();
  EXPECT_EQ(Wallet::reward(), 0);
  // The mission's own count of what its kills earned stops there too.
  MissionStats::AddKill("Jet", Limits::max() - 1, {}, 1);
  // The first kill leaves the total one below the maximum, so adding 2 would go one past it; the
  // total stays at the maximum.
  MissionStats::AddKill("Jet", 2, {}, 2);
  EXPECT_EQ(MissionStats::totals().reward, Limits::max());
}

}  // namespace
}  // namespace sky
