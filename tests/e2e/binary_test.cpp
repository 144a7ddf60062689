/*
 * Launches the game through Binary and judges it by its exit code, standard output and error text.
 * One test reads the one-line summary of a good run, one feeds in a broken scene and an unknown
 * scene name, and one drives the game by JSON scripts. The script test depends on order: its
 * second run uses the same data folder and must find what the first one stored.
 */
#include <cstdio>

#include "e2e_fixture.h"

namespace sky::test {
namespace {

TEST_F(EndToEndTest, TheGameRunsASceneHeadlessAndSumsItUp) {
  // Without --content the game finds the source tree's content.
  const RunResult r = Binary(
      {"--headless", "--scene", "test sample", "--frames", "30", "--data-dir", dataDir_.string()});
  ASSERT_EQ(r.code, 0) << r.err;
  int frames = 0, objects = 0, used = 0;
  double simulated = 0, wall = -1;
  // The four numbers make up sscanf's result; %n is not counted. If the text after the last number
  // differs, the result is still 4 but used stays 0, so the length check below fails.
  ASSERT_EQ(std::sscanf(r.out.c_str(),
                        "scene \"test sample\" (100): %d frames, %lf s simulated, %lf s wall, %d "
                        "objects alive\n%n",
                        &frames, &simulated, &wall, &objects, &used),
            4)
      << r.out;
  EXPECT_EQ(static_cast<size_t>(used), r.out.size()) << "one line: " << r.out;
  EXPECT_EQ(frames, 30);
  // 30 frames at 60 a second are 0.5 s.
  EXPECT_DOUBLE_EQ(simulated, 0.5);
  EXPECT_GE(wall, 0);
  EXPECT_EQ(objects, 6) << "ground, depot, two crates with a lid each";

  // By build index, and with a seed.
  EXPECT_EQ(Binary({"--headless", "--scene", "100", "--frames", "1", "--seed", "42", "--data-dir",
                    dataDir_.string()})
                .code,
            0);
}

TEST_F(EndToEndTest, ABrokenSceneIsRefusedWithTheLoadersError) {
  Write("content/scenes/build.json",
        R"({"scenes": [{"index": 0, "name": "broken", "file": "broken.json"}]})");
  Write("content/scenes/broken.json", R"({"objects": [{"name": "a", "scale": "big"}]})");
  const RunResult r = Binary({"--headless", "--scene", "broken", "--frames", "10", "--content",
                              (base_ / "content").string(), "--data-dir", dataDir_.string()});
  EXPECT_NE(r.code, 0);
  EXPECT_EQ(r.out, "");
  // Searched for, not compared whole, because the temporary folder's path comes before "content".
  // The pointer /objects/0/scale leads to the "scale" of the first object.
  EXPECT_NE(r.err.find("content/scenes/broken.json: /objects/0/scale: expected [x, y, z], got a "
                       "string\n"),
            std::string::npos)
      << r.err;

  const RunResult unknown = Binary({"--headless", "--scene", "moon", "--frames", "1", "--content",
                                    (base_ / "content").string(), "--data-dir", dataDir_.string()});
  EXPECT_NE(unknown.code, 0);
  EXPECT_NE(unknown.err.find("no scene \"moon\" in the scene list (0 \"broken\")"),
            std::string::npos)
      << unknown.err;
}

TEST_F(EndToEndTest, TheGamePlaysAScriptAndKeepsWhatItStored) {
  const std::string give = Write("give.json", R"({"scene": "test sample", "frames": 10,
    "steps": [{"frame": 2, "prefs": {"Coin": 500, "Heli1": "Unlocked"}},
              {"frame": 3, "timeScale": 0.5}],
    "print": {"prefs": "all"}})");
  const std::vector<std::string> common = {"--headless", "--content", Content(), "--data-dir",
                                           dataDir_.string()};
  auto args = [&](const std::string& script) {
    std::vector<std::string> a = common;
    a.insert(a.end(), {"--script", script});
    return a;
  };
  const Json first = Report(Binary(args(give)));
  EXPECT_EQ(first["prefs"], Json::parse(R"({"Coin": 500, "Heli1": "Unlocked"})"));
  // Ten frames: three at full speed, then seven at half, so 6.5 / 60, about 0.108 s.
  EXPECT_NEAR(first["time"].get<double>(), (3 + 7 * 0.5) / 60.0, 1e-5);

  // Scene 100 is "test sample" by its build index. "Reward" was never stored, so it is reported as
  // null rather than left out.
  const std::string look = Write("look.json", R"({"scene": 100, "frames": 1,
    "print": {"prefs": ["Coin", "Reward"]}})");
  EXPECT_EQ(Report(Binary(args(look)))["prefs"], Json::parse(R"({"Coin": 500, "Reward": null})"));

  const std::string bad = Write("bad.json", R"({"scene": "test sample", "frames": 10,
    "steps": [{"frame": 4, "call": "Depot/Crate B/Lid", "method": "Open"}]})");
  const RunResult r = Binary(args(bad));
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find("bad.json: step 0 (/steps/0): no behaviour of \"Depot/Crate B/Lid\" has a "
                       "method \"Open\""),
            std::string::npos)
      << r.err;
}

}  // namespace
}  // namespace sky::test
