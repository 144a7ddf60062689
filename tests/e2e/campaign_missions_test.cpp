// The later missions of the campaign played headless to their end by the gunship's autopilot:
// the mixed city column, downtown under flak, the desert armour battle, the night fleet, the
// mountain base and the finale.
#include <cstdio>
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

}  // namespace
}  // namespace sky::test
