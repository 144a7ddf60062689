#include "physics_fixture.h"
#include "platform/reflect.h"

namespace sky::test {
namespace {

// A body object without a collider of its own, carried by a collider on a child object.
TEST_F(TestWorld, ChildColliderJoinsItsParentsBodyUntilTakenAway) {
  SceneObject* ground = StaticBox("Ground", {0, 0, 0}, {10, 1, 10});
  SceneObject* heli = Make("Heli", {0, 5, 0});
  Rigidbody* body = heli->AddComponent<Rigidbody>();
  heli->AddComponent<Recorder>();
  SceneObject* skid = Make("Skid", {0, 4, 0});
  skid->transform().SetParent(heli);
  skid->AddComponent<BoxCollider>();
  skid->AddComponent<Recorder>();
  RunFrames(120);

  EXPECT_EQ(skid->GetComponent<Collider>()->attachedRigidbody(), body);
  EXPECT_NEAR(heli->transform().position().y, 2.0f, 0.05f);  // skid bottom on the ground top
  EXPECT_EQ(skid->transform().localPosition(), Vec3(0, -1, 0));
  // Both the body's object and the collider's own object hear of the landing.
  ASSERT_EQ(Rec(heli).hits.size(), 1u);
  ASSERT_EQ(Rec(skid).hits.size(), 1u);
  EXPECT_EQ(Rec(heli).hits[0].collider, "Ground");
  ASSERT_EQ(Rec(ground).hits.size(), 1u);
  EXPECT_EQ(Rec(ground).hits[0].collider, "Skid");
  EXPECT_EQ(Rec(ground).hits[0].gameObject, "Heli");

  // Taken off the body, the skid is static scenery and the body has nothing left to stand on.
  const Vec3 skidAt = skid->transform().position();
  skid->transform().SetParent(nullptr);
  RunFrames(60);
  EXPECT_EQ(skid->GetComponent<Collider>()->attachedRigidbody(), nullptr);
  EXPECT_EQ(skid->transform().position(), skidAt);
  EXPECT_LT(heli->transform().position().y, 0.0f);
}

TEST_F(TestWorld, WrittenPlacementsCarryCollidersAndBodies) {
  SceneObject* wall = StaticBox("Wall", {0, 0, 5}, {4, 4, 1});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, &hit));
  EXPECT_FALSE(Physics::Raycast({20, 0, 0}, {0, 0, 1}, &hit));

  wall->transform().SetPosition({20, 0, 8});
  RunFrame();
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, &hit));
  ASSERT_TRUE(Physics::Raycast({20, 0, 0}, {0, 0, 1}, &hit));
  EXPECT_NEAR(hit.distance, 7.5f, 1e-3f);

  // A static collider on a child follows its parent too, without a frame in between.
  SceneObject* post = Make("Post", {-20, 0, 0});
  SceneObject* sign = Make("Sign", {-20, 0, 5});
  sign->transform().SetParent(post);
  sign->AddComponent<BoxCollider>();
  post->transform().SetPosition({-30, 0, 0});
  ASSERT_TRUE(Physics::Raycast({-30, 0, 0}, {0, 0, 1}, &hit));
  EXPECT_EQ(hit.collider->name(), "Sign");

  // A dynamic body teleported by its transform goes on from the new place, keeping its speed.
  SceneObject* ball = Ball("Ball", {50, 0, 0});
  Body(ball).useGravity = false;
  Body(ball).SetVelocity({1, 0, 0});
  RunFrames(6);
  ball->transform().SetPosition({60, 0, 0});
  RunFrames(6);
  EXPECT_GT(ball->transform().position().x, 60.05f);
  EXPECT_LT(ball->transform().position().x, 60.15f);
  EXPECT_EQ(Body(ball).velocity(), Vec3(1, 0, 0));
}

