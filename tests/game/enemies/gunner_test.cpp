/*
 * Tests the enemy gunners: muzzles that fire in bursts, swivelling turrets, a two-part
 * anti-aircraft gun and soldiers who alternate between shooting, walking and idling. The fixture
 * supplies a player 100 units down the z axis, and tests move it or put a wall in between to
 * switch a gunner on or off. Shots are read from the bullet clones in the scene, so loops that
 * fire clear them between cases. The soldier tests build on the same fixture and add only the
 * soldier. Several expectations count frames at 60 per second, so they depend on that step.
 */
#include <string>
#include <vector>

#include "game/damage/combat_fixture.h"
#include "game/enemies/anti_air_gun_control.h"
#include "game/enemies/rotate_turret.h"
#include "game/enemies/shoot_bullet.h"
#include "game/enemies/soldier_behaviour.h"
#include "game/player/damage_control.h"
#include "platform/reflect.h"
#include "platform/physics.h"

namespace sky {
namespace {

class GunnerTest : public test::CombatTest {
 protected:
  GunnerTest() {
    // The member initializer has already made the player when this body runs, so the layer and the
    // collider can be added here.
    Layers::Define(8, "Player");
    player->SetLayer(8);
    player->AddComponent<SphereCollider>()->radius = 2;
  }
  ShootBullet* Muzzle(float range, Vec3 at = Vec3::zero()) {
    SceneObject* m = Make("Muzzle", at);
    auto* gun = m->AddComponent<ShootBullet>();
    gun->bullet = MakeTemplate("bullet_enemy");
    gun->shootableDistance = range;
    gun->rndRange = 0;
    return gun;
  }
  int Bullets() { return Count("bullet_enemy(Clone)"); }
  SceneObject* Wall(Vec3 at) {
    SceneObject* w = Make("Wall", at);
    w->AddComponent<BoxCollider>()->size = {20, 20, 1};
    return w;
  }
  void ClearBullets() {
    for (SceneObject* o : runtime.world().roots())
      if (o->name() == "bullet_enemy(Clone)") Destroy(o);
  }

