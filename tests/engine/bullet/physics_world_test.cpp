#include "engine/bullet/physics_world.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace sky::bullet {
namespace {

using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;

ShapeDesc Box(Vec3 half, uint64_t user, Vec3 at = {}) {
  ShapeDesc s;
  s.kind = ShapeDesc::Kind::Box;
  s.halfExtents = half;
  s.localPosition = at;
  s.userData = user;
  return s;
}

ShapeDesc Sphere(float radius, uint64_t user) {
  ShapeDesc s;
  s.kind = ShapeDesc::Kind::Sphere;
  s.radius = radius;
  s.userData = user;
  return s;
}

BodyDesc Body(Vec3 position, std::vector<ShapeDesc> shapes, bool isStatic = false) {
  BodyDesc d;
  d.position = position;
  d.isStatic = isStatic;
  d.shapes = std::move(shapes);
  return d;
}

ShapeDesc Trigger(ShapeDesc s) {
  s.isTrigger = true;
  return s;
}

ShapeDesc OnLayer(ShapeDesc s, int layer) {
  s.layer = layer;
  return s;
}

class PhysicsWorldTest : public ::testing::Test {
 protected:
  BodyId Add(Vec3 position, std::vector<ShapeDesc> shapes, bool isStatic = false,
             uint64_t user = 0) {
    BodyDesc d = Body(position, std::move(shapes), isStatic);
    d.userData = user;
    return world.CreateBody(d);
  }
  BodyId AddStatic(Vec3 position, std::vector<ShapeDesc> shapes) {
    return Add(position, std::move(shapes), true);
  }
  // A wide static slab whose top face is y = 0.
  BodyId AddGround(uint64_t user = 1) {
    return AddStatic({0, -0.5f, 0}, {Box({20, 0.5f, 20}, user)});
  }

  // Steps, keeping every event.
  void Run(int steps) {
    for (int i = 0; i < steps; ++i) {
      world.Step();
      contacts.insert(contacts.end(), world.ContactStarts().begin(), world.ContactStarts().end());
      triggers.insert(triggers.end(), world.TriggerEvents().begin(), world.TriggerEvents().end());
    }
  }

  size_t ContactsBetween(uint64_t a, uint64_t b) const {
    return std::count_if(contacts.begin(), contacts.end(), [&](const ContactEvent& e) {
      return (e.shapeA == a && e.shapeB == b) || (e.shapeA == b && e.shapeB == a);
    });
  }

