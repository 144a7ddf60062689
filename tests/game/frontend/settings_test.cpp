#include <algorithm>
#include <string>

#include "frontend_fixture.h"
#include "engine/device/url_opener.h"
#include "game/frontend/link_notice.h"
#include "game/frontend/register_frontend_types.h"
#include "game/frontend/soundsystem.h"
#include "game/frontend/store_link.h"
#include "platform/reflect.h"

namespace sky::test {
namespace {

class SettingsPanelTest : public FrontendWorld {
 protected:
  // Starts with everything on, which State() gives as 11010: the sound plays and each pair shows
  // its on button.
  void SetUp() override {
    FrontendWorld::SetUp();
    panel = Object("Settings")->AddComponent<soundsystem>();
    panel->bgsound = Object("Music Audio");
    panel->soundon = Object("SoundOn");
    panel->soundoff = Object("SoundOff", false);
    panel->musicon = Object("MusicOn");
    panel->musicoff = Object("MusicOff", false);
  }
  // Background sound, sound on, sound off, music on, music off, as 0 and 1.
  std::string State() const {
    std::string s;
    for (const auto* o :
         {&panel->bgsound, &panel->soundon, &panel->soundoff, &panel->musicon, &panel->musicoff})
      s += (*o)->activeSelf() ? '1' : '0';
    return s;
  }
  soundsystem* panel = nullptr;
};

TEST_F(SettingsPanelTest, BothSwitchesActOnTheBackgroundSound) {
  // The call named after the on button turns the sound off: the background sound and SoundOn go,
  // SoundOff appears, and the music pair is untouched, hence 00110.
  panel->soundsystemonn();
  EXPECT_EQ(State(), "00110");
  panel->soundsystemoff();
  EXPECT_EQ(State(), "11010");
  panel->musicsystemonn();
  EXPECT_EQ(State(), "01001");
  panel->musicsystemoff();
  EXPECT_EQ(State(), "11010");
  // Either one turned off silences it; either one turned on plays it again.
  panel->soundsystemonn();
  // Both switches share one background sound and the last call wins. The sound plays again
  // although the sound switch still shows off, hence 10110.
  panel->musicsystemoff();
  EXPECT_EQ(State(), "10110");
}

TEST_F(SettingsPanelTest, StoreLinksGoToTheConfiguredPages) {
  panel->moreaps();  // nothing configured: nothing opens
  panel->Rateus();
  EXPECT_TRUE(opened.empty());
  // The space in the developer name has to be escaped in the address, where it becomes %20.
  panel->appId = "com.skyfang.gunship";
  panel->developerId = "Skyfang Games";
  panel->moreaps();
  panel->Rateus();
  EXPECT_EQ(opened, (std::vector<std::string>{
                        "https://play.google.com/store/apps/developer?id=Skyfang%20Games",
                        "https://play.google.com/store/apps/details?id=com.skyfang.gunship"}));
  EXPECT_NE(std::find(logLines.begin(), logLines.end(), "More button Pressed"), logLines.end());
  EXPECT_NE(std::find(logLines.begin(), logLines.end(), "Rate button Pressed"), logLines.end());
}

// A link that cannot be opened says so on the menu for a while; one that opens says nothing.
TEST_F(SettingsPanelTest, ALinkThatCannotBeOpenedSaysSoOnScreen) {
  auto* notice = Object("LinkNotice")->AddComponent<LinkNotice>();
  notice->label = Object("Text")->AddComponent<Text>();
  // Kept short so that 2.1 real seconds are enough to see the notice go.
  notice->seconds = 2;
  Frames(1);
  panel->appId = "com.skyfang.gunship";
  panel->Rateus();
  Frames(1);
  EXPECT_EQ(notice->label->text, "") << "handed on";
  // Returning false stands for a system that could not open the address, which is what brings up
  // the notice.
  UrlOpener::SetSpawner([](const std::vector<std::string>&) { return false; });
  panel->Rateus();
  Frames(1);
  EXPECT_EQ(notice->label->text, notice->failedText);
  RealSeconds(2.1);
  EXPECT_EQ(notice->label->text, "") << "gone after its time";
  // With no developer set there is no address to build, and the player gets the same notice as for
  // a failed opening.
  panel->developerId.clear();
  panel->moreaps();  // no page to open
  Frames(1);
  EXPECT_EQ(notice->label->text, notice->failedText);
}

// Letters, dots, underscores, hyphens and tildes pass unchanged; characters with a meaning in an
// address are escaped, so & becomes %26 and cannot start a second parameter. A slash at the end of
// the store address is not doubled.
TEST(StoreLinkAddress, EscapesTheIdentifierAndJoinsTheStoreCleanly) {
  EXPECT_EQ(StoreLink::AppPage("https://store.example.com/", "a.b_c-d~e"),
            "https://store.example.com/store/apps/details?id=a.b_c-d~e");
  EXPECT_EQ(StoreLink::DeveloperPage("https://store.example.com", "x&y=z; rm -rf /"),
            "https://store.example.com/store/apps/developer?id=x%26y%3Dz%3B%20rm%20-rf%20%2F");
}

TEST_F(SettingsPanelTest, StoreOtherThanHttpsIsRefused) {
  panel->storeAddress = "http://play.google.com";
  // The identifier is valid, so only the scheme of the store address can be the reason that
  // nothing opens.
  panel->appId = "com.skyfang.gunship";
  panel->Rateus();
  panel->storeAddress = "javascript:alert(1)//";
  panel->Rateus();
  EXPECT_TRUE(opened.empty());
}

// Buttons of the scenes reach the behaviours by the names of their methods.
TEST_F(FrontendWorld, ButtonsCallTheMenuByName) {
  // Must come before the lookups below, which go by the registered type names.
  RegisterFrontendTypes();
  for (const char* type :
       {"MainMenuManager", "LevelUnlock", "level_lock_unlock", "LevelButtonClicker",
        "LoadingAdsssss", "LoadScene", "LoadMainMenu", "soundsystem"})
    EXPECT_NE(TypeRegistry::Find(type), nullptr) << type;

  SceneObject* menuObject = Object("MainMenuManager");
  auto* menu = menuObject->AddComponent<MainMenuManager>();
  menu->LevelSelection = Object("LevelSelection");
  menu->Loading = Object("Loading", false);
  auto* mission = Object("5")->AddComponent<Button>();
  // The type name may be left empty: the method is then found on the target object by its own
  // name. The next button names the type as well.
  mission->onClick = {menuObject, "", "LevelFunc", Value(int64_t{5})};
  auto* openList = Object("Missions")->AddComponent<Button>();
  openList->onClick = {menuObject, "MainMenuManager", "MainCanFunc", Value(std::string("Back"))};
  Frames(1);
  openList->Click();
  EXPECT_FALSE(menu->LevelSelection->activeSelf());
  mission->Click();
  EXPECT_EQ(MainMenuManager::Level_No, 5);
  EXPECT_TRUE(menu->Loading->activeSelf());
  // The click only schedules the load; the test ends while that call is still pending.
  EXPECT_TRUE(menu->IsInvoking("LateInvoke"));
}

}  // namespace
}  // namespace sky::test
