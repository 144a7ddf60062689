// The enemy's ground and sea forces drawn by the real game offscreen: a column of tanks, a
// truck set burning, a destroyer sinking and an anti-aircraft gun firing, each a small scene of
// the shipped unit templates before a fixed camera, checked at the places where they stand. The
// pictures stay in <build>/render for a person to look at.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "render/game_screenshot.h"

namespace sky::test {
namespace {

namespace fs = std::filesystem;
const fs::path kOutput = SKY_RENDER_OUTPUT;

// Flat grass before a fixed camera, or the open sea.
std::string Scene(const std::string& camera, const std::string& units, bool sea = false) {
  // Both surfaces have their top at y = 0: the sea box is centred at -5 and 10 high, the grass box
  // centred at -0.5 and 1 high. A unit placed at height 0 therefore rests on either.
  const std::string ground =
      sea ? R"({"name": "Sea", "tag": "water", "components": [
              {"type": "BoxCollider", "fields": {"center": [0, -5, 0], "size": [4000, 10, 4000]}},
              {"type": "WaterRenderer", "fields": {"size": 3000}}]})"
          : R"({"name": "Ground", "tag": "Terrain", "components": [
              {"type": "BoxCollider", "fields": {"center": [0, -0.5, 0], "size": [600, 1, 600]}},
              {"type": "ModelRenderer", "fields": {"parts": [{"shape": "box",
                "position": [0, -0.5, 0], "size": [600, 1, 600], "color": "#5f8a48"}]}}]})";
  // `camera` is spliced in as bare JSON members without braces, and `units` as one or more objects
  // separated by commas; an empty `units` would leave a trailing comma.
  return R"({"objects": [{"name": "Environment", "components": [{"type": "Environment"}]},
    {"name": "Main Camera", "tag": "MainCamera", )" +
         camera + R"(, "components": [{"type": "Camera"}]}, )" + ground + ", " + units + "]}";
}

// `name` serves as scene name, file name and part of the picture's name, and goes into JSON
// unescaped, so it must stay plain and differ between shots whose pictures are to be kept.
struct Shot {
  const char* name;
  std::string scene;
  std::string steps;  // a scripted session's steps, or none
  int frames;
};

// A copy of the content with the shots' scenes in its scene list.
class GroundForcesScreenshotTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // mkdtemp writes the name it picks over the X's, so this has to be a writable array.
    char pattern[] = "/tmp/sky-ground-shot-XXXXXX";
    base_ = mkdtemp(pattern);
    fs::copy(std::string(SKY_SOURCE_DIR) + "/content", base_ / "content",
             fs::copy_options::recursive);
    fs::create_directories(kOutput);
  }
  static void TearDownTestSuite() { fs::remove_all(base_); }

  // Adds the scene to the copied content, runs the game on it and returns the picture, which is
  // empty if nothing was drawn.
  Picture Take(const Shot& s) {
    const fs::path scenes = base_ / "content" / "scenes";
    std::ofstream(scenes / (std::string(s.name) + ".json")) << s.scene;
    std::ifstream in(scenes / "build.json");
    std::stringstream list;
    list << in.rdbuf();
    std::string text = list.str();
    // The new entry goes in front of the existing ones and ends with a comma, so the list must
    // already hold at least one. Index 90 can serve every shot because the list is restored after
    // each run.
    const size_t open = text.find('[');
    text.insert(open + 1, R"({"index": 90, "name": ")" + std::string(s.name) + R"(", "file": ")" +
                              s.name + R"(.json"}, )");
    // The temporary stream closes at the end of the statement, so the whole list is on disk before
    // the game starts.
    std::ofstream(scenes / "build.json") << text;
    std::vector<std::string> args = {"--content", (base_ / "content").string(), "--frames",
                                     std::to_string(s.frames), "--data-dir",
                                     (base_ / "data").string()};
    if (s.steps.empty()) {
      args.insert(args.end(), {"--scene", s.name});
    } else {
      const fs::path script = base_ / (std::string(s.name) + ".session.json");
      std::ofstream(script) << R"({"scene": ")" << s.name << R"(", "steps": )" << s.steps << "}";
      args.insert(args.end(), {"--script", script.string()});
    }
    const fs::path file = base_ / (std::string(s.name) + ".png");
    const Screenshot shot = TakeScreenshot(args, file);
    // The scene list goes back as it was for the next shot.
    std::ofstream(scenes / "build.json") << list.str();
    // GTEST_SKIP returns from a void function only, so it cannot be used here; the flag lets the
    // test body skip instead.
    if (shot.noWindow()) {
      skipped_ = true;
      return {};
    }
    // ASSERT_EQ would not compile in a function that returns a value. The run goes on, and a
    // picture drawn before a bad exit is still kept.
    EXPECT_EQ(shot.code, 0) << shot.err;
    if (!shot.picture.rgba.empty())
      fs::copy_file(file, kOutput / (std::string("ground-") + s.name + ".png"),
                    fs::copy_options::overwrite_existing);
    return shot.picture;
  }

  static fs::path base_;
  // Starts false for each test, since gtest builds a new fixture object for each one.
  bool skipped_ = false;
};
fs::path GroundForcesScreenshotTest::base_;