  PhysicsWorld world;
  std::vector<ContactEvent> contacts;
  std::vector<TriggerEvent> triggers;
};

TEST_F(PhysicsWorldTest, BoxFallsUnderGravityAndRestsOnStaticBox) {
  AddGround();
  BodyId box = Add({0, 3, 0}, {Box({0.5f, 0.5f, 0.5f}, 2)});

  Run(10);  // 0.2 s of free fall
  EXPECT_NEAR(world.GetVelocity(box).y, -9.81f * 0.2f, 0.05f);
  EXPECT_LT(world.GetPose(box).position.y, 3.0f - 0.15f);

  Run(240);
  Pose rest = world.GetPose(box);
  EXPECT_NEAR(rest.position.y, 0.5f, 0.05f);
  EXPECT_NEAR(rest.position.x, 0.0f, 1e-3f);
  EXPECT_NEAR(Length(world.GetVelocity(box)), 0.0f, 0.05f);
  EXPECT_TRUE(world.IsSleeping(box));
}

TEST_F(PhysicsWorldTest, DragScalesVelocityEachStepAsDocumented) {
  BodyDesc d;
  d.useGravity = false;
  d.drag = 2.0f;
  d.angularDrag = 1.0f;
  d.shapes = {Sphere(0.5f, 1)};
  BodyId ball = world.CreateBody(d);
  world.SetVelocity(ball, {10, 0, 0});
  world.SetAngularVelocity(ball, {0, 5, 0});

  Run(10);
  EXPECT_NEAR(world.GetVelocity(ball).x, 10.0f * std::pow(1.0f - 2.0f * 0.02f, 10.0f), 1e-3f);
  EXPECT_NEAR(world.GetAngularVelocity(ball).y, 5.0f * std::pow(1.0f - 0.02f, 10.0f), 1e-3f);

  // Drag so strong that one step would reverse the motion stops it instead.
  world.SetDrag(ball, 100.0f);
  Run(1);
  EXPECT_EQ(world.GetVelocity(ball).x, 0.0f);
}

TEST_F(PhysicsWorldTest, ForceModes) {
  struct Case {
    ForceMode mode;
    float expected;  // x velocity after one step of a 2 kg body given 10 along x
  };
  for (Case c :
       {Case{ForceMode::Force, 10.0f / 2.0f * 0.02f}, Case{ForceMode::Acceleration, 10.0f * 0.02f},
        Case{ForceMode::Impulse, 5.0f}, Case{ForceMode::VelocityChange, 10.0f}}) {
    PhysicsWorld w;
    BodyDesc d;
    d.mass = 2.0f;
    d.useGravity = false;
    d.shapes = {Sphere(0.5f, 1)};
    BodyId ball = w.CreateBody(d);
    w.AddForce(ball, {10, 0, 0}, c.mode);
    w.Step();
    EXPECT_NEAR(w.GetVelocity(ball).x, c.expected, 1e-4f) << static_cast<int>(c.mode);
    w.Step();  // continuous forces are spent by the step they were given for
    EXPECT_NEAR(w.GetVelocity(ball).x, c.expected, 1e-4f) << static_cast<int>(c.mode);
  }
}

TEST_F(PhysicsWorldTest, RelativeForceUsesTheBodysAxes) {
  BodyDesc d;
  d.useGravity = false;
  d.rotation = Quat::Euler(0, 90, 0);  // forward now points along world +x
  d.shapes = {Sphere(0.5f, 1)};
  BodyId ball = world.CreateBody(d);
  world.AddRelativeForce(ball, {0, 0, 3}, ForceMode::VelocityChange);
  Vec3 v = world.GetVelocity(ball);
  EXPECT_NEAR(v.x, 3.0f, 1e-4f);
  EXPECT_NEAR(v.z, 0.0f, 1e-4f);
}

TEST_F(PhysicsWorldTest, KinematicBodyMovedBySetPosePushesDynamicBody) {
  AddGround();
  BodyId crate = Add({2, 0.5f, 0}, {Box({0.5f, 0.5f, 0.5f}, 2)});
  BodyDesc d;
  d.kinematic = true;
  d.position = {0, 0.5f, 0};
  d.shapes = {Box({0.5f, 0.5f, 0.5f}, 3)};
  BodyId pusher = world.CreateBody(d);

  for (int i = 1; i <= 100; ++i) {
    world.SetPose(pusher, {0.04f * static_cast<float>(i), 0.5f, 0}, Quat::identity());
    Run(1);
  }
  // The pusher went exactly where it was told, and the crate ahead of it was shoved along.
  EXPECT_FLOAT_EQ(world.GetPose(pusher).position.x, 4.0f);
  EXPECT_GT(world.GetPose(crate).position.x, 4.9f);
  EXPECT_EQ(ContactsBetween(2, 3), 1u);
}

TEST_F(PhysicsWorldTest, SwitchingKinematicStopsAndRestartsSimulation) {
  AddGround(1);
  BodyDesc d = Body({0, 3, 0}, {Box({0.5f, 0.5f, 0.5f}, 2)});
  d.kinematic = true;
  BodyId box = world.CreateBody(d);
  Run(20);
  EXPECT_EQ(world.GetPose(box).position.y, 3.0f);

  world.SetKinematic(box, false);
  EXPECT_FALSE(world.IsKinematic(box));
  Run(100);
  EXPECT_NEAR(world.GetPose(box).position.y, 0.5f, 0.05f);  // fell and landed
  EXPECT_EQ(ContactsBetween(1, 2), 1u);

  world.SetKinematic(box, true);
  world.SetPose(box, {0, 3, 0}, Quat::identity());
  Run(20);
  EXPECT_EQ(world.GetPose(box).position.y, 3.0f);
}

TEST_F(PhysicsWorldTest, FrozenRotationStaysWhileFreeRotationTurns) {
  for (bool frozen : {true, false}) {
    PhysicsWorld w;
    BodyDesc d;
    d.useGravity = false;
    d.freezeRotationX = d.freezeRotationY = d.freezeRotationZ = frozen;
    d.shapes = {Box({0.5f, 0.5f, 0.5f}, 1)};
    BodyId box = w.CreateBody(d);
    // An off-centre blow: pushes and spins.
    w.AddForceAtPosition(box, {0, 0, 5}, {0.5f, 0.5f, 0}, ForceMode::Impulse);
    for (int i = 0; i < 20; ++i) w.Step();
    float turned = Angle(w.GetPose(box).rotation, Quat::identity());
    if (frozen) {
      EXPECT_LT(turned, 1e-3f);
    } else {
      EXPECT_GT(turned, 10.0f);
    }
    EXPECT_GT(w.GetPose(box).position.z, 1.0f) << frozen;
  }
}

TEST_F(PhysicsWorldTest, FrozenPositionAxisDoesNotMove) {
  BodyDesc d;
  d.freezePositionY = true;
  d.shapes = {Sphere(0.5f, 1)};
  BodyId ball = world.CreateBody(d);
  world.AddForce(ball, {3, 0, 0}, ForceMode::VelocityChange);
  Run(20);
  EXPECT_EQ(world.GetPose(ball).position.y, 0.0f);
  EXPECT_GT(world.GetPose(ball).position.x, 1.0f);
}

// A 0.1-unit sphere at 800 units/s covers 16 units a step; a 0.2-thick wall must still stop it.
class ProjectileTest : public PhysicsWorldTest {
 protected:
  void SetUp() override {
    world.SetGravity({0, 0, 0});
    AddStatic({0, 0, 10}, {Box({5, 5, 0.1f}, kWall)});
    BodyDesc d;
    d.mass = 0.01f;
    d.shapes = {Sphere(0.1f, kRound)};
    round = world.CreateBody(d);
    world.SetVelocity(round, {0, 0, 800});
  }

