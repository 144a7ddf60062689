/*
 * Checks what DamageManager does with hits: the hit points taken, the share shown on the health
 * bar, the effects and wreck left behind, and the coins paid. Tests call ApplyDamage directly with
 * a source object whose tag decides the kind of death. Effects and wrecks can be counted right
 * after the call, but the unit itself goes with the next frame, so its removal and the stored
 * reward are checked after Frames. Templates come out as root objects with "(Clone)" added to
 * their names, which is how Count and FindObject find them.
 */
#include "game/damage/damage_manager.h"

#include <string>

#include "game/damage/combat_fixture.h"
#include "game/damage/enemy_health_bar.h"
#include "game/state/prefs_keys.h"
#include "platform/physics.h"
#include "platform/reflect.h"
#include "platform/ui.h"

namespace sky {
namespace {

// An enemy helicopter with hit points, a health bar with its fill image, hit and crash effects
// and a wreck, worth 50 coins.
class DamageManagerTest : public test::CombatTest {
 protected:
  void SetUp() override {
    unit = Make("HelicopterEnemy", {10, 50, 0});
    unit->transform().SetRotation(Quat::Euler(0, 90, 0));
    manager = unit->AddComponent<DamageManager>();
    bar = unit->AddComponent<enemyHealthBar>();
    bar->hat = CreateObject("hat")->AddComponent<Image>();
    // The position in the list matters: entry 0 is left by a death on "water", entry 1 by one on
    // "Terrain", and entry 4 appears at a hit.
    manager->paticle = {MakeTemplate("splash"), MakeTemplate("crash"), MakeTemplate("unused"),
                        MakeTemplate("unused"), MakeTemplate("hit")};
    manager->Effect = MakeTemplate("wreck");
    manager->Reward = 50;
    shell = Make("bullet_normal(Clone)", {}, "Bullet");
    // Lets the components start, which is when the bar takes its maximum of 750.
    Frames();
  }
  bool UnitAlive() const { return FindObject("HelicopterEnemy") != nullptr; }
  int Reward() const { return Prefs::GetInt(keys::Reward); }

