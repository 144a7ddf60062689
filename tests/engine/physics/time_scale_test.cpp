#include "physics_fixture.h"

namespace sky::test {
namespace {

// Physics steps follow scaled game time: a falling ball's speed counts the steps taken.
TEST_F(TestWorld, StepsFollowScaledGameTime) {
  SceneObject* ball = Ball("Ball", {0, 100, 0});
  const float perStep = -9.81f * Time::fixedDeltaTime();
  auto steps = [&] { return Body(ball).velocity().y / perStep; };

  Time::SetTimeScale(0);
  RunFrames(1000);
  EXPECT_EQ(steps(), 0.0f);
  EXPECT_EQ(ball->transform().position().y, 100.0f);

  // 0.02 s of game time every 600 frames of 1/60 s.
  Time::SetTimeScale(0.002f);
  RunFrames(590);
  EXPECT_EQ(steps(), 0.0f);
  RunFrames(20);
  EXPECT_NEAR(steps(), 1.0f, 1e-4f);
  RunFrames(580);
  EXPECT_NEAR(steps(), 1.0f, 1e-4f);
  RunFrames(20);
  EXPECT_NEAR(steps(), 2.0f, 1e-4f);
  EXPECT_LT(ball->transform().position().y, 100.0f);
}

}  // namespace
}  // namespace sky::test