  static constexpr uint64_t kWall = 1, kRound = 2;
  BodyId round;
};

TEST_F(ProjectileTest, ThinWallCatchesFastProjectile) {
  Run(10);
  EXPECT_LT(world.GetPose(round).position.z, 10.0f);
  EXPECT_EQ(ContactsBetween(kWall, kRound), 1u);
}

TEST_F(ProjectileTest, IgnoredWallLetsFastProjectileThrough) {
  world.IgnoreCollision(kWall, kRound);
  Run(10);
  EXPECT_GT(world.GetPose(round).position.z, 100.0f);
  EXPECT_TRUE(contacts.empty());
}

TEST_F(PhysicsWorldTest, ContactStartReportedOnceWhileRestingAndAgainAfterBouncingApart) {
  AddGround(1);
  BodyId box = Add({0, 0.6f, 0}, {Box({0.5f, 0.5f, 0.5f}, 2)});
  Run(200);
  ASSERT_EQ(ContactsBetween(1, 2), 1u);
  const ContactEvent& first = contacts.front();
  EXPECT_EQ(first.shapeA == 2 ? first.bodyA : first.bodyB, box);
  EXPECT_NEAR(first.point.y, 0.0f, 0.05f);
  // The normal points from B to A: up when A is the box.
  EXPECT_NEAR(first.shapeA == 2 ? first.normal.y : -first.normal.y, 1.0f, 1e-3f);
  EXPECT_GT(first.impulse, 0.0f);
  EXPECT_LT(Dot(first.relativeVelocity, first.normal), -0.5f);  // they were closing

  world.SetPose(box, {0, 2, 0}, Quat::identity());
  Run(1);
  EXPECT_EQ(ContactsBetween(1, 2), 1u);  // lifted clear: nothing new yet
  Run(100);
  EXPECT_EQ(ContactsBetween(1, 2), 2u);
}

TEST_F(PhysicsWorldTest, NoContactReportsBetweenStaticAndKinematicBodies) {
  AddGround(1);
  BodyDesc d;
  d.kinematic = true;
  d.shapes = {Box({0.5f, 0.5f, 0.5f}, 2)};
  world.CreateBody(d);
  AddStatic({0, 0, 0}, {Box({0.5f, 0.5f, 0.5f}, 3)});
  Run(5);
  EXPECT_TRUE(contacts.empty());
}

TEST_F(PhysicsWorldTest, DynamicBodyPassingThroughStaticTriggerEntersAndExits) {
  world.SetGravity({0, 0, 0});
  BodyId zone = AddStatic({0, 0, 0}, {Trigger(Box({1, 1, 1}, 10))});
  // A static box and a static trigger inside the zone, clear of the ball's path: static shapes
  // never report to each other.
  AddStatic({-0.5f, 0.8f, 0}, {Box({0.15f, 0.15f, 0.15f}, 11)});
  AddStatic({0.5f, 0.8f, 0}, {Trigger(Box({0.15f, 0.15f, 0.15f}, 12))});
  BodyId ball = Add({-3, 0, 0}, {Sphere(0.5f, 20)});
  world.SetVelocity(ball, {5, 0, 0});

  Run(60);
  ASSERT_EQ(triggers.size(), 2u);
  for (const TriggerEvent& e : triggers) {
    EXPECT_EQ(e.triggerBody, zone);
    EXPECT_EQ(e.triggerShape, 10u);
    EXPECT_EQ(e.otherBody, ball);
    EXPECT_EQ(e.otherShape, 20u);
  }
  EXPECT_EQ(triggers[0].kind, TriggerEvent::Enter);
  EXPECT_EQ(triggers[1].kind, TriggerEvent::Exit);
  EXPECT_TRUE(contacts.empty());
}

TEST_F(PhysicsWorldTest, MovingBodysTriggerReportsStaticCollidersItSweepsOver) {
  world.SetGravity({0, 0, 0});
  BodyId post = AddStatic({0, 0, 0}, {Box({0.2f, 0.2f, 0.2f}, 1)});
  BodyId craft = Add({-4, 0.9f, 0}, {Sphere(0.1f, 2), Trigger(Sphere(1.0f, 3))});
  world.SetVelocity(craft, {4, 0, 0});
  Run(100);
  ASSERT_EQ(triggers.size(), 2u);
  EXPECT_EQ(triggers[0].kind, TriggerEvent::Enter);
  EXPECT_EQ(triggers[1].kind, TriggerEvent::Exit);
  for (const TriggerEvent& e : triggers) {
    EXPECT_EQ(e.triggerBody, craft);
    EXPECT_EQ(e.triggerShape, 3u);
    EXPECT_EQ(e.otherBody, post);
  }
}

TEST_F(PhysicsWorldTest, DestroyingTheSupportWakesWhatRestedOnIt) {
  BodyId ground = AddGround();
  BodyId box = Add({0, 0.5f, 0}, {Box({0.5f, 0.5f, 0.5f}, 2)});
  Run(200);
  ASSERT_TRUE(world.IsSleeping(box));
  world.DestroyBody(ground);
  Run(25);
  EXPECT_LT(world.GetPose(box).position.y, -0.5f);
}

TEST_F(PhysicsWorldTest, TriggerDoesNotPush) {
  world.SetGravity({0, 0, 0});
  AddStatic({0, 0, 0}, {Trigger(Box({1, 1, 1}, 10))});
  BodyId ball = Add({-3, 0, 0}, {Sphere(0.5f, 20)});
  world.SetVelocity(ball, {5, 0, 0});
  Run(60);
  EXPECT_NEAR(world.GetVelocity(ball).x, 5.0f, 1e-4f);
  EXPECT_GT(world.GetPose(ball).position.x, 2.0f);
  EXPECT_TRUE(contacts.empty());
}

TEST_F(PhysicsWorldTest, DestroyingABodyReportsTheExitsOfItsOverlaps) {
  world.SetGravity({0, 0, 0});
  BodyId zone = AddStatic({0, 0, 0}, {Trigger(Box({2, 2, 2}, 10))});
  BodyId ball = Add({0, 0, 0}, {Sphere(0.5f, 20)});
  BodyId carrier = Add({0, 5, 0}, {Trigger(Sphere(1.0f, 30))});  // a moving trigger
  BodyId crate = Add({0, 5, 0}, {Box({0.2f, 0.2f, 0.2f}, 40)});
  Run(2);
  ASSERT_EQ(triggers.size(), 2u);
  triggers.clear();

  world.DestroyBody(ball);     // the other shape goes
  world.DestroyBody(carrier);  // the trigger itself goes
  Run(1);
  ASSERT_EQ(triggers.size(), 2u);
  EXPECT_EQ(triggers[0].kind, TriggerEvent::Exit);
  EXPECT_EQ(triggers[0].triggerBody, zone);
  EXPECT_EQ(triggers[0].otherBody, ball);
  EXPECT_EQ(triggers[0].otherShape, 20u);
  EXPECT_EQ(triggers[1].kind, TriggerEvent::Exit);
  EXPECT_EQ(triggers[1].triggerBody, carrier);
  EXPECT_EQ(triggers[1].otherBody, crate);
  Run(2);
  EXPECT_EQ(triggers.size(), 2u);
}

TEST_F(PhysicsWorldTest, IgnoredPairsAndSeparatedLayersFallThrough) {
  struct Case {
    const char* name;
    void (*filter)(PhysicsWorld&);
  };
  const Case cases[] = {
      {"ignored pair", [](PhysicsWorld& w) { w.IgnoreCollision(2, 1); }},
      {"layers apart", [](PhysicsWorld& w) { w.SetLayersCollide(3, 0, false); }},
  };
  for (const Case& c : cases) {
    PhysicsWorld w;
    w.CreateBody(Body({0, -0.5f, 0}, {Box({20, 0.5f, 20}, 1)}, true));
    BodyId box = w.CreateBody(Body({0, 0.5f, 0}, {OnLayer(Box({0.5f, 0.5f, 0.5f}, 2), 3)}));
    // Let it settle and fall asleep first: the change must wake it.
    for (int i = 0; i < 200; ++i) w.Step();
    ASSERT_TRUE(w.IsSleeping(box)) << c.name;
    c.filter(w);
    for (int i = 0; i < 50; ++i) w.Step();
    EXPECT_LT(w.GetPose(box).position.y, -2.0f) << c.name;
  }
}

TEST_F(PhysicsWorldTest, IgnoreCollisionAppliesToOneShapeOfACompound) {
  AddGround(1);
  // Two feet; the ground ignores only one of them, so the body tips over that side.
  BodyId bench = Add({0, 1, 0}, {Box({0.25f, 0.5f, 0.25f}, 2, {-1, 0, 0}),
                                 Box({0.25f, 0.5f, 0.25f}, 3, {1, 0, 0})});
  world.IgnoreCollision(1, 3);
  Run(100);
  EXPECT_EQ(ContactsBetween(1, 3), 0u);
  EXPECT_EQ(ContactsBetween(1, 2), 1u);
  EXPECT_GT(Angle(world.GetPose(bench).rotation, Quat::identity()), 20.0f);
}

TEST_F(PhysicsWorldTest, CompoundContactsNameTheShapeThatTouched) {
  AddStatic({1, 0, 0}, {Box({0.5f, 0.5f, 0.5f}, 1)});  // a pedestal under the right end
  Add({0, 1.3f, 0},
      {Box({0.4f, 0.2f, 0.4f}, 2, {-1, 0, 0}), Box({0.4f, 0.2f, 0.4f}, 3, {1, 0, 0})});
  Run(30);
  ASSERT_FALSE(contacts.empty());
  EXPECT_EQ(contacts.front().shapeA == 1 ? contacts.front().shapeB : contacts.front().shapeA, 3u);
}

class QueryTest : public PhysicsWorldTest {
 protected:
  void SetUp() override {
    // Along +z from the origin: a trigger, a box on layer 3, a box on layer 5.
    AddStatic({0, 0, 2}, {Trigger(OnLayer(Box({0.5f, 0.5f, 0.5f}, 10), 0))});
    AddStatic({0, 0, 5}, {OnLayer(Box({0.5f, 0.5f, 0.5f}, 30), 3)});
    AddStatic({0, 0, 8}, {OnLayer(Box({0.5f, 0.5f, 0.5f}, 50), 5)});
  }
};

TEST_F(QueryTest, RaycastHitsTriggersUnlessToldNot) {
  auto hit = world.Raycast({0, 0, 0}, {0, 0, 1});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->shape, 10u);
  EXPECT_NEAR(hit->distance, 1.5f, 1e-3f);
  EXPECT_NEAR(hit->normal.z, -1.0f, 1e-3f);

