/*
 * Drives the daily reward panel with a calendar that the test sets. An accepted claim pays one
 * prize of a row of three, stores the day and the prize index in the preferences and reports the
 * index through onClaimPrize. The row advances only when a claim comes exactly one day after the
 * last accepted one. Calendar and callback are static and capture the fixture, so TearDown has to
 * clear them before it is gone.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>

#include "ads_fixture.h"
#include "platform/ads.h"
#include "platform/reflect.h"
#include "platform/ui.h"

namespace sky {
namespace {

class DailyRewardsTest : public test::AdsWorld {
 protected:
  void SetUp() override {
    AdsWorld::SetUp();
    DailyRewards::SetCalendar([this] { return today; });
    SceneObject* o = CreateObject("DailyRewards");
    // Kept inactive while it is built, so that the panel comes on with its prizes, button and
    // label already in place.
    o->SetActive(false);
    panel = o->AddComponent<DailyRewards>();
    for (int amount : {10, 20, 30}) panel->prizes.push_back({amount, "Coins", {}});
    panel->claimButton = CreateObject("Claim")->AddComponent<Button>();
    panel->dayText = CreateObject("Day")->AddComponent<Text>();
    o->SetActive(true);
    DailyRewards::onClaimPrize = [this](int day) { claimed.push_back(day); };
  }
  void TearDown() override {
    DailyRewards::SetCalendar(nullptr);
    DailyRewards::onClaimPrize = nullptr;
  }

  // The calendar lambda reads this through the fixture at each call, so a test changes the date by
  // assigning it.
  int today = 20000;
  DailyRewards* panel = nullptr;
  std::vector<int> claimed;
};

TEST_F(DailyRewardsTest, OneClaimPerDayAndTheRowMovesOnDayByDay) {
  struct Step {
    int day;            // calendar day of the claim
    int prize;          // prize handed out, -1 for a refused claim
    const char* shown;  // the day label afterwards
  };
  // The steps share one panel and its stored state, so their order matters: the refused claim on
  // 20004 leaves 20005 as the last day, which makes 20006 the day after it and pays prize 1.
  const Step steps[] = {
      {20000, 0, "Come back tomorrow"},   // the first claim ever
      {20000, -1, "Come back tomorrow"},  // twice on one day
      {20001, 1, "Come back tomorrow"},  {20002, 2, "Come back tomorrow"},
      {20003, 0, "Come back tomorrow"},   // after the last prize the row starts again
      {20005, 0, "Come back tomorrow"},   // a missed day starts the row again too
      {20004, -1, "Come back tomorrow"},  // a clock turned back waits
      {20006, 1, "Come back tomorrow"},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.day);
    today = s.day;
    panel->Refresh();
    EXPECT_EQ(panel->claimButton->interactable, s.prize >= 0);
    if (s.prize >= 0) {
      // On day 20001, for example, prize index 1 gives "Day 2: 20 Coins".
      EXPECT_EQ(panel->dayText->text, "Day " + std::to_string(s.prize + 1) + ": " +
                                          std::to_string(10 * (s.prize + 1)) + " Coins")
          << "the day's prize shows before it is claimed";
    }
    // Emptied so that the comparison sees this step's callback alone; a refused claim must leave
    // it empty.
    claimed.clear();
    panel->Claim();
    EXPECT_EQ(claimed, s.prize >= 0 ? std::vector<int>{s.prize} : std::vector<int>{});
    EXPECT_EQ(panel->dayText->text, s.shown);
    EXPECT_FALSE(panel->claimButton->interactable);
  }
  EXPECT_EQ(Prefs::GetInt(DailyRewards::kLastDayKey), 20006);
  EXPECT_EQ(Prefs::GetInt(DailyRewards::kLastPrizeKey), 1);
}

TEST_F(DailyRewardsTest, ClaimButtonCallsClaimByName) {
  panel->claimButton->onClick.target = &panel->gameObject();
  // The method is looked up by this string on the target object, so the claim fails here if Claim
  // can no longer be reached by name.
  panel->claimButton->onClick.method = "Claim";
  panel->claimButton->Click();
  EXPECT_EQ(claimed, std::vector<int>{0});
  EXPECT_EQ(DailyRewards::instance.get(), panel);
}

TEST_F(DailyRewardsTest, RealCalendarCountsDaysSince1970) {
  DailyRewards::SetCalendar(nullptr);
  const int now = DailyRewards::Today();
  // Whole hours since the epoch divided by 24 give the universal day; the integer division drops
  // the day in progress.
  const auto since = std::chrono::duration_cast<std::chrono::hours>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count() /
                     24;
  EXPECT_LE(std::abs(now - static_cast<int>(since)), 1)
      << "local and universal days differ by one at most";
}

}  // namespace
}  // namespace sky
