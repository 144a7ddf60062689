// Flat-top's carrier drawn by the real game offscreen: the chase camera set on the first parked
// jet, once on the deck and once after its take-off run, over the sea. The pictures stay in
// <build>/render as jet-on-deck.png and jet-in-flight.png for a person to look at.
// The carrier is still geometry, merged with the world's other static models only once the
// mission's content is switched on: the deck check shows that such a late merge is drawn.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "render/game_screenshot.h"

namespace sky::test {
namespace {

constexpr int kWidth = 1280, kHeight = 720;
const std::filesystem::path kOutput = SKY_RENDER_OUTPUT;
const std::string kJet = "Missions/Flat-top/Carrier group/Deck 1/f16a_carrier";

// Mission 7 opened from the main menu, its briefing closed, the camera on the jet; `steps` are
// added; the picture is frame `frames`.
Screenshot Take(const std::string& picture, const std::string& steps, int frames) {
  std::filesystem::create_directories(kOutput);
  char pattern[] = "/tmp/sky-jet-shot-XXXXXX";
  const std::filesystem::path data = mkdtemp(pattern);
  const std::filesystem::path script = data / "session.json";
  std::ofstream(script) << R"({"steps": [
    {"frame": 3, "call": "MainMenuManager", "method": "LevelFunc", "arg": 7},
    {"frame": 4, "call": "MainMenuManager", "method": "LateInvoke"},
    {"frame": 12, "call": "GameManager", "method": "GamePlayFun", "arg": "OK"},
    {"frame": 13, "set": "Main Camera", "component": "CameraSmoothFollow", "field": "Target",
     "value": ")" + kJet + R"("})" +
                               steps + "]}";
  const std::filesystem::path shot = data / "shot.png";
  Screenshot s = TakeScreenshot({"--frames", std::to_string(frames), "--data-dir",
                                 (data / "d").string(), "--script", script.string()},
                                shot);
  if (!s.picture.rgba.empty())
    std::filesystem::copy_file(shot, kOutput / (picture + ".png"),
                               std::filesystem::copy_options::overwrite_existing);
  std::filesystem::remove_all(data);
  return s;
}

int Spread(const uint8_t* c) {
  return std::max({c[0], c[1], c[2]}) - std::min({c[0], c[1], c[2]});
}
// The jet's grey paint, lit or in shade.
bool Grey(const uint8_t* c) {
  return Spread(c) < 30 && c[0] + c[1] + c[2] > 3 * 25 && c[0] + c[1] + c[2] < 3 * 210;
}
// The carrier's dark deck.
bool DeckGrey(const uint8_t* c) {
  return Spread(c) < 20 && c[0] + c[1] + c[2] > 3 * 35 && c[0] + c[1] + c[2] < 3 * 110;
}
bool Bluish(const uint8_t* c) {
  return c[2] > c[0] + 40 && c[2] > c[1] + 10;
}

struct Probe {
  Region region;
  std::function<bool(const uint8_t*)> test;
  double share;  // at least this share of the region passes
};

void Check(const Screenshot& shot, const std::vector<Probe>& probes) {
  ASSERT_EQ(shot.code, 0) << shot.err;
  ASSERT_EQ(shot.picture.width, kWidth);
  ASSERT_EQ(shot.picture.height, kHeight);
  for (const Probe& p : probes)
    EXPECT_GE(Share(shot.picture, p.region, p.test), p.share) << p.region.what;
}

TEST(JetsScreenshotTest, AJetParkedOnTheCarriersDeck) {
  const Screenshot shot = Take("jet-on-deck", "", 60);
  if (shot.noWindow())
    GTEST_SKIP() << "no window could be opened, offscreen or under Xvfb: " << shot.err;
  Check(shot, {{{"the deck beside the runway", 380, 640, 560, 700}, DeckGrey, 0.9},
               {{"the jet's fuselage", 620, 480, 660, 530}, Grey, 0.6},
               {{"the sky over the carrier", 300, 150, 700, 250}, Bluish, 0.95}});
}

TEST(JetsScreenshotTest, AJetInFlightAfterItsTakeOffRun) {
  // Sent off at once; at six times the speed, ten seconds of its flight pass in a hundred frames.
  const Screenshot shot = Take("jet-in-flight",
                               R"(,
    {"frame": 14, "call": ")" + kJet +
                                   R"(", "component": "SetFlyF16_Carrier", "method": "SetStart"},
    {"frame": 14, "timeScale": 6})",
                               110);
  if (shot.noWindow())
    GTEST_SKIP() << "no window could be opened, offscreen or under Xvfb: " << shot.err;
  // The jet carries its own marker and distance over its fuselage: look at its left wing.
  Check(shot, {{{"the jet's left wing", 530, 430, 600, 440}, Grey, 0.6},
               {{"the sky above it", 700, 150, 900, 300}, Bluish, 0.95},
               {{"the open sea beside it, no deck", 800, 420, 1000, 520}, Bluish, 0.95}});
}

}  // namespace
}  // namespace sky::test
