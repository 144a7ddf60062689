/*
 * Checks how hits taken and kills reach the drawn view as a short shake. The events go into
 * MissionStats, and a CameraShake component on the main camera turns them into an angle in the
 * camera's shake field, which the tests sample frame by frame. The camera's own transform is
 * watched separately, because aiming goes through it and has to stay steady. An event has to be
 * recorded before the frames that are sampled, since the shake dies away with time.
 */
#include "game/presentation/camera_shake.h"

#include "game/player/content_world.h"
#include "platform/reflect.h"
#include "platform/render.h"
#include "platform/settings.h"

namespace sky::test {
namespace {

class CameraShakeTest : public ContentWorld {
 protected:
  void SetUp() override {
    player = Gunship({0, 70, 0});
    camera = Camera::main();
    ASSERT_NE(camera, nullptr);
    // Held still, so that any turn of the camera itself would show.
    camera->GetComponent<CameraSmoothFollow>()->SetEnabled(false);
    shake = camera->gameObject().AddComponent<CameraShake>();
    shake->player = player;
    Steps(2);
  }
  // The biggest turn of the drawn view over the next frames.
  float Biggest(int frames) {
    // Keeps the largest length seen after each frame, so one frame where the shake happens to be
    // small does not decide the result.
    float most = 0;
    for (int i = 0; i < frames; ++i) {
      Steps();
      most = Mathf::Max(most, Length(camera->shake));
    }
    return most;
  }
  SceneObject* player = nullptr;
  Camera* camera = nullptr;
  CameraShake* shake = nullptr;
};

TEST_F(CameraShakeTest, AHitTakenShakesTheDrawnViewBrieflyAndNeverBeyondItsCap) {
  const Vec3 at = camera->transform().position();
  const Quat facing = camera->transform().rotation();
  const Vec3 centre = camera->WorldToScreenPoint(at + facing * Vec3(0, 0, 100));
  for (int i = 0; i < 6; ++i) MissionStats::AddHitTaken({0, 70, -50}, Time::time());
  Steps();
  EXPECT_LE(shake->trauma, 1.0f);
  const float most = Biggest(10);
  EXPECT_GT(most, 0.1f);
  EXPECT_LE(most, shake->maxAngle * 1.5f) << "capped";
  // The camera itself stays where it was: the aim through it does not shake.
  EXPECT_EQ(camera->transform().rotation(), facing);
  const Vec3 still = camera->WorldToScreenPoint(at + facing * Vec3(0, 0, 100));
  EXPECT_NEAR(still.x, centre.x, 1e-3);
  EXPECT_NEAR(still.y, centre.y, 1e-3);
  Steps(60);
  EXPECT_EQ(camera->shake, Vec3::zero()) << "over within a second";
}

TEST_F(CameraShakeTest, AKillFarAwayShakesLessThanOneNearby) {
  MissionStats::AddKill("Drone", 50, {0, 70, 60}, Time::time());
  const float near = Biggest(15);
  // Lets the first shake run out, so that the far kill is measured by itself and not on top of
  // what the near one left.
  Steps(80);
  MissionStats::AddKill("Drone", 50, {0, 70, 2000}, Time::time());
  const float far = Biggest(15);
  EXPECT_GT(near, 0);
  EXPECT_LT(far, near * 0.5f);
}

TEST_F(CameraShakeTest, ReduceMotionTurnsTheShakeOff) {
  Settings::SetReduceMotion(true);
  MissionStats::AddHitTaken({0, 70, -50}, Time::time());
  MissionStats::AddKill("Drone", 50, {0, 70, 60}, Time::time());
  EXPECT_EQ(Biggest(20), 0);
  Settings::SetReduceMotion(false);
  // A fresh hit with the setting back off shows that the zero above came from the setting, not
  // from events that fail to arrive.
  MissionStats::AddHitTaken({0, 70, -50}, Time::time());
  EXPECT_GT(Biggest(10), 0);
}

}  // namespace
}  // namespace sky::test
