/*
 * Drives the smooth follow camera, the orbit camera with its mouse drag, and the turntable in a
 * headless world, and checks where they end up. Each test builds plain objects, sets the
 * component's fields and then steps frames, because the cameras take their places as frames run.
 * The orbit's wheel zoom is different: it changes when the drag handler is called, so the test
 * pushes a wheel event, steps a frame for the input to arrive, and then calls the handler itself.
 */
#include <memory>

#include "engine/input/input_system.h"
#include "game/player/camera_smooth_follow.h"
#include "game/player/camra_rotate.h"
#include "game/player/mouse_drag.h"
#include "game/player/rotate_around.h"
#include "game/state/class_state.h"
#include "gunship_fixture.h"
#include "platform/reflect.h"

namespace sky::test {
namespace {

class CameraTest : public GunshipTest {
 protected:
  CameraTest() {
    // The runtime owns the system; this raw pointer lets a test push wheel events and is good only
    // while the runtime lives.
    input = runtime.AddSystem(std::make_unique<InputSystem>());
    ClassState::Reset();
  }
  InputSystem* input = nullptr;
};

TEST_F(CameraTest, ChaseCameraSettlesBehindAndAboveLookingAhead) {
  SceneObject* gunship = CreateObject("Player");
  gunship->transform().SetPositionAndRotation({100, 60, 0}, Quat::Euler(0, 90, 0));  // facing +x
  SceneObject* cam = CreateObject("Main Camera");
  cam->transform().SetPosition({80, 70, 8});
  auto* follow = cam->AddComponent<CameraSmoothFollow>();
  follow->Target = gunship;
  follow->Offset = {10, 0.3f, 12};
  // The gap closes by a share that shrinks with it: after 20 s it is about a tenth of a unit.
  Steps(1000);
  // The goal lies Offset.z = 12 units behind the gunship along its facing and 0.3 * 12 = 3.6 above
  // it; the camera looks at a point 10 units ahead of it.
  const Vec3 goal{100 - 12, 60 + 3.6f, 0};
  EXPECT_LT(Distance(cam->transform().position(), goal), 0.1f);
  const Vec3 lookAt{110, 60, 0};
  EXPECT_TRUE(
      Near(cam->transform().forward(), Normalized(lookAt - cam->transform().position()), 1e-3f));
  EXPECT_EQ(follow->myTransform.get(), cam);

  // Lagging by more than 50 units, it lands on the goal in one step.
  gunship->transform().SetPosition({400, 60, 0});
  Steps();
  EXPECT_TRUE(Near(cam->transform().position(), {388, 63.6f, 0}, 1e-3f));
}

TEST_F(CameraTest, ClampAngleBringsBackOneTurnThenClamps) {
  struct Case {
    float angle, expected;
  };
  // At most one turn is added or taken off before the clamp to [-20, 80]: -400 becomes -40 and
  // clamps to -20, while 720 becomes 360, not 0, and so clamps to 80.
  const Case cases[] = {{-400, -20}, {370, 10},  {-370, -10}, {30, 30},
                        {100, 80},   {-30, -20}, {720, 80}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.angle);
    EXPECT_FLOAT_EQ(CamraRotate::ClampAngle(c.angle, -20, 80), c.expected);
    EXPECT_FLOAT_EQ(RotateAround::ClampAngle(c.angle, -20, 80), c.expected);
  }
}

TEST_F(CameraTest, OrbitCameraIsPulledInByAWallAndZoomsOutByTheWheel) {
  SceneObject* pin = CreateObject("pin");
  SceneObject* wall = CreateObject("wall");
  wall->transform().SetPosition({0, 0, -3});
  wall->AddComponent<BoxCollider>()->size = {10, 10, 0.1f};
  SceneObject* cam = CreateObject("orbit");
  cam->transform().SetPosition({0, 0, -5});
  Rigidbody* camBody = cam->AddComponent<Rigidbody>();
  camBody->useGravity = false;
  auto* orbit = cam->AddComponent<CamraRotate>();
  orbit->pinPoint = pin;
  auto* drag = CreateObject("drag")->AddComponent<mouseDrag>();
  drag->camRt = orbit;
  auto distanceAfterDrag = [&] {
    drag->OnDragMouseUI();
    return orbit->distance;
  };

  Steps();
  EXPECT_TRUE(camBody->freezeRotation);
  // The wall's face towards the pin is 2.95 away from it, and the pull takes that length off the
  // orbit distance.
  EXPECT_NEAR(orbit->distance, 5 - 2.95f, 1e-3) << "pulled in on the first frame";
  EXPECT_TRUE(Near(cam->transform().position(), {0, 0, -2.05f}, 1e-3f));
  EXPECT_NEAR(distanceAfterDrag(), 2.05f, 1e-3) << "nothing in the way any more";

  input->Push(InputEvent::MouseWheel(-1));
  Steps();
  // One notch out adds 5. This call starts with the camera at 2.05, on the pin's side of the wall,
  // and is not shortened; the next starts at 7.05, beyond the wall, grows to 12.05 and is pulled
  // in to 9.1.
  EXPECT_NEAR(distanceAfterDrag(), 7.05f, 1e-3) << "the wheel zooms out";
  EXPECT_NEAR(distanceAfterDrag(), 7.05f + 5 - 2.95f, 1e-3) << "wheel again, and pulled in";
  input->Push(InputEvent::MouseWheel(-10));
  Steps();
  EXPECT_NEAR(distanceAfterDrag(), 15 - 2.95f, 1e-3) << "held at distanceMax, then pulled in";
}

TEST_F(CameraTest, TurntableCirclesItsTargetAtItsRateAndStandsStillWithoutOne) {
  SceneObject* heli = CreateObject("heli");
  heli->transform().SetPosition({0, 5, 0});
  SceneObject* cam = CreateObject("showroom");
  cam->transform().SetRotation(Quat::Euler(10, 30, 0));
  auto* turntable = cam->AddComponent<RotateAround>();
  turntable->target = heli;
  auto* second = CreateObject("second")->AddComponent<RotateAround>();
  Steps();
  EXPECT_EQ(RotateAround::_Instance.get(), turntable);
  const Vec3 placed = Quat::Euler(10, 30, 0) * Vec3{0, 0, -10} + Vec3{0, 5, 0};
  EXPECT_TRUE(Near(cam->transform().position(), placed, 1e-3f));
  Steps(30);
  EXPECT_TRUE(Near(cam->transform().position(), placed, 1e-3f)) << "rotationSpeed 0 holds it";
  EXPECT_EQ(second->transform().position(), Vec3::zero()) << "no target, no move";

  turntable->rotationSpeed = 2;
  Steps(50);
  // Each frame adds 2 * 0.02 * 250 * 0.02 = 0.2 degrees, so 50 frames take x from 30 to 40.
  EXPECT_NEAR(turntable->x, 30 + 50 * 2 * kStep * 250 * 0.02f, 1e-3);
  EXPECT_NEAR(Distance(cam->transform().position(), heli->transform().position()), 10, 1e-3);
}

}  // namespace
}  // namespace sky::test
