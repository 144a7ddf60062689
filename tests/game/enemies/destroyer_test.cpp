/*
 * Checks how trucks, soldiers, ships and anti-aircraft guns take damage, burn, die and pay their
 * reward. Damage comes in through SetDamage, by message or direct call, or through DamageControl's
 * ApplyDamage, which passes it on to the destroyer on the same object. Trucks, ships and guns go
 * through a blame stage before death, while a soldier is replaced by a body. Rewards go into one
 * stored total in Prefs, so the tests set it to a known value first and read it back after the
 * kill.
 */
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "game/damage/combat_fixture.h"
#include "engine/physics/physics_system.h"
#include "game/damage/anti_air_gun_destroyer.h"
#include "game/damage/enemy_health_bar.h"
#include "game/damage/ship_destroyer.h"
#include "game/damage/soldier_destroyer.h"
#include "game/damage/truck_destroyer.h"
#include "game/enemies/anti_air_gun_control.h"
#include "game/enemies/patrol_move_controller.h"
#include "game/enemies/rotate_turret.h"
#include "game/enemies/shoot_bullet.h"
#include "game/enemies/tank_behaviour.h"
#include "game/enemies/truck_behaviours.h"
#include "game/player/damage_control.h"
#include "game/state/prefs_keys.h"
#include "platform/reflect.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/prefs.h"
#include "platform/render.h"

namespace sky {
namespace {

class DestroyerTest : public test::CombatTest {
 protected:
  // The total is shared by every kind of unit, so it starts at 0 for the sums below to hold.
  DestroyerTest() { Prefs::SetInt(keys::Reward, 0); }

  // A tank-like unit: a driving behaviour, a turret with a muzzle, a loose part, two blame
  // points and a health bar.
  TruckDestroyer* Vehicle(float health = 100) {
    // The bar, turret and muzzle members refer to the vehicle built last, so a test that builds
    // another loses its hold on the earlier parts.
    SceneObject* unit = Make("truck", {0, 0, 0}, "Enemy");
    unit->AddComponent<DamageControl>();
    unit->AddComponent<TruckBehaviours>();
    unit->AddComponent<TankBehaviour>();
    auto* paint = unit->AddComponent<ModelRenderer>();
    bar = unit->AddComponent<enemyHealthBar>();
    turret = Child(unit, "Turret", {0, 2, 0});
    turret->AddComponent<RotateTurret>();
    muzzle = Child(turret, "Muzzle", {0, 0, 3});
    muzzle->AddComponent<ShootBullet>();
    SceneObject* crate = Child(unit, "Crate", {0, 2, -2});
    // Kinematic keeps the crate fixed to the vehicle until the destroyer lets it loose; a test
    // below checks that this flag is cleared.
    crate->AddComponent<Rigidbody>()->isKinematic = true;
    crate->AddComponent<BoxCollider>();
    auto* d = unit->AddComponent<TruckDestroyer>();
    d->health = health;
    d->maxhealth = health;
    // There are two blame points, so a burning truck makes two fires and a dying one makes two
    // explosions.
    d->blamePos = {Child(unit, "Engine", {0, 1, 2}), Child(unit, "Bed", {0, 1, -2})};
    d->blameParticle = MakeTemplate("effect_fire");
    d->destroyParticle = MakeTemplate("effect_explosion");
    d->beChangedRenderer = {paint};
    // Renderers and burnt textures are paired by position, so the two lists need the same length.
    d->destroyedTexture = {Assets::RegisterTexture("burnt", 8, 8)};
    d->Reward = 60;
    d->sBullet = {muzzle};
    d->turret = {turret};
    return d;
  }
  static SceneObject* Child(SceneObject* parent, std::string name, Vec3 local) {
    SceneObject* c = CreateObject(std::move(name));
    // Passing false keeps the local values, and the next line then places the child relative to
    // its parent.
    c->transform().SetParent(parent, false);
    c->transform().SetLocalPosition(local);
    return c;
  }
  static int Reward() { return Prefs::GetInt(keys::Reward, 0); }
  int Fires() { return Count("effect_fire(Clone)"); }
  int Explosions() { return Count("effect_explosion(Clone)"); }

