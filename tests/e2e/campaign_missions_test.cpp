// The later missions of the campaign played headless to their end by the gunship's autopilot:
// the mixed city column, downtown under flak, the desert armour battle, the night fleet, the
// mountain base and the finale.
#include <cstdio>
#include <fstream>
#include <string>

#include "e2e_fixture.h"

namespace sky::test {
namespace {

class CampaignMissionsTest : public EndToEndTest {};

TEST_F(CampaignMissionsTest, TheAutopilotWinsTheLaterMissions) {
  for (int level : {9, 15, 16, 17, 18, 19}) {
    SCOPED_TRACE("mission " + std::to_string(level));
    std::filesystem::remove_all(dataDir_);
    const RunResult r = Binary({"--headless", "--level", std::to_string(level), "--autopilot",
                                "--content", Content(), "--data-dir", dataDir_.string()});
    ASSERT_EQ(r.code, 0) << r.err;
    double played = 0;
    int reward = -1;
    const std::string pattern = "mission " + std::to_string(level) + " won after %lf s, Reward %d";
    ASSERT_EQ(std::sscanf(r.out.c_str(), pattern.c_str(), &played, &reward), 2) << r.out;
    EXPECT_GT(reward, 0);
    EXPECT_LT(played, 10 * 60);
  }
}

TEST_F(CampaignMissionsTest, AMissionWhoseSkyNamesAnUnknownWeatherIsRefusedWithFileAndPlace) {
  const std::filesystem::path copy = base_ / "content";
  std::filesystem::copy(Content(), copy, std::filesystem::copy_options::recursive);
  const std::filesystem::path file = copy / "templates" / "mission_10.json";
  Json mission = Json::parse(Slurp(file));
  for (Json& child : mission["children"])
    if (child.value("name", "") == "Environment")
      child["components"][0]["fields"]["weather"] = "fog";
  std::ofstream(file) << mission.dump();
  const RunResult r = Binary({"--headless", "--level", "10", "--frames", "10", "--content",
                              copy.string(), "--data-dir", dataDir_.string()});
  EXPECT_NE(r.code, 0);
  EXPECT_NE(r.err.find("/templates/mission_10.json: /children/1/components/0/fields/weather: "
                       "expected clear, snow, rain, spray or dust, got \"fog\""),
            std::string::npos)
      << r.err;
}

}  // namespace
}  // namespace sky::test