  SceneObject* unit = nullptr;
  DamageManager* manager = nullptr;
  enemyHealthBar* bar = nullptr;
  SceneObject* shell = nullptr;
};

TEST_F(DamageManagerTest, EveryHitCostsTwoHundredWhateverItsStrength) {
  for (int strength : {0, 1, 10000}) {
    SCOPED_TRACE(strength);
    manager->HP = 750;
    // Three hits take 600 whatever the strength, so 750 falls to 150 and the fill to 150 / 750 =
    // 0.2. A fourth hit would bring the hit points to -50, which the bar records as 0.
    for (int i = 0; i < 3; ++i) manager->ApplyDamage(strength, shell);
    EXPECT_FLOAT_EQ(manager->HP, 150);
    EXPECT_FLOAT_EQ(bar->hat->fillAmount, 0.2f);
    EXPECT_FLOAT_EQ(bar->health, 150);
  }
  Frames();
  ASSERT_TRUE(UnitAlive());
  EXPECT_EQ(Reward(), 0);
  manager->ApplyDamage(1, shell);
  EXPECT_FLOAT_EQ(bar->health, 0) << "the bar records no negative health";
  EXPECT_FLOAT_EQ(bar->hat->fillAmount, 0);
  EXPECT_EQ(Count("wreck(Clone)"), 1);
  Frames();
  EXPECT_FALSE(UnitAlive());
  EXPECT_EQ(Reward(), 50);
}

TEST_F(DamageManagerTest, BarStartsFullFromMaxHealthNotFromHitPoints) {
  SceneObject* other = Make("f16a", {});
  auto* m = other->AddComponent<DamageManager>();
  auto* b = other->AddComponent<enemyHealthBar>();
  b->hat = CreateObject("hat2")->AddComponent<Image>();
  EXPECT_FLOAT_EQ(b->health, 1000);
  EXPECT_FLOAT_EQ(b->maxHealth, 1000);
  // Set before the first frame to show that the bar ignores it: the bar starts at 750 and full.
  // The hit then leaves 500 - 200 = 300, so the fill drops straight from 1 to 0.4.
  m->HP = 500;
  Frames();
  EXPECT_FLOAT_EQ(b->health, 750);
  EXPECT_FLOAT_EQ(b->maxHealth, 750);
  EXPECT_FLOAT_EQ(b->hat->fillAmount, 1);
  m->ApplyDamage(1, shell);
  EXPECT_FLOAT_EQ(b->hat->fillAmount, 300.0f / 750);
}

TEST_F(DamageManagerTest, FatalHitLeavesWreckOrCrashEffectBySourceTag) {
  struct Case {
    const char* tag;
    const char* left;
  };
  const Case cases[] = {
      {"water", "splash(Clone)"}, {"Terrain", "crash(Clone)"}, {"Bullet", "wreck(Clone)"}};
  const char* const effects[] = {"splash(Clone)", "crash(Clone)", "wreck(Clone)"};
  int reward = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    SceneObject* jet = Make("f16a", {0, 80, 0});
    auto* m = jet->AddComponent<DamageManager>();
    m->paticle = manager->paticle;
    m->Effect = manager->Effect;
    m->Reward = 50;
    // One hit takes exactly 200, so this also shows that reaching 0 is fatal, not only going below
    // it.
    m->HP = 200;
    Frames();
    // Objects left by earlier rows may still be in the world, so the test compares counts before
    // and after the hit.
    int before[3];
    for (int i = 0; i < 3; ++i) before[i] = Count(effects[i]);
    m->ApplyDamage(1, Make("source", {}, c.tag));
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(Count(effects[i]) - before[i], std::string(effects[i]) == c.left ? 1 : 0)
          << effects[i];
    Frames();
    EXPECT_EQ(FindObject("f16a"), nullptr);
    // The expected total grows by 50 inside the check, to 50, 100 and 150 over the three rows.
    EXPECT_EQ(Reward(), reward += 50) << "a crash pays the reward too";
  }
}

TEST_F(DamageManagerTest, OnlyTheFallingJetWreckIsRaisedTwoUnits) {
  for (const char* name : {"f16a_Dead_off", "f16a_Dead"}) {
    SCOPED_TRACE(name);
    SceneObject* jet = Make("f16a", {5, 60, -3});
    jet->transform().SetRotation(Quat::Euler(10, 45, 0));
    auto* m = jet->AddComponent<DamageManager>();
    m->Effect = MakeTemplate(name);
    m->HP = 1;
    Frames();
    m->ApplyDamage(1, shell);
    SceneObject* wreck = FindObject(std::string(name) + "(Clone)");
    ASSERT_NE(wreck, nullptr);
    const float lift = std::string(name) == "f16a_Dead_off" ? 2 : 0;
    EXPECT_LT(Distance(wreck->transform().position(), Vec3{5, 60 + lift, -3}), 1e-4f);
    // The dead jet can still be read here because no frame has run since the fatal hit.
    EXPECT_LT(Angle(wreck->transform().rotation(), jet->transform().rotation()), 0.01f);
    Frames();
  }
}

TEST_F(DamageManagerTest, TwoFatalHitsInOneFramePayOnceAndLeaveTwoWrecks) {
  // The first hit brings 100 to -100 and the second arrives before the unit is removed. Each fatal
  // hit makes a wreck, but the reward is paid once.
  manager->HP = 100;
  manager->ApplyDamage(1, shell);
  manager->ApplyDamage(1, shell);
  Frames();
  EXPECT_FALSE(UnitAlive());
  EXPECT_EQ(Count("wreck(Clone)"), 2);
  EXPECT_EQ(Reward(), 50);
}

TEST_F(DamageManagerTest, HitEffectsGoAfterTwoSecondsAlsoWhenTheUnitDied) {
  // The first hit leaves 200 and the second, one second later, kills. After 1.05 s more the first
  // effect is past its two seconds and the second is not; another second ends that one too,
  // although its unit is long gone.
  manager->HP = 400;
  manager->ApplyDamage(1, shell);
  RunFor(1);
  manager->ApplyDamage(1, shell);
  EXPECT_EQ(Count("hit(Clone)"), 2);
  Frames();
  EXPECT_FALSE(UnitAlive());
  RunFor(1.05);
  EXPECT_EQ(Count("hit(Clone)"), 1);
  RunFor(1);
  EXPECT_EQ(Count("hit(Clone)"), 0);
}

// A mission's kills do not pile their splashes and crashes up; the wreck is left to its own rules.
TEST_F(DamageManagerTest, SplashAndCrashEffectsGoAfterTwoSeconds) {
  for (const char* tag : {"water", "Terrain"}) {
    SCOPED_TRACE(tag);
    SceneObject* jet = Make("f16a", {0, 80, 0});
    auto* m = jet->AddComponent<DamageManager>();
    m->paticle = manager->paticle;
    m->HP = 200;
    Frames();
    m->ApplyDamage(1, Make("source", {}, tag));
    const std::string left = std::string(tag) == "water" ? "splash(Clone)" : "crash(Clone)";
    // The checks at 1.9 s and 2.1 s enclose the two-second lifetime from both sides.
    RunFor(1.9);
    EXPECT_EQ(Count(left), 1);
    RunFor(0.2);
    EXPECT_EQ(Count(left), 0);
  }
}

TEST_F(DamageManagerTest, UnitWithoutBarEffectsOrWreckStillDiesAndPays) {
  SceneObject* drone = Make("Drone", {});
  auto* m = drone->AddComponent<DamageManager>();
  m->Reward = 30;
  Frames();
  // Four hits take 800 points, enough to kill a unit whose HP was left at its default.
  for (int i = 0; i < 4; ++i) m->ApplyDamage(1, shell);
  Frames();
  EXPECT_EQ(FindObject("Drone"), nullptr);
  EXPECT_EQ(Reward(), 30);
}

TEST_F(DamageManagerTest, WreckCarriesOnWithTheUnitsVelocity) {
  auto* body = unit->AddComponent<Rigidbody>();
  body->useGravity = false;
  // The wreck needs a Rigidbody of its own to take over a velocity.
  manager->Effect = MakeTemplate<Rigidbody>("wreck");
  Frames();
  body->SetVelocity({0, 0, 30});
  manager->HP = 1;
  manager->ApplyDamage(1, shell);
  SceneObject* wreck = FindObject("wreck(Clone)");
  ASSERT_NE(wreck, nullptr);
  EXPECT_LT(Distance(wreck->GetComponent<Rigidbody>()->velocity(), Vec3{0, 0, 30}), 1e-3f);
}

}  // namespace
}  // namespace sky