  enemyHealthBar* bar = nullptr;
  SceneObject* turret = nullptr;
  SceneObject* muzzle = nullptr;
};

TEST_F(DestroyerTest, ATruckBurnsBelowItsBlameHealthAndDiesAtZero) {
  TruckDestroyer* truck = Vehicle();
  Frames();
  SceneObject& unit = truck->gameObject();
  struct Step {
    float health;
    bool blame;
    int explosions;
  };
  // Hits of 30 take 100 to 70, 40, 10 and -20. Only 10 is below the blame limit of 20, and at -20
  // the truck dies while the fire count stays at 2.
  const Step steps[] = {{70, false, 0}, {40, false, 0}, {10, true, 0}, {-20, true, 2}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.health);
    unit.SendMessage("SetDamage", 30);
    EXPECT_FLOAT_EQ(truck->health, s.health);
    EXPECT_EQ(truck->blameFlag, s.blame);
    EXPECT_EQ(Fires(), s.blame ? 2 : 0) << "fire at each blame point, once";
    EXPECT_EQ(Explosions(), s.explosions);
    EXPECT_FLOAT_EQ(bar->health, Mathf::Max(0.0f, s.health));
  }
  EXPECT_FALSE(unit.GetComponent<TruckBehaviours>()->enabled()) << "stopped at the blame stage";
  EXPECT_FALSE(unit.transform().Find("Crate")->GetComponent<Rigidbody>()->isKinematic);
  EXPECT_EQ(unit.GetComponent<ModelRenderer>()->mainTexture.name, "burnt");
  EXPECT_FALSE(unit.GetComponent<TankBehaviour>()->enabled());
  EXPECT_FALSE(turret->GetComponent<RotateTurret>()->enabled());
  EXPECT_FALSE(muzzle->GetComponent<ShootBullet>()->enabled());
  EXPECT_EQ(Reward(), 60);

