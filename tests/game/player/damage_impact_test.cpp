/*
 * Follows a projectile's damage from contact, blast, fuse or time limit to the unit that should
 * take it. Most tests call the shell's contact or blast method directly, with a hand-made
 * Collision where one is needed, and read the result from a tally beside the unit's relay or from
 * an air unit's hit points. Others let frames run, so that the fuse, the lifetime or the physics
 * decides. Effects and shells are found by name, so each round must clear its shell and count
 * effects as a difference.
 */
#include <string>

#include "game/damage/combat_fixture.h"
#include "game/damage/damage_manager.h"
#include "game/player/damage.h"
#include "game/player/damage_control.h"
#include "platform/physics.h"
#include "platform/reflect.h"

namespace sky {
namespace {

// Stands in for a unit's destroyer: adds up what its relay passes on.
class DamageTaken : public Behaviour {
  // The tally is a component of its own on the unit's object, beside the relay, so it needs no
  // destroyer in the test.
  SKY_COMPONENT(DamageTaken)
 public:
  int calls = 0;
  int total = 0;
  void SetDamage(int amount) {
    ++calls;
    total += amount;
  }
};
void DamageTaken::Describe(TypeInfo<DamageTaken>& t) {
  // The type is local to this test, so code outside it can reach SetDamage only through the name
  // registered here.
  t.Method("SetDamage", &DamageTaken::SetDamage);
}

class DamageImpactTest : public test::CombatTest {
 protected:
  // A projectile tagged "missile" at the origin, with a hit effect and a splash effect.
  Damage* Shell(bool explosive, int amount = 1) {
    SceneObject* o = Make("shell", {}, "missile");
    auto* d = o->AddComponent<Damage>();
    d->Explosive = explosive;
    d->Effect = MakeTemplate("hit_fx");
    d->waterEffecet = MakeTemplate("splash_fx");
    // Inside Damage the plain name Damage means the class itself and hides the inherited field, so
    // the field has to be reached through DamageBase.
    d->DamageBase::Damage = amount;
    // The second amount differs from the amounts the tests pass as the first, so a total shows
    // which of the two was used.
    d->Damage1 = 7;
    return d;
  }
  // A unit with a relay, a box collider and a tally of what reached it.
  static SceneObject* Unit(const std::string& name, Vec3 position, std::string tag = "Untagged") {
    SceneObject* o = Make(name, position, std::move(tag));
    o->AddComponent<BoxCollider>();
    o->AddComponent<DamageControl>();
    o->AddComponent<DamageTaken>();
    return o;
  }
  // Dereferences without a check, so it may be called only on objects made by Unit.
  static DamageTaken& Taken(SceneObject* o) { return *o->GetComponent<DamageTaken>(); }
  static Collision Touch(SceneObject* other) {
    Collision c;
    c.gameObject = other;
    c.collider = other->GetComponent<Collider>();
    // Units made here have no Rigidbody, so for them this is null, as it would be for a contact
    // with a fixed collider.
    c.rigidbody = other->GetComponent<Rigidbody>();
    return c;
  }
  bool Alive(const char* name) const { return FindObject(name) != nullptr; }
};

TEST_F(DamageImpactTest, ContactDecidesByTheOthersTag) {
  struct Case {
    bool explosive;
    bool hitedActive;
    const char* tag;
    int damage;  // what reached the unit, directly or by the explosion
    int hitEffects;
    int splashes;
    bool bursts;
  };
  // Two paths show in this table. Water, Terrain and bullet splash and burst even when HitedActive
  // is false. The other path needs HitedActive, gives the hit effect and bursts, but leaves out
  // water, Particle and the shell's own tag. Terrain takes both, so an explosive shell of amount 1
  // deals 1 + 1 = 2 there, and an inert one only 1. A direct shell deals its damage on the second
  // path alone, so inert against a bullet it splashes and deals 0.
  const Case cases[] = {
      {false, true, "Untagged", 1, 1, 0, true}, {true, true, "Untagged", 1, 1, 0, true},
      {false, true, "Player", 0, 1, 0, true},   {true, true, "Player", 0, 1, 0, true},
      {false, true, "water", 0, 0, 1, true},    {true, true, "water", 1, 0, 1, true},
      {false, true, "missile", 0, 0, 0, false},  // the projectile's own tag
      {true, true, "Particle", 0, 0, 0, false}, {false, true, "Terrain", 1, 1, 1, true},
      {true, true, "Terrain", 2, 1, 1, true},  // bursts twice in the frame
      {false, true, "bullet", 1, 1, 1, true},   {false, false, "Untagged", 0, 0, 0, false},
      {true, false, "Player", 0, 0, 0, false},  {true, false, "Terrain", 1, 0, 1, true},
      {false, false, "bullet", 0, 0, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.tag) + (c.explosive ? " explosive" : " direct") +
                 (c.hitedActive ? "" : " inert"));
    Damage* shell = Shell(c.explosive);
    shell->HitedActive = c.hitedActive;
    SceneObject* unit = Unit("Truck", {0, 0, 5}, c.tag);
    Frames();
    // Effects of earlier rows may still be in the world, so the counts are taken before the
    // contact and only the difference is checked.
    const int hits = Count("hit_fx(Clone)");
    const int splashes = Count("splash_fx(Clone)");
    shell->OnCollisionEnter(Touch(unit));
    EXPECT_EQ(Taken(unit).total, c.damage);
    EXPECT_EQ(Count("hit_fx(Clone)") - hits, c.hitEffects);
    EXPECT_EQ(Count("splash_fx(Clone)") - splashes, c.splashes);
    // Damage and effects are there as soon as the contact returns; whether the shell is gone is
    // asked only after a frame.
    Frames();
    EXPECT_EQ(!Alive("shell"), c.bursts);
    Destroy(unit);
    // Rows that do not burst leave their shell behind, and Alive would find it by name in the next
    // row.
    if (SceneObject* left = FindObject("shell")) Destroy(left);
    Frames();
  }
}

TEST_F(DamageImpactTest, DirectHitGoesToTheUnitTheColliderNames) {
  // Ships take hits through the relay of the hull part's parent.
  for (const char* part : {"Destroyer", "PatrolBoat"}) {
    // The hull part carries no relay or tally itself, so the 4 can reach the ship only by way of
    // the part's parent.
    SCOPED_TRACE(part);
    SceneObject* ship = Unit("ship", {0, 0, 30});
    SceneObject* hull = Make(part, {0, 0, 30});
    hull->AddComponent<BoxCollider>();
    hull->transform().SetParent(ship);
    Shell(false, 4)->OnCollisionEnter(Touch(hull));
    EXPECT_EQ(Taken(ship).total, 4);
    Destroy(ship);
    Frames();
  }
  // Air units take the hit on their own hit points, whatever the content calls them: the
  // usual names, a renamed boss and a numbered helicopter alike.
  for (const char* name : {"f16a", "HelicopterEnemy", "Drone", "f16a_carrier", "Wing leader",
                           "Helicopter 2"}) {
    SCOPED_TRACE(name);
    SceneObject* aircraft = Make(name, {0, 0, 30});
    aircraft->AddComponent<BoxCollider>();
    auto* hp = aircraft->AddComponent<DamageManager>();
    Shell(false, 4)->OnCollisionEnter(Touch(aircraft));
    // The hit leaves 550 for a shell of amount 4 here and for one of amount 5 in the explosion
    // test, so an air unit's loss does not follow the shell's amount.
    EXPECT_FLOAT_EQ(hp->HP, 550);
    Frames();
  }
  // A ground unit that happens to share an aircraft's name still takes it through its relay.
  SceneObject* namesake = Unit("Drone", {0, 0, 30});
  Shell(false, 4)->OnCollisionEnter(Touch(namesake));
  EXPECT_EQ(Taken(namesake).total, 4);
  Destroy(namesake);
  Frames();
  // A hull part without a relay above it takes nothing; the shell still bursts.
  SceneObject* loose = Make("Destroyer", {0, 0, 30});
  loose->AddComponent<BoxCollider>();
  Shell(false)->OnCollisionEnter(Touch(loose));
  Frames();
  EXPECT_FALSE(Alive("shell"));
}

TEST_F(DamageImpactTest, ExplosionHurtsOncePerColliderInItsRadius) {
  // A destroyer whose hull has three parts inside the blast and one far outside it.
  SceneObject* destroyer = Unit("DestroyerShip", {0, -50, 0});
  for (Vec3 at : {Vec3{5, 0, 0}, Vec3{-5, 0, 0}, Vec3{0, 0, 8}, Vec3{0, 0, 60}}) {
    SceneObject* part = Make("Destroyer", at);
    part->AddComponent<BoxCollider>();
    part->transform().SetParent(destroyer);
  }
  SceneObject* building = Unit("block", {0, -50, 0});
  SceneObject* wall = Make("Cube", {0, 0, -6});
  wall->AddComponent<BoxCollider>();
  wall->transform().SetParent(building);
  SceneObject* tank = Unit("tank", {3, 0, 3});
  SceneObject* jet = Make("Wing leader", {0, 10, 0});
  jet->AddComponent<BoxCollider>();
  auto* jetHp = jet->AddComponent<DamageManager>();
  Damage* shell = Shell(true, 5);
  Frames();
  shell->Active();
  // The parts 5, 5 and 8 units away each pass on the amount, 3 * 5 = 15; the one at 60 is out of
  // reach.
  EXPECT_EQ(Taken(destroyer).calls, 3);
  EXPECT_EQ(Taken(destroyer).total, 15);
  EXPECT_EQ(Taken(building).total, 7) << "parts named Cube pass on the second amount";
  EXPECT_EQ(Taken(tank).total, 5);
  EXPECT_FLOAT_EQ(jetHp->HP, 550);
}

TEST_F(DamageImpactTest, ExplosionThrowsLooseBodiesOnly) {
  auto body = [&](const char* name, Vec3 at, bool kinematic) {
    SceneObject* o = Make(name, at);
    o->AddComponent<BoxCollider>();
    auto* b = o->AddComponent<Rigidbody>();
    b->useGravity = false;
    b->isKinematic = kinematic;
    return b;
  };
  Rigidbody* crate = body("crate", {6, 0, 0}, false);
  Rigidbody* pinned = body("pinned", {-6, 0, 0}, true);
  Rigidbody* far = body("far", {0, 0, 40}, false);
  Damage* shell = Shell(true);
  Frames();
  shell->Active();
  Frames(2);
  EXPECT_GT(crate->velocity().x, 0) << "pushed away from the blast";
  // The crate is level with the blast, so a push straight away from it would give no upward speed;
  // the lift is extra.
  EXPECT_GT(crate->velocity().y, 0) << "and lifted";
  EXPECT_EQ(pinned->transform().position(), (Vec3{-6, 0, 0}));
  EXPECT_EQ(far->velocity(), Vec3::zero());
}

TEST_F(DamageImpactTest, RandomFuseBurstsWithinItsHalfToFullRange) {
  for (int seed : {1, 2, 3, 4}) {
    SCOPED_TRACE(seed);
    Rng().Seed(static_cast<uint64_t>(seed));
    Damage* shell = Shell(true);
    shell->TimeActive = 4;
    shell->RandomTimeActive = true;
    // Four rounds of at most about 4.1 seconds each end well before 60, so no earlier effect
    // vanishes between the two counts and skews the difference.
    shell->LifeTimeEffect = 60;  // earlier rounds' effects stay while this one is counted
    SceneObject* unit = Unit("tank", {0, 0, 3});
    Frames();
    // The component replaces TimeActive with its random pick when it starts, so the fuse can be
    // read only after the first frame. From 4 the pick lies between 2 and 4, under the five
    // seconds after which a shell is removed without an effect.
    const float fuse = shell->TimeActive;
    EXPECT_GE(fuse, 2);
    EXPECT_LE(fuse, 4);
    const int hits = Count("hit_fx(Clone)");
    RunFor(fuse - 0.05f);
    // Stops the test at once, since the checks after it mean nothing if the shell went early.
    ASSERT_TRUE(Alive("shell"));
    RunFor(0.1);
    EXPECT_FALSE(Alive("shell"));
    EXPECT_EQ(Count("hit_fx(Clone)") - hits, 1);
    EXPECT_EQ(Taken(unit).total, 0) << "a fuse bursts without damage";
    Destroy(unit);
  }
}

TEST_F(DamageImpactTest, ProjectileLivesAtMostFiveSeconds) {
  Shell(true);
  RunFor(4.95);
  EXPECT_TRUE(Alive("shell"));
  RunFor(0.1);
  EXPECT_FALSE(Alive("shell"));
  EXPECT_EQ(Count("hit_fx(Clone)"), 0) << "the time limit removes it silently";
}

TEST_F(DamageImpactTest, ShellFliesThroughItsOwnerAndHitsTheUnitBehind) {
  SceneObject* owner = Make("Player", {0, 0, 2}, "Player");
  owner->AddComponent<BoxCollider>()->size = {4, 4, 1};
  SceneObject* target = Unit("Truck", {0, 0, 12});
  target->GetComponent<BoxCollider>()->size = {4, 4, 1};
  Damage* shell = Shell(false, 3);
  shell->Owner = owner;
  shell->gameObject().AddComponent<SphereCollider>()->radius = 0.2f;
  auto* body = shell->gameObject().AddComponent<Rigidbody>();
  body->useGravity = false;
  body->continuous = true;
  Frames();
  // At 60 units a second the shell meets the owner's box at z = 1.5 and the target's at 11.5,
  // which takes under 0.2 of the 0.5 seconds run.
  body->SetVelocity({0, 0, 60});
  RunFor(0.5);
  EXPECT_FALSE(Alive("shell"));
  EXPECT_EQ(Taken(target).total, 3);
  // A contact with the owner would have left an effect and burst the shell there, as for the tag
  // Player in the contact table, so a single effect together with the target's damage shows it
  // passed through.
  EXPECT_EQ(Count("hit_fx(Clone)"), 1);
}

}  // namespace
}  // namespace sky
