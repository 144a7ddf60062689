// The assembled game binary: every shipped scene loads with the types registered, headless runs
// play input and screen UI without touching a device, the desktop says why it cannot start.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "e2e_fixture.h"

namespace sky::test {
namespace {

// The guard ends the game with this code at its first call into a window, GL or sound device.
constexpr int kGuardCaught = 86;

// Preloads the device guard into the game. Sanitizer builds want their runtime first among the
// libraries; the guard only stands in for a few functions, so that check is waived.
std::vector<std::string> Guarded(std::vector<std::string> env = {}) {
  env.push_back(std::string("LD_PRELOAD=") + SKY_DEVICE_GUARD);
  const char* asan = std::getenv("ASAN_OPTIONS");
  env.push_back(std::string("ASAN_OPTIONS=") + (asan && *asan ? std::string(asan) + ":" : "") +
                "verify_asan_link_order=0");
  return env;
}

// A scene of one button in the middle of the screen that opens the developer's store page.
constexpr const char* kButtonScene = R"({"objects": [
  {"name": "Links", "components": [
    {"type": "soundsystem", "fields": {"appId": "com.skyfang.gunship", "developerId": "Skyfang"}}]},
  {"name": "UI", "components": [{"type": "Canvas"}], "children": [
    {"name": "More", "components": [
      {"type": "RectTransform", "fields": {"anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5],
                                           "sizeDelta": [200, 100]}},
      {"type": "Image", "fields": {"raycastTarget": true}},
      {"type": "Button", "fields": {"onClick": {"target": "Links", "method": "moreaps"}}}]}]}]})";

class GameAssemblyTest : public EndToEndTest {
 protected:
  // A content folder with the button scene as its only scene.
  std::string ButtonContent() {
    Write("buttons/scenes/build.json",
          R"({"scenes": [{"index": 0, "name": "buttons", "file": "buttons.json"}]})");
    Write("buttons/scenes/buttons.json", kButtonScene);
    return (base_ / "buttons").string();
  }
  // A session pressing and releasing the pointer at (x, y), in pixels from the bottom-left.
  std::string Click(const std::string& name, int x, int y) {
    const std::string at = "[" + std::to_string(x) + ", " + std::to_string(y) + "]";
    return Write(name, R"({"scene": "buttons", "frames": 12, "steps": [
      {"frame": 3, "input": {"pointer": {"at": )" +
                           at + R"(, "down": true}}},
      {"frame": 6, "input": {"pointer": {"at": )" +
                           at + R"(, "down": false}}}]})");
  }
};

TEST_F(GameAssemblyTest, EveryShippedSceneLoadsAndRunsHeadless) {
  // Every scene file the game ships, test scenes aside, listed by build index in a copy of the
  // content, whichever of them the scene list has yet.
  const auto content = base_ / "content";
  std::filesystem::copy(Content(), content, std::filesystem::copy_options::recursive);
  Json list = Json::object();
  list["scenes"] = Json::array();
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(content / "scenes")) {
    const std::string file = entry.path().filename().string();
    if (file == "build.json" || file.starts_with("test_") || entry.path().extension() != ".json")
      continue;
    names.push_back(entry.path().stem().string());
    list["scenes"].push_back({{"index", names.size() - 1}, {"name", names.back()}, {"file", file}});
  }
  ASSERT_FALSE(names.empty());
  Write("content/scenes/build.json", list.dump());
  for (const std::string& name : names) {
    const RunResult r = Binary({"--headless", "--scene", name, "--frames", "90", "--content",
                                content.string(), "--data-dir", dataDir_.string()},
                               Guarded());
    EXPECT_EQ(r.code, 0) << name << ": " << r.err;
    EXPECT_NE(r.out.find("scene \"" + name + "\""), std::string::npos) << r.out;
    EXPECT_EQ(r.err.find("device guard"), std::string::npos) << name << ": " << r.err;
  }
}

TEST_F(GameAssemblyTest, EveryScenePlayersReachCarriesTheFrameRateReadout) {
  // The readout asks for the 60 frames a second that cap a window without vertical sync; F3
  // shows its figure.
  for (const char* file : {"main_menu.json", "missions.json"}) {
    SCOPED_TRACE(file);
    const Json scene = Json::parse(ReadText(std::filesystem::path(Content()) / "scenes" / file));
    int readouts = 0;
    for (const Json& object : scene["objects"])
      readouts += object.value("template", "") == "frame_rate";
    EXPECT_EQ(readouts, 1);
  }
}

TEST_F(GameAssemblyTest, HeadlessButtonsTakeScriptedClicksAndOpenNoBrowser) {
  const std::string content = ButtonContent();
  auto run = [&](const std::string& script) {
    return Binary(
        {"--headless", "--script", script, "--content", content, "--data-dir", dataDir_.string()},
        Guarded());
  };
  // The headless screen is 1280 x 720: the button spans 540..740 across, 310..410 up.
  const RunResult inside = run(Click("inside.json", 700, 330));
  EXPECT_EQ(inside.code, 0) << inside.err;
  EXPECT_NE(inside.err.find("More button Pressed"), std::string::npos) << inside.err;
  EXPECT_NE(inside.err.find("headless run: not opening https://"), std::string::npos) << inside.err;
  EXPECT_EQ(inside.err.find("device guard"), std::string::npos) << inside.err;

  const RunResult outside = run(Click("outside.json", 700, 450));
  EXPECT_EQ(outside.code, 0) << outside.err;
  EXPECT_EQ(outside.err.find("More button Pressed"), std::string::npos) << outside.err;
}

TEST_F(GameAssemblyTest, TheGuardCatchesARunThatOpensAWindow) {
  // Without this the two tests above could pass with a guard that guards nothing.
  const RunResult r =
      Binary({"--content", ButtonContent(), "--frames", "1", "--data-dir", dataDir_.string()},
             Guarded({"SDL_VIDEODRIVER=offscreen"}));
  EXPECT_EQ(r.code, kGuardCaught) << r.err;
  EXPECT_NE(r.err.find("device guard: SDL_InitSubSystem called"), std::string::npos) << r.err;
}

TEST_F(GameAssemblyTest, WithoutADisplayTheDesktopGameSaysSoAndStops) {
  const RunResult r = Binary({"--content", ButtonContent(), "--data-dir", dataDir_.string()},
                             {"-u DISPLAY", "-u WAYLAND_DISPLAY", "-u SDL_VIDEODRIVER"});
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find("skyfang: cannot open a window ("), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("): no display? Use --headless to run without one.\n"), std::string::npos)
      << r.err;
}

TEST_F(GameAssemblyTest, AScreenshotNeedsAWindow) {
  const RunResult r = Binary({"--headless", "--screenshot", "x.png", "--frames", "1"});
  EXPECT_EQ(r.code, 2);
  EXPECT_NE(r.err.find("--screenshot draws in a window"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace sky::test
