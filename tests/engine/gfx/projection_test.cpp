/*
 * Checks the mapping between world points and screen pixels in both directions. WorldToScreen
 * gives x and y in pixels from the bottom-left and the distance along the view axis in z;
 * ScreenPointToRay goes back from a pixel to a ray. The world is left-handed: an unturned camera
 * looks along +z, with +x to the right and +y up.
 */
#include "engine/gfx/projection.h"

#include <gtest/gtest.h>

namespace sky::gfx {
namespace {

const Rect kViewport{0, 0, 1280, 720};

Camera LookingForward() {
  Camera camera;
  camera.position = {0, 10, 0};
  camera.fieldOfView = 60;
  return camera;
}

TEST(ProjectionTest, LeftHandedAxesLandWhereThePlayerSeesThem) {
  Camera camera = LookingForward();
  Vec2 centre = kViewport.center();

  Vec3 ahead = WorldToScreen(camera, kViewport, {0, 10, 50});
  EXPECT_NEAR(ahead.x, centre.x, 1e-3f);
  EXPECT_NEAR(ahead.y, centre.y, 1e-3f);
  EXPECT_NEAR(ahead.z, 50.0f, 1e-3f);

  Vec3 right = WorldToScreen(camera, kViewport, {5, 10, 50});
  EXPECT_GT(right.x, centre.x + 1);
  EXPECT_NEAR(right.y, centre.y, 1e-3f);

  Vec3 above = WorldToScreen(camera, kViewport, {0, 15, 50});
  EXPECT_GT(above.y, centre.y + 1);
  EXPECT_NEAR(above.x, centre.x, 1e-3f);

  // A point behind the camera still gets a result, so callers must look at the sign of z before
  // using x and y.
  EXPECT_LT(WorldToScreen(camera, kViewport, {0, 10, -50}).z, 0.0f) << "behind the camera";
}

TEST(ProjectionTest, FieldOfViewSpansTheViewportHeight) {
  Camera camera = LookingForward();
  float half = camera.fieldOfView * 0.5f * Mathf::Deg2Rad;
  // At 100 m, half of 60 degrees reaches 100 x tan 30° = 57.7 m above the axis, which must land on
  // the top edge.
  Vec3 top = WorldToScreen(camera, kViewport, {0, 10 + 100 * std::tan(half), 100});
  EXPECT_NEAR(top.y, kViewport.yMax(), 0.01f);
  Vec3 bottom = WorldToScreen(camera, kViewport, {0, 10 - 100 * std::tan(half), 100});
  EXPECT_NEAR(bottom.y, kViewport.yMin(), 0.01f);
}

TEST(ProjectionTest, TurnedCamerasKeepRightAndUpOnScreen) {
  // Whatever the orientation, a point to the camera's right and above its axis shows right of
  // and above the viewport's centre, at its distance along the view axis.
  const Quat rotations[] = {Quat::Euler(0, 90, 0), Quat::Euler(-30, 200, 0),
                            Quat::Euler(45, -60, 25), Quat::Euler(89, 0, 0)};
  const Rect viewport{100, 50, 640, 480};
  for (Quat rotation : rotations) {
    Camera camera = LookingForward();
    camera.rotation = rotation;
    Vec3 local{3, 2, 40};
    // The camera's own axes are turned into world directions first, then moved to its position.
    Vec3 p = WorldToScreen(camera, viewport, camera.position + rotation * local);
    EXPECT_GT(p.x, viewport.center().x);
    EXPECT_GT(p.y, viewport.center().y);
    EXPECT_NEAR(p.z, 40.0f, 1e-3f);
  }
}

TEST(ProjectionTest, ScreenPointToRayRoundTrips) {
  // The second viewport does not start at x = 0, which shows up a lost offset. Some pixels, such
  // as (0, 0), lie outside it and must still come back unchanged, so neither function may clamp.
  const Rect viewports[] = {kViewport, {640, 0, 640, 360}};
  const Vec2 pixels[] = {{640, 360}, {0, 0}, {1279, 719}, {700.5f, 100.25f}, {900, 300}};
  Camera camera = LookingForward();
  camera.rotation = Quat::Euler(20, 135, -10);
  for (const Rect& viewport : viewports) {
    for (Vec2 pixel : pixels) {
      Ray ray = ScreenPointToRay(camera, viewport, pixel);
      EXPECT_NEAR(Length(ray.direction), 1.0f, 1e-5f);
      // Points near and far along one ray must fall on the same pixel.
      for (float distance : {1.0f, 30.0f, 900.0f}) {
        Vec3 back = WorldToScreen(camera, viewport, ray.origin + ray.direction * distance);
        EXPECT_NEAR(back.x, pixel.x, 0.02f);
        EXPECT_NEAR(back.y, pixel.y, 0.02f);
        EXPECT_GT(back.z, 0.0f);
      }
    }
  }
}

TEST(ProjectionTest, RayThroughTheCentreIsTheViewAxisFromTheNearPlane) {
  Camera camera = LookingForward();
  camera.rotation = Quat::Euler(10, 30, 0);
  Ray ray = ScreenPointToRay(camera, kViewport, kViewport.center());
  Vec3 forward = camera.rotation * Vec3::forward();
  EXPECT_NEAR(Dot(ray.direction, forward), 1.0f, 1e-5f);
  // Rays start on the near plane, not at the camera's position.
  EXPECT_NEAR(Distance(ray.origin, camera.position + forward * camera.nearClip), 0.0f, 1e-3f);
}

TEST(ProjectionTest, PixelViewportScalesTheCamerasShare) {
  Camera camera;
  camera.viewport = {0.5f, 0.25f, 0.5f, 0.5f};
  // The shares multiply out to 0.5 x 1280 = 640 and 0.25 x 720 = 180 for the corner, and 640 by
  // 360 for the size.
  EXPECT_EQ(PixelViewport(camera, 1280, 720), (Rect{640, 180, 640, 360}));
}

}  // namespace
}  // namespace sky::gfx