  SceneObject* player = Make("Player", {0, 0, 100}, "Player");
};

TEST_F(GunnerTest, AMuzzleFiresFiveBulletsInABurstAtSixtyFramesAThenPauses) {
  ShootBullet* gun = Muzzle(200);
  // A fresh muzzle starts in a burst begun at time 0: it fires past 0.2 s until 1 s is up.
  RunFor(1.01);
  ASSERT_TRUE(gun->restFlag);
  // At 0.2 s apart the shots fall just after 0.2, 0.4, 0.6 and 0.8 s; a fifth would come after the
  // second is up. Later bursts get five because they fire on their first frame.
  EXPECT_EQ(Bullets(), 4);
  ClearBullets();
  std::vector<int> shotFrames;
  // The 240 frames hold a pause of about 120 and a burst of about 60, and end before another burst
  // could start at about 300, so just one burst is seen.
  for (int frame = 0; frame < 60 * 4; ++frame) {
    const int before = Bullets();
    Frames();
    if (Bullets() > before) shotFrames.push_back(frame);
    if (!gun->restFlag && shotFrames.size() >= 5 && frame > shotFrames.front() + 60) break;
  }
  ASSERT_GE(shotFrames.size(), 5u);
  EXPECT_EQ(shotFrames.size(), 5u) << "five in the burst, then the pause";
  for (size_t i = 1; i < shotFrames.size(); ++i) {
    // A shot needs 0.2 s, which is 12 frames; 13 can appear when the sum falls just short at the
    // twelfth.
    const int gap = shotFrames[i] - shotFrames[i - 1];
    EXPECT_TRUE(gap == 12 || gap == 13) << gap;
  }
  // Frame indices start at 0, so 120 is the 121st frame, at 121 / 60 = 2.02 s.
  EXPECT_EQ(shotFrames.front(), 120) << "the first frame more than 2 s into the pause";
}

TEST_F(GunnerTest, RangeAndLineOfSightDecideWhetherAMuzzleFires) {
  struct Case {
    const char* what;
    float range;
    bool wall;
    bool fires;
  };
  const Case cases[] = {{"the player exactly at the range", 100, false, true},
                        {"just beyond it", 99.9f, false, false},
                        {"a wall between", 150, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SceneObject* wall = c.wall ? Wall({0, 0, 50}) : nullptr;
    ShootBullet* gun = Muzzle(c.range, {0, 0, 2});
    gun->transform().SetPosition({0, 0, 0});
    RunFor(4);
    EXPECT_EQ(Bullets() > 0, c.fires);
    if (!c.fires) {
      EXPECT_EQ(gun->shootingTime, 0) << "the burst cycle does not advance";
    }
    Destroy(&gun->gameObject());
    if (wall) Destroy(wall);
    ClearBullets();
    Frames();
  }
}

TEST_F(GunnerTest, ItsOwnUnitDoesNotBlockAMuzzlesView) {
  SceneObject* gun = Make("aa_gun", {0, 0, 0}, "Enemy");
  gun->AddComponent<DamageControl>();
  gun->AddComponent<BoxCollider>()->size = {6, 6, 6};
  // The muzzle sits at the centre of the 6-unit box on its own unit, so a sight check that counted
  // that collider as an obstacle would keep it silent.
  ShootBullet* muzzle = Muzzle(300);
  muzzle->transform().SetParent(gun);
  RunFor(4);
  EXPECT_GT(Bullets(), 0);
}

TEST_F(GunnerTest, BulletsAimTwoUnitsAboveThePlayer) {
  Muzzle(300);
  player->transform().SetPosition({0, 40, 100});
  RunFor(0.25);
  SceneObject* shot = nullptr;
  for (SceneObject* o : runtime.world().roots())
    if (o->name() == "bullet_enemy(Clone)") shot = o;
  ASSERT_NE(shot, nullptr);
  const Vec3 want = Normalized(Vec3{0, 42, 100});
  // Aiming at height 40 instead of 42 would be about one degree off and give a dot of 0.99985,
  // outside the tolerance.
  EXPECT_NEAR(Dot(shot->transform().forward(), want), 1, 1e-5f);
}

TEST_F(GunnerTest, TurretsOfKindZeroAndOneReachOnly260) {
  struct Case {
    int kind;
    float sceneRange;
    float range;
  };
  const Case cases[] = {{0, 0, 260}, {1, 500, 260}, {2, 500, 500}, {3, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    SceneObject* t = Make("Turret", Vec3::zero());
    auto* turret = t->AddComponent<RotateTurret>();
    turret->kind = c.kind;
    turret->shootableDistance = c.sceneRange;
    // The player is about 300.7 away, beyond a range of 260 and within 500, so turning tells which
    // range is in force.
    player->transform().SetPosition({300, 20, 0});
    Frames(30);
    EXPECT_FLOAT_EQ(turret->shootableDistance, c.range);
    const bool turned = Mathf::Abs(Mathf::DeltaAngle(0, t->transform().eulerAngles().y)) > 1;
    EXPECT_EQ(turned, c.range >= 300);
    EXPECT_NEAR(t->transform().eulerAngles().x, 0, 1e-3f) << "it swivels level";
    Destroy(t);
    Frames();
  }
}

TEST_F(GunnerTest, AnAntiAircraftGunsBarrelsPointExactlyWhileItsBodyLags) {
  SceneObject* gun = Make("aa_gun", Vec3::zero());
  SceneObject* body = Make("Body", {0, 1, 0});
  body->transform().SetParent(gun);
  SceneObject* barrels = Make("Barrels", {0, 2, 0});
  // The barrels hang under the body and are carried round by its swivel, so they stay on target
  // only if they are aimed after the body has turned.
  barrels->transform().SetParent(body);
  auto* aim = gun->AddComponent<AntiAirGunControl>();
  aim->gunBody = body;
  aim->gunTurret = barrels;
  aim->shootableDistance = 300;
  player->transform().SetPosition({100, 80, 0});
  for (int i = 0; i < 5; ++i) {
    Frames();
    const Vec3 toPlayer = Normalized(player->transform().position() - barrels->transform().position());
    EXPECT_NEAR(Dot(barrels->transform().forward(), toPlayer), 1, 1e-5f);
  }
  const float bodyYaw = Mathf::DeltaAngle(0, body->transform().eulerAngles().y);
  EXPECT_GT(bodyYaw, 10);
  EXPECT_LT(bodyYaw, 89) << "the body is still swivelling toward 90";
  RunFor(2);
  EXPECT_NEAR(Mathf::DeltaAngle(0, body->transform().eulerAngles().y), 90, 0.5f);
  player->transform().SetPosition({0, 80, -400});
  const Quat held = body->transform().rotation();
  Frames(10);
  EXPECT_EQ(body->transform().rotation(), held) << "out of range it holds its pose";
}

class SoldierTest : public GunnerTest {
 protected:
  SoldierBehaviour* Soldier(float range = 200) {
    SceneObject* man = Make("soldier", Vec3::zero(), "Enemy");
    man->AddComponent<DamageControl>();
    man->AddComponent<CapsuleCollider>();
    SceneObject* muzzle = Make("Muzzle", {0, 1.3f, 0.8f});
    muzzle->transform().SetParent(man);
    auto* s = man->AddComponent<SoldierBehaviour>();
    s->bullet = MakeTemplate("bullet_enemy");
    s->shootPos = muzzle;
    s->shootableDistance = range;
    s->rndRange = 0;
    return s;
  }
};

TEST_F(SoldierTest, OutOfRangeOrOutOfSightHeFreezesTimersAndAll) {
  SoldierBehaviour* s = Soldier(200);
  RunFor(0.5);
  const float counted = s->timeCounter;
  EXPECT_GT(counted, 0.4f);
  SceneObject* wall = Wall({0, 0, 50});
  RunFor(1);
  EXPECT_FLOAT_EQ(s->timeCounter, counted) << "a wall in the way";
  Destroy(wall);
  player->transform().SetPosition({0, 0, 200.5f});
  RunFor(1);
  EXPECT_FLOAT_EQ(s->timeCounter, counted) << "beyond his range";
  // At exactly 200 the check relies on him still standing at the origin, where Soldier put him.
  player->transform().SetPosition({0, 0, 200});
  RunFor(0.2);
  EXPECT_GT(s->timeCounter, counted) << "exactly at his range he acts again";
}

TEST_F(SoldierTest, AimsWithoutHeightOffsetAndThenWalksOrStands) {
  struct Case {
    bool moveable;
    std::vector<SoliderState> after;
  };
  for (const Case& c :
       {Case{true, {SoliderState::MOVE, SoliderState::IDLE, SoliderState::SHOOT}},
        Case{false, {SoliderState::IDLE, SoliderState::SHOOT, SoliderState::IDLE}}}) {
    SCOPED_TRACE(c.moveable);
    SoldierBehaviour* s = Soldier();
    s->moveable = c.moveable;
    player->transform().SetPosition({0, 60, 100});
    std::vector<SoliderState> seen;
    Vec3 aim;  // from where he stood when he fired
    for (int frame = 0; frame < 60 * 30 && seen.size() < c.after.size(); ++frame) {
      const SoliderState before = s->sState;
      const Vec3 stood = s->transform().position();
      Frames();
      if (s->sState != before) seen.push_back(s->sState);
      // Leaving SHOOT marks the shot, so the aim is taken from where he stood before that frame,
      // not from where a walk has since brought him.
      if (before == SoliderState::SHOOT && s->sState != before)
        aim = Normalized(player->transform().position() - stood);
    }
    EXPECT_EQ(seen, c.after);
    ASSERT_GE(Bullets(), 1);
    SceneObject* shot = nullptr;
    // This keeps the first clone. A standing soldier leaves SHOOT twice and aim is then
    // overwritten, but from the same spot, so it still fits the first shot.
    for (SceneObject* o : runtime.world().roots())
      if (o->name() == "bullet_enemy(Clone)" && !shot) shot = o;
    // From the soldier's origin to the player's, not two units above him.
    EXPECT_NEAR(Dot(shot->transform().forward(), aim), 1, 1e-5f);
    Destroy(&s->gameObject());
    ClearBullets();
    Frames();
  }
}

TEST_F(SoldierTest, OnEnteringMoveHeTurnsBy20To339Degrees) {
  for (int i = 0; i < 20; ++i) {
    SoldierBehaviour* s = Soldier();
    Frames();
    s->sState = SoliderState::MOVE;
    // Setting the state by hand and clearing timeFlag makes the next frame count as an entry into
    // MOVE.
    s->timeFlag = false;
    const float from = s->transform().eulerAngles().y;
    Frames();
    // Repeat folds the difference into 0 to 360: from 350 to 30 is -320, which becomes a turn of
    // 40.
    const float turn = Mathf::Repeat(s->transform().eulerAngles().y - from, 360);
    EXPECT_GE(turn, 19.99f);
    EXPECT_LE(turn, 339.01f);
    Destroy(&s->gameObject());
    Frames();
  }
}

}  // namespace
}  // namespace sky