// Red over green over blue. The grass colour #5f8a48 is (95, 138, 72), greener than it is red, and
// so fails.
bool TankPaint(const uint8_t* c) {
  return c[0] > c[1] && c[1] > c[2] && c[0] - c[2] > 25 && c[0] > 70 && c[0] < 220;
}
bool Charred(const uint8_t* c) {
  return c[0] + c[1] + c[2] < 3 * 45;
}
bool Flame(const uint8_t* c) {
  return c[0] > 200 && c[1] > 120 && c[2] < 140;
}
// A dark, nearly neutral grey. Charred pixels such as (30, 30, 30) pass too, so the region has to
// lie clear of the wreck.
bool Smoke(const uint8_t* c) {
  return std::abs(c[0] - c[1]) < 20 && std::abs(c[1] - c[2]) < 25 && c[0] + c[1] + c[2] < 3 * 110;
}
// Sea is bluer than red by more than 30: (27, 84, 123) fails, as 123 is over 57. Flames pass, so a
// burning hull counts as ship.
bool NotSea(const uint8_t* c) {
  return c[2] <= c[0] + 30;
}
bool Tracer(const uint8_t* c) {
  return c[0] > 170 && c[1] > 70 && c[1] < 190 && c[2] < 100;
}

TEST_F(GroundForcesScreenshotTest, AColumnOfTanks) {
  std::string tanks;
  // The tanks stand 12 apart along z, at 0, 12, 24 and 36.
  for (int i = 0; i < 4; ++i)
    tanks += std::string(i ? ", " : "") + R"({"template": "tank", "name": "Tank )" +
             std::to_string(i) + R"(", "position": [0, 0, )" + std::to_string(i * 12) + "]}";
  const Picture p = Take({"tank_column",
                          Scene(R"("position": [14, 9, -16], "rotation": [18, -30, 0])", tanks),
                          "", 30});
  if (skipped_) GTEST_SKIP() << "no window could be opened, offscreen or under Xvfb";
  // An empty picture has width 0, so the test stops here before Share reads pixels that don't
  // exist.
  ASSERT_EQ(p.width, 1280);
  // Nearest first, each farther one smaller, higher up the picture and to the right.
  const Region places[] = {{"the first tank", 430, 350, 610, 460},
                           {"the second tank", 615, 290, 730, 360},
                           {"the third tank", 715, 255, 800, 305},
                           {"the fourth tank", 775, 238, 840, 278}};
  for (const Region& r : places) EXPECT_GT(Share(p, r, TankPaint), 0.15) << r.what;
  // Share looks at every pixel, so a single one of tank colour in this strip fails the check.
  EXPECT_EQ(Share(p, {"the grass in front", 0, 480, 1280, 720}, TankPaint), 0);
}

TEST_F(GroundForcesScreenshotTest, ATruckSetBurning) {
  // The damage comes at frame 2 of 90, which leaves the fire and smoke time to build up.
  const Picture p = Take(
      {"burning_truck",
       Scene(R"("position": [9, 5, -12], "rotation": [12, -35, 0])",
             R"({"template": "truck", "name": "Truck", "rotation": [0, 20, 0]})"),
       R"([{"frame": 2, "call": "Truck", "method": "SetDamage", "arg": 150}])", 90});
  if (skipped_) GTEST_SKIP() << "no window could be opened, offscreen or under Xvfb";
  ASSERT_EQ(p.width, 1280);
  EXPECT_GT(Share(p, {"the burnt truck", 490, 300, 740, 440}, Charred), 0.4);
  EXPECT_GT(Share(p, {"flames on it", 480, 270, 760, 390}, Flame), 0.01);
  EXPECT_GT(Share(p, {"black smoke above", 520, 130, 780, 260}, Smoke), 0.15);
}

TEST_F(GroundForcesScreenshotTest, ADestroyerSinking) {
  const std::string ship = R"({"template": "warship", "name": "Destroyer"})";
  const std::string camera = R"("position": [45, 12, -35], "rotation": [8, -50, 0])";
  // Both shots use the same camera and ship, so the difference between them comes from the damage
  // and the longer run.
  const Picture afloat = Take({"afloat_ship", Scene(camera, ship, true), "", 30});
  const Picture sinking =
      Take({"sinking_ship", Scene(camera, ship, true),
            R"([{"frame": 2, "call": "Destroyer", "method": "SetDamage", "arg": 1000}])", 200});
  if (skipped_) GTEST_SKIP() << "no window could be opened, offscreen or under Xvfb";
  ASSERT_EQ(sinking.width, 1280);
  const Region ship_area{"the ship", 450, 280, 720, 430};
  const double above = Share(afloat, ship_area, NotSea);
  EXPECT_GT(above, 0.3);
  // The limit follows the first shot: with 0.5 of the area ship when afloat, less than 0.35 may
  // remain.
  EXPECT_LT(Share(sinking, ship_area, NotSea), above * 0.7) << "less of it above the water";
  EXPECT_GT(Share(sinking, {"its fires", 440, 270, 650, 400}, Flame), 0.004);
}

TEST_F(GroundForcesScreenshotTest, AnAntiAircraftGunFiring) {
  // The player has a collider but no renderer: it is there as a target, up and away from the gun,
  // without showing in the picture.
  const Picture p = Take(
      {"gun_firing",
       Scene(R"("position": [-30, 6, 20], "rotation": [-15, 90, 0])",
             R"({"template": "aa_gun", "name": "AA gun"},
                {"name": "Player", "tag": "Player", "layer": "Player", "position": [0, 60, 130],
                 "components": [{"type": "SphereCollider", "fields": {"radius": 3}}]})"),
       "", 60});
  if (skipped_) GTEST_SKIP() << "no window could be opened, offscreen or under Xvfb";
  ASSERT_EQ(p.width, 1280);
  // Tracers are thin: of the region's 530,000 pixels, more than 53 must match.
  EXPECT_GT(Share(p, {"tracers in the sky", 0, 0, 1000, 530}, Tracer), 0.0001);
  EXPECT_GT(Share(p, {"its barrels raised", 1000, 570, 1090, 610}, Charred), 0.05);
}

}  // namespace
}  // namespace sky::test