  hit = world.Raycast({0, 0, 0}, {0, 0, 1}, Mathf::Infinity, kAllLayers, false);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->shape, 30u);
  EXPECT_NEAR(hit->point.z, 4.5f, 1e-3f);
}

TEST_F(QueryTest, LayerMaskFiltersRaysAndOverlaps) {
  uint32_t not3 = kAllLayers & ~(1u << 3);
  auto hit = world.Raycast({0, 0, 0}, {0, 0, 1}, 100.0f, not3, false);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->shape, 50u);
  EXPECT_FALSE(world.Raycast({0, 0, 0}, {0, 0, 1}, 100.0f, 1u << 7));

  std::vector<RayHit> all = world.RaycastAll({0, 0, 0}, {0, 0, 1}, 100.0f, not3);
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].shape, 10u);
  EXPECT_EQ(all[1].shape, 50u);

  EXPECT_THAT(world.OverlapSphere({0, 0, 6.5f}, 2.0f), UnorderedElementsAre(30u, 50u));
  EXPECT_THAT(world.OverlapSphere({0, 0, 6.5f}, 2.0f, 1u << 5), ElementsAre(50u));
  EXPECT_THAT(world.OverlapSphere({0, 0, 3.5f}, 1.2f, kAllLayers, false), ElementsAre(30u));
}

