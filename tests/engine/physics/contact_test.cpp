#include "physics_fixture.h"
#include "platform/reflect.h"

namespace sky::test {
namespace {

TEST_F(TestWorld, FallingBallLandsOnStaticBoxWithOneReportToEachSide) {
  SceneObject* ground = StaticBox("Ground", {0, 0, 0}, {10, 1, 10});
  SceneObject* ball = Ball("Ball", {0, 3, 0});
  RunFrames(120);

  EXPECT_NEAR(ball->transform().position().y, 1.0f, 0.05f);  // ground top 0.5 + radius
  ASSERT_EQ(Rec(ground).hits.size(), 1u);
  ASSERT_EQ(Rec(ball).hits.size(), 1u);

  const Recorder::Hit& seenByGround = Rec(ground).hits[0];
  EXPECT_EQ(seenByGround.collider, "Ball");
  EXPECT_EQ(seenByGround.gameObject, "Ball");
  EXPECT_TRUE(seenByGround.hasBody);
  EXPECT_LT(seenByGround.normal.y, -0.9f);  // from the ball towards the ground

  const Recorder::Hit& seenByBall = Rec(ball).hits[0];
  EXPECT_EQ(seenByBall.collider, "Ground");
  EXPECT_FALSE(seenByBall.hasBody);
  EXPECT_GT(seenByBall.normal.y, 0.9f);
  EXPECT_GT(seenByBall.relativeVelocity.y, 1.0f);  // the ground came at the falling ball
  EXPECT_GT(seenByBall.impulse.y, 0.0f);
  EXPECT_FLOAT_EQ(seenByGround.relativeVelocity.y, -seenByBall.relativeVelocity.y);
}

TEST_F(TestWorld, SmallFastProjectileIsCaughtByThinWall) {
  SceneObject* wall = StaticBox("Wall", {0, 0, 10}, {10, 10, 0.1f});
  SceneObject* shell = Ball("Shell", {0, 0, 0}, 0.05f);
  Body(shell).useGravity = false;
  Body(shell).mass = 0.02f;
  Body(shell).SetVelocity({0, 0, 800});
  RunFrames(30);

  EXPECT_LT(shell->transform().position().z, 10.0f);
  ASSERT_EQ(Rec(wall).hits.size(), 1u);
  EXPECT_EQ(Rec(wall).hits[0].collider, "Shell");
  EXPECT_EQ(Rec(shell).hits.size(), 1u);
}

// Each side destroys the other on contact. Whichever hears first wins: the loser, its body
// object and its child collider's object alike, hears nothing after that.
TEST_F(TestWorld, HandlerDestroyingTheOtherSideDropsItsLaterReports) {
  SceneObject* ground = StaticBox("Ground", {0, 0, 0}, {10, 1, 10});
  SceneObject* ball = Make("Ball", {0, 2, 0});
  ball->AddComponent<Rigidbody>();
  ball->AddComponent<Recorder>();
  SceneObject* hull = Make("Hull", {0, 2, 0});
  hull->transform().SetParent(ball);
  hull->AddComponent<SphereCollider>();
  hull->AddComponent<Recorder>();

  int groundHeard = 0, ballSideHeard = 0;
  Rec(ground).onHit = [&](const Collision& c) {
    ++groundHeard;
    Destroy(c.gameObject);
  };
  auto destroyGround = [&](const Collision& c) {
    ++ballSideHeard;
    Destroy(c.gameObject);
  };
  Rec(ball).onHit = destroyGround;
  Rec(hull).onHit = destroyGround;
  const Ref<SceneObject> ballRef(ball), groundRef(ground);
  RunFrames(120);

  EXPECT_TRUE((groundHeard == 1 && ballSideHeard == 0) || (groundHeard == 0 && ballSideHeard == 2))
      << groundHeard << " " << ballSideHeard;
  EXPECT_EQ(static_cast<bool>(groundRef), groundHeard == 1);
  EXPECT_EQ(static_cast<bool>(ballRef), groundHeard == 0);
}

TEST_F(TestWorld, SwitchedOffObjectsLeaveTheWorldAndComeBackAtRest) {
  SceneObject* ground = StaticBox("Ground", {0, 0, 0}, {10, 1, 10});
  SceneObject* ball = Ball("Ball", {0, 3, 0});
  ground->SetActive(false);
  RunFrames(60);
  EXPECT_LT(ball->transform().position().y, 0.0f);  // fell through where the ground was
  EXPECT_TRUE(Rec(ground).hits.empty());
  EXPECT_TRUE(Rec(ball).hits.empty());

  // Off, the ball holds still; back on, it starts again from rest.
  ball->SetActive(false);
  const Vec3 stopped = ball->transform().position();
  RunFrames(30);
  EXPECT_EQ(ball->transform().position(), stopped);
  EXPECT_EQ(Body(ball).velocity(), Vec3::zero());
  ball->SetActive(true);
  EXPECT_EQ(Body(ball).velocity(), Vec3::zero());
  RunFrames(3);
  EXPECT_GT(Body(ball).velocity().y, -1.0f);  // two or three steps of gravity, not a second's

  // The ground back on catches a ball dropped onto it.
  ground->SetActive(true);
  ball->transform().SetPosition({0, 3, 0});
  RunFrames(90);
  EXPECT_NEAR(ball->transform().position().y, 1.0f, 0.05f);
  EXPECT_EQ(Rec(ground).hits.size(), 1u);
}

}  // namespace
}  // namespace sky::test
