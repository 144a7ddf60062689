#include "game/presentation/offscreen_markers.h"

#include <gtest/gtest.h>

#include "engine/core/runtime.h"
#include "platform/reflect.h"
#include "platform/render.h"

namespace sky {
namespace {

constexpr Vec2 kScreen{1280, 720};
constexpr float kMargin = 34;

struct MarkerCase {
  const char* where;
  Vec3 world;  // in front of a camera at the origin looking along +z
  bool onScreen;
  Vec2 position;  // GUI pixels, y down
  float angle;    // clockwise from up
};

class OffscreenMarkerTable : public ::testing::TestWithParam<MarkerCase> {};

TEST_P(OffscreenMarkerTable, PointsFromTheEdgeTowardTheEnemy) {
  Runtime runtime;
  SceneObject* eye = CreateObject("Main Camera");
  auto* cam = eye->AddComponent<Camera>();
  cam->fieldOfView = 60;
  const MarkerCase& c = GetParam();
  const auto p = OffscreenMarkers::Place(cam->WorldToScreenPoint(c.world), kScreen, kMargin);
  EXPECT_EQ(p.onScreen, c.onScreen) << c.where;
  EXPECT_NEAR(p.position.x, c.position.x, 2) << c.where;
  EXPECT_NEAR(p.position.y, c.position.y, 2) << c.where;
  if (!c.onScreen) {
    EXPECT_NEAR(Mathf::DeltaAngle(p.angle, c.angle), 0, 1) << c.where;
  }
}

// A point far to one side at the camera's height sits on the left or right edge at mid height;
// one far above or below on the top or bottom edge in the middle; behind the camera the marker
// mirrors through the centre, and straight behind it points down.
INSTANTIATE_TEST_SUITE_P(
    Positions, OffscreenMarkerTable,
    ::testing::Values(
        MarkerCase{"ahead", {0, 0, 100}, true, {640, 360}, 0},
        MarkerCase{"right", {1000, 0, 10}, false, {1280 - kMargin, 360}, 90},
        MarkerCase{"left", {-1000, 0, 10}, false, {kMargin, 360}, -90},
        MarkerCase{"above", {0, 1000, 10}, false, {640, kMargin}, 0},
        MarkerCase{"below", {0, -1000, 10}, false, {640, 720 - kMargin}, 180},
        MarkerCase{"behind", {0, 0, -100}, false, {640, 720 - kMargin}, 180},
        MarkerCase{"behind, to the right", {100, 0, -100}, false, {1280 - kMargin, 360}, 90},
        MarkerCase{"behind, above", {0, 100, -100}, false, {640, kMargin}, 0},
        MarkerCase{"ahead, just past the top edge", {0, 70, 100}, false, {640, kMargin}, 0},
        MarkerCase{"up and to the right, past the corner",
                   {1000, 1000, 10},
                   false,
                   {640 + (360 - kMargin), kMargin},
                   45}));

// With the HUD's free area given, the arrows ride its edge instead of the screen's: clear of
// the radar and buttons on the left, the top bar and the weapons below, still pointing from
// the crosshair toward the enemy.
TEST(OffscreenMarkerArea, ArrowsKeepToTheAreaTheHudLeavesFree) {
  Runtime runtime;
  auto* cam = CreateObject("Main Camera")->AddComponent<Camera>();
  cam->fieldOfView = 60;
  const Rect area(210, 230, 1040, 350);  // pixels from the bottom-left: x 210..1250, y 230..580
  struct Case {
    const char* where;
    Vec3 world;
    Vec2 position;  // GUI pixels, y down
  };
  const Case cases[] = {
      {"left", {-1000, 0, 10}, {210, 360}},
      {"right", {1000, 0, 10}, {1250, 360}},
      {"above", {0, 1000, 10}, {640, 720 - 580}},
      {"below", {0, -1000, 10}, {640, 720 - 230}},
      {"behind", {0, 0, -100}, {640, 720 - 230}},
  };
  for (const Case& c : cases) {
    const auto p = OffscreenMarkers::Place(cam->WorldToScreenPoint(c.world), kScreen, kMargin, area);
    EXPECT_FALSE(p.onScreen) << c.where;
    EXPECT_NEAR(p.position.x, c.position.x, 2) << c.where;
    EXPECT_NEAR(p.position.y, c.position.y, 2) << c.where;
  }
  // An enemy in view keeps its bracket where it is, even over a panel.
  const auto seen = OffscreenMarkers::Place(cam->WorldToScreenPoint({-40, 0, 100}), kScreen,
                                            kMargin, area);
  EXPECT_TRUE(seen.onScreen);
}

TEST(OffscreenMarkerLabels, TheNearestFigureOfAClusterIsTheOneDrawn) {
  // Two figures over each other and one apart; the farther of the two gives way, whatever the
  // order the enemies come in.
  const std::vector<Rect> labels = {
      {100, 100, 50, 20}, {120, 110, 50, 20}, {400, 100, 50, 20}};
  EXPECT_EQ(OffscreenMarkers::LabelsDrawn(labels, {2157, 1867, 3000}),
            (std::vector<bool>{false, true, true}));
  EXPECT_EQ(OffscreenMarkers::LabelsDrawn(labels, {900, 1867, 3000}),
            (std::vector<bool>{true, false, true}));
  // Side by side, touching only: both.
  EXPECT_EQ(OffscreenMarkers::LabelsDrawn({{0, 0, 50, 20}, {50, 0, 50, 20}}, {10, 20}),
            (std::vector<bool>{true, true}));
  // Over the missile alarm's word: left out, however near; beside it: drawn.
  EXPECT_EQ(OffscreenMarkers::LabelsDrawn(labels, {900, 1867, 3000}, {{90, 95, 300, 30}}),
            (std::vector<bool>{false, false, true}));
}

}  // namespace
}  // namespace sky