TEST_F(QueryTest, LinecastStopsAtItsEnd) {
  EXPECT_FALSE(world.Linecast({0, 0, 3}, {0, 0, 4.4f}));
  auto hit = world.Linecast({0, 0, 3}, {0, 0, 4.6f});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->shape, 30u);
  EXPECT_NEAR(hit->distance, 1.5f, 1e-3f);
}

TEST_F(QueryTest, SphereCastTouchesTheFirstSolidShape) {
  auto hit = world.SphereCast({0, 0, 0}, 0.25f, {0, 0, 1}, 100.0f, kAllLayers, false);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->shape, 30u);
  EXPECT_NEAR(hit->distance, 4.25f, 0.02f);
}

TEST_F(PhysicsWorldTest, OverlapSphereReturnsEachShapeOnce) {
  ShapeDesc field;
  field.kind = ShapeDesc::Kind::Heightfield;
  field.samplesX = field.samplesZ = 8;
  field.heights.assign(64, 0.0f);
  field.cellSize = 0.5f;
  field.userData = 1;
  AddStatic({-2, 0, -2}, {field});
  // Two shapes of one body, both inside the sphere, and a trigger around it all.
  Add({0, 0.5f, 0},
      {Box({0.3f, 0.3f, 0.3f}, 2, {-0.5f, 0, 0}), Box({0.3f, 0.3f, 0.3f}, 3, {0.5f, 0, 0})});
  AddStatic({0, 0, 0}, {Trigger(Sphere(5.0f, 4))});
  EXPECT_THAT(world.OverlapSphere({0, 0.2f, 0}, 1.5f), UnorderedElementsAre(1u, 2u, 3u, 4u));
}

