/*
 * Checks how ad settings are layered and how unusable input is treated. Parse takes a text, a
 * source name and a base: entries in the text replace those of the base and the rest carry over,
 * so the result of one call can be the base of the next. Load does the same from a file. A text
 * that cannot be used leaves the base standing and logs one line that starts with the source name.
 */
#include "engine/ads/ad_settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/log.h"

namespace sky {
namespace {

TEST(AdSettingsTest, LaterFilesOverrideEarlierOnesEntryByEntry) {
  const AdSettings shipped = AdSettings::Parse(R"({
      "first": {"fillRate": 0.8, "readySeconds": 2},
      "videoSeconds": 20,
      "identifiers": {"testBannerUnit": "tb", "testInterstitialUnit": "ti",
                      "testRewardedUnit": "tr", "defaultGameId": "g",
                      "testDevices": ["d1", "d2"]}})",
                                               "shipped", AdSettings());
  const AdSettings own = AdSettings::Parse(
      R"({"first": {"fillRate": 0.25}, "testMode": true, "identifiers": {"defaultGameId": "mine"}})",
      "own", shipped);
  EXPECT_FLOAT_EQ(own.first.fillRate, 0.25f);
  EXPECT_FLOAT_EQ(own.first.readySeconds, 2);
  // Neither text mentions the second network, so this is still the 1 of a default AdSettings.
  EXPECT_FLOAT_EQ(own.second.fillRate, 1);
  EXPECT_FLOAT_EQ(own.videoSeconds, 20);
  EXPECT_TRUE(own.testMode);
  EXPECT_EQ(own.identifiers.testBannerUnit, "tb");
  EXPECT_EQ(own.identifiers.defaultGameId, "mine");
  EXPECT_EQ(own.identifiers.testDevices, (std::vector<std::string>{"d1", "d2"}));
}

TEST(AdSettingsTest, DamagedSettingsAreIgnoredWithALogLine) {
  AdSettings base;
  base.videoSeconds = 9;
  // One text for each kind of damage: a rate above 1, a wrong type, text cut short, a list at the
  // top level, a number out of range.
  const char* damaged[] = {R"({"first": {"fillRate": 3}})", R"({"videoSeconds": "long"})",
                           R"({"first": )", R"([1, 2])", R"({"videoSeconds": 1e999})"};
  for (const char* text : damaged) {
    SCOPED_TRACE(text);
    std::vector<std::string> lines;
    auto old = SetLogSink([&](LogLevel, std::string_view l) { lines.emplace_back(l); });
    const AdSettings s = AdSettings::Parse(text, "ads.json", base);
    // The sink captures the loop's own lines by reference, so the old one must be back before the
    // body ends, and before the ASSERT, which leaves the test at once when it fails.
    SetLogSink(std::move(old));
    EXPECT_FLOAT_EQ(s.videoSeconds, 9);
    EXPECT_FLOAT_EQ(s.first.fillRate, 1);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("ads.json: ", 0), 0u) << lines[0];
  }
  std::vector<std::string> lines;
  auto old = SetLogSink([&](LogLevel, std::string_view l) { lines.emplace_back(l); });
  AdSettings::Parse("{\"seed\": 1,\n \"videoSeconds\": -1e999}", "ads.json", base);
  SetLogSink(std::move(old));
  ASSERT_EQ(lines.size(), 1u);
  // 2:18 is line and column: a space, the 14 characters of the quoted key, a colon and a space
  // fill columns 1 to 17, so the number starts at 18.
  EXPECT_EQ(lines[0], "ads.json: 2:18: number out of range: -1e999; these ad settings are ignored");
}

TEST(AdSettingsTest, MissingFileKeepsTheBase) {
  AdSettings base;
  base.seed = 42;
  const auto file = std::filesystem::temp_directory_path() / "skyfang-no-such-ads.json";
  // A file left by a run that stopped early would turn the missing-file case into the seed 7 case.
  std::filesystem::remove(file);
  EXPECT_EQ(AdSettings::Load(file, base).seed, 42u);
  std::ofstream(file) << R"({"seed": 7})";
  EXPECT_EQ(AdSettings::Load(file, base).seed, 7u);
  std::filesystem::remove(file);
}

}  // namespace
}  // namespace sky