TEST_F(TestWorld, KinematicBodyMovesToItsTargetAndPushes) {
  SceneObject* pusher = Make("Pusher", {0, 0, 0});
  Rigidbody* body = pusher->AddComponent<Rigidbody>();
  body->isKinematic = true;
  pusher->AddComponent<BoxCollider>();
  SceneObject* crate = Ball("Crate", {1.5f, 0, 0});
  Body(crate).useGravity = false;
  Vec3 at;
  for (int i = 0; i < 30; ++i) {
    at = at + Vec3(0.1f, 0, 0);
    body->MovePosition(at);
    RunFrame(Time::fixedDeltaTime());
  }
  EXPECT_NEAR(pusher->transform().position().x, 3.0f, 1e-5f);
  EXPECT_GT(crate->transform().position().x, 3.9f);  // pushed ahead of the pusher's face
  EXPECT_GT(Body(crate).velocity().x, 1.0f);
  EXPECT_EQ(Rec(crate).hits.size(), 1u);
}

TEST_F(TestWorld, FieldsChangedFromCodeTakeEffectAtTheNextStep) {
  SceneObject* ball = Ball("Ball", {0, 10, 0});
  RunFrames(30);
  EXPECT_LT(Body(ball).velocity().y, -4.0f);

  Body(ball).isKinematic = true;  // held where it is
  RunFrame();
  const Vec3 held = ball->transform().position();
  RunFrames(30);
  EXPECT_EQ(ball->transform().position(), held);

  Body(ball).isKinematic = false;
  Body(ball).useGravity = false;
  Body(ball).freezePositionX = true;
  Body(ball).SetVelocity({3, 0, 3});
  RunFrames(30);
  EXPECT_EQ(ball->transform().position().x, held.x);
  EXPECT_EQ(ball->transform().position().y, held.y);
  EXPECT_GT(ball->transform().position().z, held.z + 1);

  // A bigger collider is seen by the queries of the next frame.
  ball->GetComponent<SphereCollider>()->radius = 3;
  RunFrame();
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(ball->transform().position() + Vec3(10, 0, 0), {-1, 0, 0}, &hit));
  EXPECT_NEAR(hit.distance, 7.0f, 1e-3f);
}

TEST_F(TestWorld, TerrainStaysStaticAndFollowsNewHeights) {
  // A 3 x 3 grid, 5 units a cell, 2 units high, under a body object: terrain never joins it.
  SceneObject* island = Make("Island", {0, 0, 0});
  island->AddComponent<Rigidbody>()->useGravity = false;
  SceneObject* ground = Make("Ground", {0, 0, 0});
  ground->transform().SetParent(island);
  auto* terrain = ground->AddComponent<TerrainCollider>();
  terrain->SetHeights(3, std::vector<float>(9, 2.0f), 5);
  SceneObject* ball = Ball("Ball", {5, 6, 5});
  RunFrames(120);
  EXPECT_EQ(terrain->attachedRigidbody(), nullptr);
  EXPECT_NEAR(ball->transform().position().y, 2.5f, 0.05f);
  EXPECT_EQ(island->transform().position(), Vec3::zero());

  std::vector<float> raised(9, 2.0f);
  raised[4] = 4;  // the middle sample
  terrain->SetHeights(3, raised, 5);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({5, 20, 5}, {0, -1, 0}, &hit, 100, Physics::kAllLayers, false));
  EXPECT_NEAR(hit.point.y, 4.0f, 1e-3f);
  EXPECT_EQ(hit.collider, terrain);
}

TEST(PhysicsAddedLate, TakesInBodiesAndCollidersMadeBeforeIt) {
  Runtime runtime;
  SceneObject* ground = CreateObject("Ground");
  ground->AddComponent<BoxCollider>()->size = {10, 1, 10};
  SceneObject* ball = CreateObject("Ball");
  ball->transform().SetPosition({0, 3, 0});
  ball->AddComponent<Rigidbody>();
  ball->AddComponent<SphereCollider>();
  runtime.AddSystem(std::make_unique<PhysicsSystem>());
  for (int i = 0; i < 120; ++i) runtime.RunFrame(1 / 60.f);
  EXPECT_NEAR(ball->transform().position().y, 1.0f, 0.05f);
}

}  // namespace
}  // namespace sky::test