// Answers follow the shapes, not the order the broadphase's tree hands them over in: shapes in
// one place tie, and the tie goes to the lowest userData whichever was made or moved first.
TEST_F(PhysicsWorldTest, QueriesSettleTiesByUserDataWhateverTheTreesHistory) {
  for (bool lowFirst : {true, false}) {
    SCOPED_TRACE(lowFirst);
    PhysicsWorld w(PhysicsWorld::Use::Queries);
    std::vector<BodyId> bodies;
    for (uint64_t user : lowFirst ? std::vector<uint64_t>{7, 9} : std::vector<uint64_t>{9, 7})
      bodies.push_back(w.CreateBody(Body({0, 0, 20}, {Box({1, 1, 1}, user)}, true)));
    // A detour for one of them, so that the tree was built differently.
    w.SetPose(bodies[1], {30, 0, 0}, {});
    w.SetPose(bodies[1], {0, 0, 20}, {});
    auto hit = w.Raycast({0, 0, 0}, {0, 0, 1});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->shape, 7u);
    std::vector<RayHit> all = w.RaycastAll({0, 0, 0}, {0, 0, 1});
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].shape, 7u);
    EXPECT_EQ(all[1].shape, 9u);
    EXPECT_THAT(w.OverlapSphere({0, 0, 20}, 0.5f), ElementsAre(7u, 9u));
  }
}

TEST_F(PhysicsWorldTest, ExplosionPushesAwayAndUpwardsModifierLifts) {
  auto blast = [&](float upwards, Vec3 at, float radius) {
    PhysicsWorld w;
    w.SetGravity({0, 0, 0});
    BodyId ball = w.CreateBody(Body(at, {Sphere(0.5f, 1)}));
    w.AddExplosionForce(ball, 10.0f, {0, 0, 0}, radius, upwards, ForceMode::Impulse);
    return w.GetVelocity(ball);
  };
  Vec3 flat = blast(0.0f, {2, 0, 0}, 5.0f);
  EXPECT_GT(flat.x, 0.0f);
  EXPECT_NEAR(flat.y, 0.0f, 1e-5f);
  // Strength falls off with the distance to the near side of the ball: 1.5 of 5.
  EXPECT_NEAR(Length(flat), 10.0f * (1.0f - 1.5f / 5.0f), 1e-3f);
  Vec3 lifted = blast(1.0f, {2, 0, 0}, 5.0f);
  EXPECT_GT(lifted.y, 0.5f);
  EXPECT_GT(lifted.x, 0.0f);
  EXPECT_EQ(blast(0.0f, {7, 0, 0}, 5.0f), Vec3::zero());
}

