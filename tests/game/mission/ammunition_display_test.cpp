/*
 * Checks that both weapon displays write the shared ammunition pools into their labels. The pools
 * are static counters in GlobalGameState, and the displays read them on their first frame, on a
 * count for one weapon, or on a message to redraw all. Each test sets the pools, triggers one of
 * these and compares the three labels as one string.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/mission/leave_bullets.h"
#include "game/mission/leaves_bullets2.h"
#include "game/state/class_state.h"
#include "game/state/global_game_state.h"
#include "platform/reflect.h"
#include "support/headless_world.h"

namespace sky {
namespace {

// A "WeaponBar" carrying both displays, each with its three labels.
class AmmunitionDisplayTest : public test::HeadlessWorld {
 protected:
  // The reset restores full pools of 1500, 500 and 100, which tests rely on where they set no
  // count themselves. Both displays share one object, as the message test looks it up by name.
  void SetUp() override {
    ClassState::Reset();
    SceneObject* bar = CreateObject("WeaponBar");
    display = bar->AddComponent<LeaveBullets>();
    display->bulletText = Label("bullets");
    display->missileText = Label("missiles");
    display->guideMissileText = Label("guided");
    second = bar->AddComponent<LeavesBullets2>();
    second->bulletText = Label("bullets2");
    second->MediummissileText = Label("missiles2");
    second->MediumguideMissileText = Label("guided2");
  }
  // The dash marks a label nobody has written to, so an untouched label can be told from one
  // showing a count.
  Text* Label(std::string name) {
    Text* t = CreateObject(std::move(name))->AddComponent<Text>();
    t->text = "-";
    return t;
  }
  std::string Shown(const LeaveBullets& d) const {
    return d.bulletText->text + "/" + d.missileText->text + "/" + d.guideMissileText->text;
  }
  std::string Shown(const LeavesBullets2& d) const {
    return d.bulletText->text + "/" + d.MediummissileText->text + "/" +
           d.MediumguideMissileText->text;
  }

  LeaveBullets* display = nullptr;
  LeavesBullets2* second = nullptr;
};

// Only the bullets are changed, so the other two numbers show the full pools.
TEST_F(AmmunitionDisplayTest, FirstFrameShowsThePools) {
  GlobalGameState::c_bulletCount = 1498;
  runtime.RunFrame(1.0f / 60);
  EXPECT_EQ(Shown(*display), "1498/500/100");
  EXPECT_EQ(Shown(*second), "1498/500/100");
}

// The first argument picks the label and the number comes from that weapon's pool; the 999 passed
// along must not appear.
TEST_F(AmmunitionDisplayTest, OneLabelFromItsPoolWhateverTheCount) {
  struct Case {
    int current;
    std::string expected;
  };
  // Numbers 1 to 3 are bullets, missiles and guided missiles. The values on either side, 0 and 4,
  // write nothing.
  const Case cases[] = {{1, "7/-/-"}, {2, "-/8/-"}, {3, "-/-/9"}, {0, "-/-/-"}, {4, "-/-/-"}};
  GlobalGameState::c_bulletCount = 7;
  GlobalGameState::c_missileCount = 8;
  GlobalGameState::c_guideMissileCount = 9;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.current);
    for (Text* t : {display->bulletText.get(), display->missileText.get(),
                    display->guideMissileText.get(), second->bulletText.get(),
                    second->MediummissileText.get(), second->MediumguideMissileText.get()})
      t->text = "-";
    display->SetBulletCount(c.current, 999);
    second->SetBulletCount(c.current, 999);
    EXPECT_EQ(Shown(*display), c.expected);
    EXPECT_EQ(Shown(*second), c.expected);
  }
}

TEST_F(AmmunitionDisplayTest, RefillRedrawsAllThreeByName) {
  runtime.RunFrame(1.0f / 60);
  GlobalGameState::c_bulletCount = 0;
  GlobalGameState::c_missileCount = 3;
  GlobalGameState::c_guideMissileCount = 0;
  // Puts 0 on the bullets label, so the 1500 at the end can only come from the redraw.
  display->SetBulletCount(1, 0);
  GlobalGameState::RefillPools();
  // Refills reach the display through the method registry, as the panels' buttons do.
  EXPECT_EQ(FindObject("WeaponBar")->SendMessage("SetAllBulletCount"), 1);
  EXPECT_EQ(Shown(*display), "1500/500/100");
}

// A different label is taken from each display, and the labels after the gap must still be
// written.
TEST_F(AmmunitionDisplayTest, MissingLabelsAreSkipped) {
  display->missileText.reset();
  second->bulletText.reset();
  runtime.RunFrame(1.0f / 60);
  EXPECT_EQ(display->bulletText->text, "1500");
  EXPECT_EQ(second->MediumguideMissileText->text, "100");
}

}  // namespace
}  // namespace sky
