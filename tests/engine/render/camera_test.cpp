// Camera maths without a window: the screen is the headless 1280 x 720.
#include <gtest/gtest.h>

#include "engine/ui/screen_size.h"
#include "platform/reflect.h"
#include "platform/render.h"
#include "platform/runtime.h"
#include "support/headless_world.h"

namespace sky {
namespace {

constexpr float kW = ScreenSize::kHeadlessWidth, kH = ScreenSize::kHeadlessHeight;

// The tolerance holds for each component on its own, not for the distance between the points.
void ExpectNear(Vec3 actual, Vec3 expected, float tolerance) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class CameraTest : public test::HeadlessWorld {
 protected:
  // The screen size outlives a test, and one test here changes it to 800 x 600, so it is set
  // afresh each time.
  void SetUp() override {
    ScreenSize::Set(ScreenSize::kHeadlessWidth, ScreenSize::kHeadlessHeight);
    eye = CreateObject("eye");
    // Turned and moved, so nothing passes by lining up with the world axes.
    eye->transform().SetPositionAndRotation({10, 5, -20}, Quat::Euler(15, 40, 0));
    camera = eye->AddComponent<Camera>();
  }

  SceneObject* eye = nullptr;
  Camera* camera = nullptr;
};

TEST_F(CameraTest, PointsProjectLeftHandedWithYUpFromTheBottom) {
  const Transform& t = eye->transform();
  // The z of a screen point is the distance along the forward axis, hence the 50 expected below.
  const Vec3 ahead = t.position() + t.forward() * 50;
  ExpectNear(camera->WorldToScreenPoint(ahead), {kW / 2, kH / 2, 50}, 1e-2f);

  const Vec3 right = camera->WorldToScreenPoint(ahead + t.right() * 5);
  EXPECT_GT(right.x, kW / 2 + 1);
  EXPECT_NEAR(right.y, kH / 2, 1e-2f);

  const Vec3 above = camera->WorldToScreenPoint(ahead + t.up() * 5);
  EXPECT_GT(above.y, kH / 2 + 1);
  EXPECT_NEAR(above.x, kW / 2, 1e-2f);

  // Straight up the edge of the view: half the field of view above the axis is the top row.
  const float half = camera->fieldOfView * 0.5f * Mathf::Deg2Rad;
  // At distance 50 the view reaches 50 * tan(half) above the axis, so this point lands on y = 720.
  const Vec3 top = camera->WorldToScreenPoint(ahead + t.up() * (50 * std::tan(half)));
  EXPECT_NEAR(top.y, kH, 0.05f);

  // Behind the camera z turns negative, which is how a caller can tell such points apart.
  EXPECT_LT(camera->WorldToScreenPoint(t.position() - t.forward() * 10).z, 0);
}

TEST_F(CameraTest, RayThroughTheCentreIsTheForwardAxisAndRaysRoundTrip) {
  const Ray centre = camera->ScreenPointToRay({kW / 2, kH / 2, 0});
  ExpectNear(centre.direction, eye->transform().forward(), 1e-4f);
  // The ray starts on the near plane.
  ExpectNear(centre.origin, eye->transform().position() + centre.direction * camera->nearClipPlane,
             1e-3f);

  // Two opposite corners of the screen and two pixels off the centre.
  for (Vec3 pixel : {Vec3{0, 0, 0}, Vec3{kW, kH, 0}, Vec3{100, 600, 0}, Vec3{1000, 30, 0}}) {
    SCOPED_TRACE(testing::Message() << pixel.x << ", " << pixel.y);
    const Ray r = camera->ScreenPointToRay(pixel);
    EXPECT_NEAR(Length(r.direction), 1, 1e-5f);
    // The distance of 80 is arbitrary: every point along the ray in front of the camera projects
    // to the same pixel.
    const Vec3 back = camera->WorldToScreenPoint(r.GetPoint(80));
    EXPECT_NEAR(back.x, pixel.x, 0.05f);
    EXPECT_NEAR(back.y, pixel.y, 0.05f);
  }
}

TEST_F(CameraTest, ViewportSetsThePixelSizeAndWhereTheCentreLands) {
  EXPECT_EQ(camera->pixelWidth(), 1280);
  EXPECT_EQ(camera->pixelHeight(), 720);
  // Fractions of the screen: x starts at 640 and is 640 wide, so its centre is 960; y starts at
  // 180 and is 360 high, so its centre is 360.
  camera->viewport = {0.5f, 0.25f, 0.5f, 0.5f};
  EXPECT_EQ(camera->pixelWidth(), 640);
  EXPECT_EQ(camera->pixelHeight(), 360);
  const Transform& t = eye->transform();
  ExpectNear(camera->WorldToScreenPoint(t.position() + t.forward() * 30), {960, 360, 30}, 1e-2f);
  // A resized window resizes the camera.
  ScreenSize::Set(800, 600);
  EXPECT_EQ(camera->pixelWidth(), 400);
  EXPECT_EQ(camera->pixelHeight(), 300);
}

TEST_F(CameraTest, MainCameraIsTheTaggedOneThatIsSwitchedOn) {
  EXPECT_EQ(Camera::main(), camera);  // the only camera, untagged
  SceneObject* tagged = CreateObject("main");
  tagged->SetTag("MainCamera");
  Camera* chosen = tagged->AddComponent<Camera>();
  EXPECT_EQ(Camera::main(), chosen);
  chosen->SetEnabled(false);
  // With the tagged camera off, the choice falls back to an untagged one; with none left it is
  // null.
  EXPECT_EQ(Camera::main(), camera);
  eye->SetActive(false);
  EXPECT_EQ(Camera::main(), nullptr);
}

}  // namespace
}  // namespace sky