TEST_F(PhysicsWorldTest, HeightfieldHasItsSamplesWhereDescribed) {
  ShapeDesc field;
  field.kind = ShapeDesc::Kind::Heightfield;
  field.samplesX = 5;
  field.samplesZ = 4;
  field.cellSize = 2.0f;
  for (int j = 0; j < 4; ++j) {
    for (int i = 0; i < 5; ++i) field.heights.push_back(1.0f + 0.1f * i + 0.5f * j);
  }
  field.userData = 1;
  AddStatic({10, 0, 20}, {field});

  // The samples lie on one plane, so every point of the grid has the plane's height whichever
  // way the cells are split: 0.1 a cell along x, 0.5 a cell along z, 1 at the corner.
  struct Spot {
    float x, z;  // from the grid's corner
  };
  for (Spot s : {Spot{0.5f, 0.5f}, Spot{7.5f, 0.3f}, Spot{1.0f, 5.9f}, Spot{6.3f, 4.1f}}) {
    auto hit = world.Raycast({10.0f + s.x, 50.0f, 20.0f + s.z}, Vec3::down());
    ASSERT_TRUE(hit) << s.x << "," << s.z;
    EXPECT_NEAR(hit->point.y, 1.0f + 0.05f * s.x + 0.25f * s.z, 1e-3f) << s.x << "," << s.z;
  }
  EXPECT_FALSE(world.Raycast({9.5f, 50.0f, 21.0f}, Vec3::down()));  // just off the corner
}

TEST_F(PhysicsWorldTest, HeightfieldStopsAFallingBallAtTheTerrainHeight) {
  ShapeDesc field;
  field.kind = ShapeDesc::Kind::Heightfield;
  field.samplesX = field.samplesZ = 9;
  field.heights.assign(81, 3.0f);
  field.cellSize = 1.0f;
  field.userData = 1;
  AddStatic({-4, 0, -4}, {field});
  BodyId ball = Add({0.3f, 8, -0.2f}, {Sphere(0.5f, 2)});
  Run(150);
  EXPECT_NEAR(world.GetPose(ball).position.y, 3.5f, 0.03f);
  EXPECT_EQ(ContactsBetween(1, 2), 1u);
}

// Rounds fly most of their way far from everything, where they need no sweep, and must still
// be caught by thin ground where they come down: a flat field with one spike a sample wide that
// stands in the path of the steep shots and under that of the flat one.
TEST_F(PhysicsWorldTest, FastRoundsAreCaughtByTheGroundTheyComeDownOn) {
  struct Shot {
    Vec3 from, velocity;
    float stopsBelow;  // the round's height when it is caught, at most
  };
  const Shot shots[] = {
      {{2, 200, 2}, {0, -900, 0}, 1.0f},     // straight down onto the flat
      {{20, 150, 20}, {0, -800, 0}, 10.2f},  // straight down onto the spike's top
      {{-300, 40, 20}, {800, -100, 0}, 10.2f},  // a slant into the spike's side
  };
  for (const Shot& shot : shots) {
    SCOPED_TRACE(shot.from.x);
    PhysicsWorld w;
    w.SetGravity({0, 0, 0});
    ShapeDesc field;
    field.kind = ShapeDesc::Kind::Heightfield;
    field.samplesX = field.samplesZ = 41;
    field.heights.assign(41 * 41, 0.0f);
    field.heights[20 * 41 + 20] = 10.0f;  // the spike at (20, 20)
    field.cellSize = 1.0f;
    field.userData = 1;
    w.CreateBody(Body({0, 0, 0}, {field}, true));
    BodyDesc d = Body(shot.from, {Sphere(0.05f, 2)});
    d.mass = 0.01f;
    d.continuous = true;
    BodyId round = w.CreateBody(d);
    w.SetVelocity(round, shot.velocity);
    bool hit = false;
    for (int i = 0; i < 60 && !hit; ++i) {
      w.Step();
      for (const ContactEvent& e : w.ContactStarts()) hit = hit || e.shapeA == 1 || e.shapeB == 1;
    }
    EXPECT_TRUE(hit);
    EXPECT_LT(w.GetPose(round).position.y, shot.stopsBelow);
    EXPECT_GT(w.GetPose(round).position.y, -0.5f);
  }
}

