/*
 * Wears the gunship down contact by contact and checks its health, its bar and the hit flash. Most
 * tests hand PlayerControl a made-up collision and read the shared GlobalGameState::myhealth, the
 * bar's fill and the overlays' alphas straight afterwards; the fade needs frames to run, and the
 * last test sends a real bullet through physics. Health starts at 1000, enemy bullets cost 15 and
 * enemy rockets 20, and the gunship is switched off at zero or below.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "game/damage/combat_fixture.h"
#include "game/player/damage.h"
#include "game/player/hitted_gui.h"
#include "game/player/player_control.h"
#include "game/state/class_state.h"
#include "platform/physics.h"
#include "platform/reflect.h"
#include "platform/ui.h"

namespace sky {
namespace {

// The gunship with its health bar (full at a fill of 0.8) and a hit flash of seven overlays.
class HealthGunshipTest : public test::CombatTest {
 protected:
  void SetUp() override {
    // The health is class-wide state, so it is reset before the gunship is made and again in
    // TearDown for whatever test follows.
    ClassState::Reset();
    gunship = Make("Player", {0, 60, 0}, "Player");
    control = gunship->AddComponent<PlayerControl>();
    control->HealthBar = CreateObject("HealthBar")->AddComponent<Image>();
    control->HealthBar->fillAmount = 0.8f;
    flash = CreateObject("UI Root")->AddComponent<HittedGUI>();
    for (int i = 0; i < 7; ++i) {
      Image* overlay = CreateObject("overlay")->AddComponent<Image>();
      overlay->color = Color{1, 1, 1, 0};
      flash->hittedGUI.emplace_back(overlay);
    }
    control->hittedGUI = flash;
    Frames();
  }
  void TearDown() override { ClassState::Reset(); }

  void Touch(const std::string& name) {
    Collision c;
    // Only the other object is filled in, and its name is all that differs between calls, so the
    // cost depends on the name.
    c.gameObject = Make(name, {});
    control->OnCollisionEnter(c);
  }
  float Bar() const { return control->HealthBar->fillAmount; }
  std::vector<float> Alphas() const {
    std::vector<float> a;
    for (const Ref<Image>& i : flash->hittedGUI) a.push_back(i->color.a);
    return a;
  }

  SceneObject* gunship = nullptr;
  PlayerControl* control = nullptr;
  HittedGUI* flash = nullptr;
};

TEST_F(HealthGunshipTest, SixtySeventhEnemyBulletKills) {
  // Both bullet names cost the same: 66 * 15 = 990 leaves 10, and the next takes it to -5.
  for (int i = 0; i < 66; ++i) Touch(i % 2 ? "bullet_enemy(Clone)" : "bullet_enemy air(Clone)");
  EXPECT_FLOAT_EQ(GlobalGameState::myhealth, 10);
  EXPECT_NEAR(Bar(), 0.8f * 10 / 1000, 1e-6f);
  EXPECT_TRUE(gunship->activeSelf());
  Touch("bullet_enemy(Clone)");
  EXPECT_FLOAT_EQ(GlobalGameState::myhealth, -5);
  // Health of -5 would give a fill of -0.004; the bar stops at 0.
  EXPECT_FLOAT_EQ(Bar(), 0) << "the bar shows empty";
  EXPECT_FALSE(gunship->activeSelf());
}

TEST_F(HealthGunshipTest, FiftyRocketsKillExactly) {
  for (int i = 0; i < 49; ++i) Touch("bullet_rocket enemy(Clone)");
  EXPECT_FLOAT_EQ(GlobalGameState::myhealth, 20);
  EXPECT_TRUE(gunship->activeSelf());
  Touch("bullet_rocket enemy(Clone)");
  EXPECT_FLOAT_EQ(GlobalGameState::myhealth, 0);
  EXPECT_FALSE(gunship->activeSelf());
}

TEST_F(HealthGunshipTest, OtherContactsCostNothingButRedrawTheBar) {
  GlobalGameState::myhealth = 500;  // a medkit's refill, written from outside
  // The last name is an enemy bullet's without "(Clone)", so the match is on the whole name. The
  // bar follows the outside refill on the next contact: 0.8 * 500 / 1000 = 0.4.
  for (const char* name : {"Terrain", "bullet_normal(Clone)", "HelicopterEnemy", "bullet_enemy"}) {
    Touch(name);
    EXPECT_FLOAT_EQ(GlobalGameState::myhealth, 500) << name;
    EXPECT_FLOAT_EQ(Bar(), 0.4f) << name;
  }
}

TEST_F(HealthGunshipTest, RocketLightsEveryOverlayAndTheFlashFades) {
  Touch("bullet_rocket enemy(Clone)");
  EXPECT_EQ(Alphas(), std::vector<float>(7, 0.5f));
  RunFor(1);
  // The alpha falls by 0.2 a second from 0.5, so it reaches zero after 2.5 seconds.
  for (float a : Alphas()) EXPECT_NEAR(a, 0.3f, 0.01f);
  RunFor(1.6);
  for (float a : Alphas()) EXPECT_LE(a, 0) << "gone 2.5 seconds after the hit";
  const std::vector<float> settled = Alphas();
  Frames(10);
  // Once dark, the overlays stop changing, so the alpha does not run on below zero.
  EXPECT_EQ(Alphas(), settled);
}

TEST_F(HealthGunshipTest, BulletLightsOneOrTwoOfTheFirstFive) {
  for (uint64_t seed = 1; seed <= 40; ++seed) {
    Rng().Seed(seed);
    // No frame runs between the rounds to fade the last flash, so it is cleared by hand.
    for (const Ref<Image>& i : flash->hittedGUI) i->color.a = 0;
    Touch("bullet_enemy(Clone)");
    const std::vector<float> a = Alphas();
    const int lit = static_cast<int>(std::count(a.begin(), a.begin() + 5, 0.5f));
    EXPECT_TRUE(lit == 1 || lit == 2) << seed;
    EXPECT_EQ(a[5], 0);
    EXPECT_EQ(a[6], 0);
  }
}

TEST_F(HealthGunshipTest, ShortOverlayListFlashesWhatItHas) {
  // With two overlays left, a pick among the first five can fall outside the list; it must be
  // passed over while the bullet still costs its 15.
  flash->hittedGUI.resize(2);
  for (uint64_t seed = 1; seed <= 20; ++seed) {
    Rng().Seed(seed);
    Touch("bullet_enemy(Clone)");
  }
  EXPECT_FLOAT_EQ(GlobalGameState::myhealth, 1000 - 20 * 15);
}

TEST_F(HealthGunshipTest, EnemyBulletInFlightOnlyBurstsOnTheGunship) {
  auto* body = gunship->AddComponent<Rigidbody>();
  body->useGravity = false;
  gunship->AddComponent<BoxCollider>()->size = {4, 2, 6};
  auto desc = MakeTemplate<Rigidbody, SphereCollider, Damage>("bullet_enemy", "bullet");
  SceneObject* round = Instantiate(desc, {0, 60, -10}, Quat::identity());
  round->GetComponent<Rigidbody>()->useGravity = false;
  round->GetComponent<Rigidbody>()->continuous = true;
  round->GetComponent<SphereCollider>()->radius = 0.2f;
  round->GetComponent<Damage>()->Effect = MakeTemplate("spark");
  Frames();
  round->GetComponent<Rigidbody>()->SetVelocity({0, 0, 40});
  RunFor(0.5);
  // The contact reaches both sides: PlayerControl takes 15 once, and the bullet's own Damage adds
  // no more but leaves its spark and goes.
  EXPECT_FLOAT_EQ(GlobalGameState::myhealth, 985);
  EXPECT_EQ(FindObject("bullet_enemy(Clone)"), nullptr);
  EXPECT_EQ(Count("spark(Clone)"), 1);
}

}  // namespace
}  // namespace sky