  // The Ref turns empty once the unit is destroyed, so it can be tested after the removal, when
  // the plain reference can no longer be used.
  Ref<SceneObject> gone = &unit;
  RunFor(2.9);
  EXPECT_TRUE(gone) << "still there just before 3 s";
  // This late hit must neither pay again nor restart the three-second removal: the truck is gone
  // at 3.1 s, only 0.2 s after it.
  unit.SendMessage("SetDamage", 30);
  EXPECT_EQ(Explosions(), 4) << "a hit on the wreck bursts again";
  EXPECT_EQ(Reward(), 60) << "and pays nothing more";
  RunFor(0.2);
  EXPECT_FALSE(gone) << "removed 3 s after its first death";
  EXPECT_EQ(Fires(), 2) << "the fire stays where it was spawned";
}

TEST_F(DestroyerTest, BlameStageAndDeathBySizeOfTheHit) {
  struct Case {
    int damage;
    bool blame;
    bool dead;
  };
  // The rows sit on the limits: 80 leaves exactly 20, which does not burn; 81 leaves 19, which
  // does; 100 leaves exactly 0, which is death. 150 goes through both stages in one call.
  const Case cases[] = {{80, false, false}, {81, true, false}, {150, true, true}, {100, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.damage);
    Prefs::SetInt(keys::Reward, 0);
    TruckDestroyer* truck = Vehicle();
    Frames();
    truck->SetDamage(c.damage);
    EXPECT_EQ(truck->blameFlag, c.blame) << "strictly below 20 starts the blame stage";
    EXPECT_EQ(Reward(), c.dead ? 60 : 0);
    if (c.dead) {
      // Blame first, then death, in the one call: the fires were made before the explosions.
      std::vector<std::string> made;
      // Effects are created at the root, and the check relies on the roots being listed in the
      // order they were made.
      for (SceneObject* o : runtime.world().roots())
        if (o->name().starts_with("effect_")) made.push_back(o->name());
      EXPECT_EQ(made, (std::vector<std::string>{"effect_fire(Clone)", "effect_fire(Clone)",
                                                "effect_explosion(Clone)",
                                                "effect_explosion(Clone)"}));
    }
    // Clears the truck and its effects so that the next row counts from nothing; the frame after
    // the loop makes the removal take effect.
    for (SceneObject* o : runtime.world().roots())
      if (o->name() != "Player") Destroy(o);
    Frames();
  }
}

TEST_F(DestroyerTest, ASoldierSurvivesAtZeroAndFallsAsOneOfTwoBodiesBelowIt) {
  SceneObject* man = Make("soldier", {4, 0, 4}, "Enemy");
  man->AddComponent<DamageControl>();
  auto* d = man->AddComponent<SoldierDestroyer>();
  d->deadSoldier = {MakeTemplate("soldier_dead_a"), MakeTemplate("soldier_dead_b")};
  d->Reward = 15;
  Frames();
  Ref<SceneObject> alive = man;
  // This brings health to exactly 0 and the soldier lives on, where a truck would die. The next
  // point of damage takes him below 0.
  man->GetComponent<DamageControl>()->ApplyDamage(3);
  Frames();
  ASSERT_TRUE(alive);
  EXPECT_FLOAT_EQ(d->health, 0);
  man->GetComponent<DamageControl>()->ApplyDamage(1);
  // A second fatal hit in the same frame, before he is removed, must not add another body or pay
  // again.
  man->GetComponent<DamageControl>()->ApplyDamage(1);
  Frames();
  EXPECT_FALSE(alive) << "gone at the end of the frame";
  // Either body may be chosen, so the two counts are added and only the sum is checked.
  EXPECT_EQ(Count("soldier_dead_a(Clone)") + Count("soldier_dead_b(Clone)"), 1);
  EXPECT_EQ(Reward(), 15);
  RunFor(5.1);
  EXPECT_EQ(Count("soldier_dead_a(Clone)") + Count("soldier_dead_b(Clone)"), 0)
      << "the body goes after 5 s";
}

TEST_F(DestroyerTest, ADeadShipSinksAndRollsUntilItIsGoneBelowMinusTen) {
  SceneObject* ship = Make("warship", {0, 0, 0}, "Enemy");
  ship->AddComponent<DamageControl>();
  auto* mover = ship->AddComponent<PatrolMoveController>();
  auto* d = ship->AddComponent<ShipDestroyer>();
  d->blamePos = {Child(ship, "Bridge", {0, 6, 0})};
  d->blameParticle = MakeTemplate("effect_fire");
  d->destroyParticle = MakeTemplate("effect_explosion");
  d->Reward = 250;
  Frames();
  EXPECT_EQ(d->myTransform.get(), ship);
  // A hit of 85 starts the fire and 15 more kills, which shows that the ship, whose health is not
  // set here, dies after 100 in all.
  ship->SendMessage("SetDamage", 85);
  EXPECT_FALSE(mover->enabled()) << "a burning ship stops patrolling";
  ship->SendMessage("SetDamage", 15);
  EXPECT_TRUE(d->deadFlag);
  // The two children are the Bridge made above and the explosion, which is attached to the ship
  // instead of left at the root.
  EXPECT_EQ(ship->transform().childCount(), 2) << "the explosion rides with the ship";
  Ref<SceneObject> gone = ship;
  RunFor(1);
  // One second of sinking lowers the ship by 1.5 units and rolls it 5 degrees.
  EXPECT_NEAR(ship->transform().position().y, -1.5f, 0.03f);
  EXPECT_NEAR(Mathf::DeltaAngle(0, ship->transform().eulerAngles().z), 5, 0.2f);
  ship->SendMessage("SetDamage", 10);
  EXPECT_EQ(Reward(), 250) << "a second death pays nothing";
  // At 1.5 units per second the ship is at about -9.9 after 6.6 s and still there. The next 0.2 s
  // takes it to about -10.2, past the -10 where it is removed.
  RunFor(5.6);
  EXPECT_TRUE(gone);
  RunFor(0.2);
  EXPECT_FALSE(gone) << "about 6.7 s after dying at height 0";
}

TEST_F(DestroyerTest, AnAntiAircraftGunFallsSilentAndStopsTakingHitsWhenItDies) {
  SceneObject* gun = Make("aa_gun", {0, 0, 0}, "Enemy");
  auto* relay = gun->AddComponent<DamageControl>();
  auto* aim = gun->AddComponent<AntiAirGunControl>();
  SceneObject* barrel = Child(gun, "MuzzleL", {0, 2, 3});
  barrel->AddComponent<ShootBullet>();
  auto* d = gun->AddComponent<AntiAirGunDestroyer>();
  d->sBullet = {barrel};
  d->blameParticle = MakeTemplate("effect_fire");
  // The gun serves as its own blame point, so the fire belongs at the gun's position.
  d->blamePos = {gun};
  d->Reward = 100;
  Frames();
  relay->ApplyDamage(85);
  EXPECT_TRUE(aim->enabled()) << "a burning gun keeps aiming";
  relay->ApplyDamage(15);
  EXPECT_FALSE(aim->enabled());
  // With the relay off, later hits no longer reach the destroyer by that way, so a dead gun cannot
  // die twice through it.
  EXPECT_FALSE(relay->enabled());
  EXPECT_FALSE(barrel->GetComponent<ShootBullet>()->enabled());
  EXPECT_EQ(Reward(), 100);
}

TEST_F(DestroyerTest, MissingContentIsReportedOnceAndTheUnitStillDies) {
  std::vector<std::string> lines;
  // The sink refers to the local list, so the old one is put back before the first assertion that
  // could leave the test early.
  LogSink old = SetLogSink([&](LogLevel, std::string_view l) { lines.emplace_back(l); });
  TruckDestroyer* truck = Vehicle();
  truck->blameParticle = Template();
  // Adds the same renderer again, giving two renderers for one burnt texture; together with the
  // empty fire template that makes two problems on one truck.
  truck->beChangedRenderer.emplace_back(truck->GetComponent<ModelRenderer>());
  SceneObject* man = Make("soldier", {4, 0, 4}, "Enemy");
  auto* soldier = man->AddComponent<SoldierDestroyer>();
  soldier->deadSoldier = {MakeTemplate("soldier_dead_a")};
  Frames();
  SetLogSink(std::move(old));
  // The truck's two problems share one line and the soldier has the other, both written during the
  // start-up frames.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find("TruckDestroyer on \"truck\": no blameParticle"), std::string::npos)
      << lines[0];
  EXPECT_NE(lines[0].find("2 renderers to burn but 1 burnt textures"), std::string::npos)
      << lines[0];
  EXPECT_NE(lines[1].find("1 dead-body templates"), std::string::npos) << lines[1];

  // 200 is far beyond the truck's health, so it burns and dies at once. The missing fire template
  // only leaves out the fires; explosions and reward still come.
  truck->SetDamage(200);
  EXPECT_EQ(Fires(), 0);
  EXPECT_EQ(Explosions(), 2);
  EXPECT_EQ(Reward(), 60);
  // Twelve single points are more than the soldier can take, and his Reward was left at its
  // default.
  for (int i = 0; i < 12; ++i) soldier->SetDamage(1);
  Frames();
  EXPECT_EQ(Reward(), 60) << "the soldier pays no reward of his own";
}

TEST_F(DestroyerTest, EveryKindPaysItsKillIntoTheMissionTotalWhichStopsAtTheTop) {
  // A total near the top of the int range stays there instead of wrapping round to a debt.
  const int nearTop = std::numeric_limits<int>::max() - 10;
  struct Case {
    std::string kind;
    std::function<void(SceneObject&)> build;
  };
  // These units have only their destroyer and a reward, with no effects, bar or blame points, so
  // the payment must not depend on them.
  const Case cases[] = {
      {"truck", [](SceneObject& o) { o.AddComponent<TruckDestroyer>()->Reward = 60; }},
      {"aa_gun", [](SceneObject& o) { o.AddComponent<AntiAirGunDestroyer>()->Reward = 60; }},
      {"warship", [](SceneObject& o) { o.AddComponent<ShipDestroyer>()->Reward = 60; }},
      {"soldier", [](SceneObject& o) { o.AddComponent<SoldierDestroyer>()->Reward = 60; }}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    // Starting from 0, a kill gives 60. Starting 10 below the largest int, adding 60 would
    // overflow, so the total must stop at the maximum.
    for (int start : {0, nearTop}) {
      Prefs::SetInt(keys::Reward, start);
      SceneObject* unit = Make(c.kind, {0, 0, 0}, "Enemy");
      c.build(*unit);
      Frames();
      unit->SendMessage("SetDamage", 1000);
      // Sent again before the unit can be removed: a kind that paid twice would give 120 instead
      // of 60.
      unit->SendMessage("SetDamage", 1000);
      EXPECT_EQ(Reward(), start == 0 ? 60 : std::numeric_limits<int>::max());
      // Some kinds leave their wreck standing for seconds after death, so the units are removed by
      // hand before the next start value.
      for (SceneObject* o : runtime.world().roots())
        if (o->name() != "Player") Destroy(o);
      Frames();
    }
  }
}

}  // namespace
}  // namespace sky