TEST_F(PhysicsWorldTest, SetShapesKeepsPairsOfShapesThatStay) {
  world.SetGravity({0, 0, 0});
  AddStatic({0, 0, 0}, {Trigger(Box({2, 2, 2}, 10))});
  BodyId ball = Add({0, 0, 0}, {Sphere(0.5f, 20), Sphere(0.3f, 21)});
  Run(2);
  ASSERT_EQ(triggers.size(), 2u);
  triggers.clear();

  world.SetShapes(ball, {Sphere(0.6f, 20), Sphere(0.3f, 22)});
  Run(2);
  std::vector<std::pair<TriggerEvent::Kind, uint64_t>> seen;
  for (const TriggerEvent& e : triggers) seen.push_back({e.kind, e.otherShape});
  EXPECT_THAT(seen, UnorderedElementsAre(std::pair{TriggerEvent::Exit, 21u},
                                         std::pair{TriggerEvent::Enter, 22u}));
}

TEST_F(PhysicsWorldTest, StaleIdsAreIgnored) {
  BodyId first = Add({0, 0, 0}, {Sphere(0.5f, 1)}, false, 77);
  EXPECT_EQ(world.UserData(first), 77u);
  world.DestroyBody(first);
  BodyId second = Add({0, 5, 0}, {Sphere(0.5f, 2)}, false, 88);
  EXPECT_EQ(second.index, first.index);
  EXPECT_FALSE(world.IsValid(first));
  world.SetPose(first, {9, 9, 9}, Quat::identity());
  world.AddForce(first, {0, 100, 0}, ForceMode::VelocityChange);
  world.DestroyBody(first);
  EXPECT_TRUE(world.IsValid(second));
  EXPECT_EQ(world.GetPose(second).position, Vec3(0, 5, 0));
  EXPECT_EQ(world.GetVelocity(second), Vec3::zero());
  EXPECT_FALSE(world.IsValid(BodyId{}));
}


// A heap of crates dropped on a floor, stepped for a while: the order the contacts started in
// and where every crate came to rest.
struct Heap {
  std::vector<uint64_t> starts;
  std::vector<Vec3> rest;
};

Heap DropHeap(PhysicsWorld& w) {
  Heap heap;
  w.CreateBody(Body({0, -1, 0}, {Box({50, 1, 50}, 1)}, true));
  std::vector<BodyId> crates;
  for (int i = 0; i < 12; ++i)
    crates.push_back(w.CreateBody(Body({0.3f * static_cast<float>(i % 3), 1.0f + 1.1f * static_cast<float>(i), 0.2f * static_cast<float>(i % 2)},
                                       {Box({0.5f, 0.5f, 0.5f}, 100 + static_cast<uint64_t>(i))})));
  for (int step = 0; step < 200; ++step) {
    w.Step();
    for (const ContactEvent& e : w.ContactStarts()) heap.starts.push_back(e.shapeA << 16 | e.shapeB);
  }
  for (BodyId c : crates) heap.rest.push_back(w.GetPose(c).position);
  return heap;
}

TEST(PhysicsWorldRestartTest, AWorldRestartedAfterAnotherSceneStepsAsANewOne) {
  PhysicsWorld fresh;
  const Heap expected = DropHeap(fresh);

  // Another scene first: bodies made and destroyed in another order, leaving their ids, the
  // broadphase's tree and the pair cache behind.
  PhysicsWorld used;
  std::vector<BodyId> before;
  for (int i = 0; i < 30; ++i)
    before.push_back(used.CreateBody(Body({static_cast<float>(i % 5), 2.0f + static_cast<float>(i), 0}, {Sphere(0.4f, 500 + static_cast<uint64_t>(i)), Box({0.2f, 0.2f, 0.2f}, 900)})));
  for (int step = 0; step < 50; ++step) used.Step();
  EXPECT_FALSE(used.Restart()) << "bodies are still alive";
  for (size_t i = 0; i < before.size(); i += 2) used.DestroyBody(before[i]);
  for (size_t i = 1; i < before.size(); i += 2) used.DestroyBody(before[i]);
  ASSERT_TRUE(used.Restart());
  EXPECT_FALSE(used.IsValid(before.front())) << "ids of the bodies gone stay invalid";

  const Heap replayed = DropHeap(used);
  EXPECT_EQ(replayed.starts, expected.starts);
  ASSERT_EQ(replayed.rest.size(), expected.rest.size());
  for (size_t i = 0; i < expected.rest.size(); ++i) {
    EXPECT_EQ(replayed.rest[i].x, expected.rest[i].x) << "crate " << i;
    EXPECT_EQ(replayed.rest[i].y, expected.rest[i].y) << "crate " << i;
    EXPECT_EQ(replayed.rest[i].z, expected.rest[i].z) << "crate " << i;
  }
}

}  // namespace
}  // namespace sky::bullet
