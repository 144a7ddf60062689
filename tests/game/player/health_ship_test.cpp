/*
 * Checks how a ship loses health to the gunship's rounds and what happens once it is dead. A ship
 * gets its health in its first frame, so each test runs a frame before it hits. A hit is a made-up
 * collision judged by the other object's tag and name, and the one that brings health to zero or
 * below sets deadFlag, after which running frames burn, sink and remove the ship.
 */
#include <string>

#include "game/damage/combat_fixture.h"
#include "game/player/manage_health.h"
#include "platform/physics.h"
#include "platform/reflect.h"

namespace sky {
namespace {

// Stand-ins for the ship's patrol mover, turret and guns, known by the same type names.
class PatrolMoveController : public Behaviour {
  SKY_COMPONENT(PatrolMoveController)
};
// There is nothing to register, since the type only has to be found on the ship by its name.
void PatrolMoveController::Describe(TypeInfo<PatrolMoveController>&) {}
class RotateTurret : public Behaviour {
  SKY_COMPONENT(RotateTurret)
};
void RotateTurret::Describe(TypeInfo<RotateTurret>&) {}
class ShootBullet : public Behaviour {
  SKY_COMPONENT(ShootBullet)
};
void ShootBullet::Describe(TypeInfo<ShootBullet>&) {}

class HealthShipTest : public test::CombatTest {
 protected:
  // The health given here holds only for kinds without a fixed start; a destroyer begins at 20 and
  // a boat at 10 whatever is passed.
  ManageHealth* Ship(int kind, float health = 0) {
    SceneObject* o = Make("PatrolBoat", {0, 0, 0});
    auto* m = o->AddComponent<ManageHealth>();
    m->enemykind = kind;
    m->health = health;
    return m;
  }
  void Hit(ManageHealth* ship, const std::string& name, const std::string& tag = "Bullet") {
    Collision c;
    c.gameObject = Make(name, {}, tag);
    ship->OnCollisionEnter(c);
  }
};

TEST_F(HealthShipTest, GunshipRoundsWearShipsDownByName) {
  struct Case {
    int kind;
    const char* first;
    const char* second;  // null: no second hit
    float left;
    bool dead;
  };
  // A bullet_normal costs 15 and a bullet_minirocket 20, so a destroyer goes 20, 5, -10 under two
  // bullets, and a single minirocket leaves exactly 0, which already counts as dead.
  const Case cases[] = {
      {ManageHealth::kDestroyer, "bullet_normal(Clone)", nullptr, 5, false},
      {ManageHealth::kDestroyer, "bullet_normal(Clone)", "bullet_normal(Clone)", -10, true},
      {ManageHealth::kDestroyer, "bullet_minirocket(Clone)", nullptr, 0, true},
      {ManageHealth::kBoat, "bullet_normal(Clone)", nullptr, -5, true},
      {ManageHealth::kBoat, "bullet_minirocket(Clone)", nullptr, -10, true},
      {ManageHealth::kBoat, "bullet_enemy(Clone)", nullptr, 10, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.kind) + " " + c.first);
    ManageHealth* ship = Ship(c.kind);
    Frames();
    Hit(ship, c.first);
    if (c.second) Hit(ship, c.second);
    EXPECT_FLOAT_EQ(ship->health, c.left);
    EXPECT_EQ(ship->deadFlag, c.dead);
    Destroy(&ship->gameObject());
    Frames();
  }
}

TEST_F(HealthShipTest, OnlyTheGunshipsTagCounts) {
  ManageHealth* ship = Ship(ManageHealth::kBoat);
  Frames();
  // The tag differs from the gunship's "Bullet" only in its first letter, so the comparison minds
  // case.
  Hit(ship, "bullet_normal(Clone)", "bullet");
  EXPECT_FLOAT_EQ(ship->health, 10);
  EXPECT_FALSE(ship->deadFlag);
}

TEST_F(HealthShipTest, OtherKindsKeepTheHealthTheSceneGives) {
  ManageHealth* ship = Ship(5, 50);
  Frames();
  EXPECT_FLOAT_EQ(ship->health, 50);
  Hit(ship, "bullet_minirocket(Clone)");
  EXPECT_FLOAT_EQ(ship->health, 30);
}

TEST_F(HealthShipTest, DeadShipBurnsStopsItsGunsAndSinksRolling) {
  ManageHealth* ship = Ship(ManageHealth::kDestroyer);
  SceneObject* hull = &ship->gameObject();
  hull->AddComponent<PatrolMoveController>();
  SceneObject* turret = Make("turret", {0, 3, 0});
  turret->transform().SetParent(hull);
  turret->AddComponent<RotateTurret>();
  for (int i = 0; i < 2; ++i) {
    SceneObject* muzzle = Make("muzzle", {0, 3, 2});
    muzzle->transform().SetParent(turret);
    muzzle->AddComponent<ShootBullet>();
  }
  for (Vec3 at : {Vec3{0, 1, 5}, Vec3{0, 1, -5}})
    ship->explosionPos.emplace_back(Make("fire point", at));
  ship->explosionEffect = MakeTemplate("fire");
  Frames();
  Hit(ship, "bullet_minirocket(Clone)");
  ASSERT_TRUE(ship->deadFlag);
  // The fire points are not children of the hull, so the two extra children are the fires
  // themselves, attached during the hit.
  ASSERT_EQ(hull->transform().childCount(), 3) << "the turret and two fires";
  // The fires are there at once, but the removed components are looked for only after a frame.
  Frames();
  EXPECT_EQ(hull->GetComponent<PatrolMoveController>(), nullptr);
  EXPECT_EQ(turret->GetComponent<RotateTurret>(), nullptr);
  int guns = 0;
  for (SceneObject* muzzle : turret->transform().children())
    if (muzzle->GetComponent<ShootBullet>()) ++guns;
  EXPECT_EQ(guns, 1) << "only the first gun found goes";

  RunFor(1);
  // The ship sinks 1.5 units and rolls 5 degrees a second.
  EXPECT_NEAR(hull->transform().position().y, -1.5f, 0.05f);
  EXPECT_NEAR(hull->transform().eulerAngles().z, 5, 0.2f);
  RunFor(2.1);
  EXPECT_EQ(hull->transform().childCount(), 1) << "the fires burn out after 3 seconds";
  RunFor(3.5);
  // After about 6.6 seconds the hull is near -9.9 and still there; 0.2 seconds more take it to
  // about -10.2, past the limit.
  EXPECT_NE(FindObject("PatrolBoat"), nullptr);
  RunFor(0.2);
  EXPECT_EQ(FindObject("PatrolBoat"), nullptr) << "gone once below -10";
}

}  // namespace
}  // namespace sky
