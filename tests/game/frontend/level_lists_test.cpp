/*
 * Checks which level buttons and lock pictures open up for the progress kept in Prefs, and what
 * pressing a classic level button sets off. Tests that need stored values write them before the
 * components get their first frame, since that frame applies them. Table tests call NewScene for
 * each row, which clears objects and pending loads but not the store, so a row must overwrite or
 * drop what earlier rows stored. A requested scene shows up in the fixture's loaded value once a
 * later frame carries the load out.
 */
#include <filesystem>
#include <memory>
#include <string>

#include "engine/audio/audio_system.h"
#include "frontend_fixture.h"
#include "game/frontend/level_button_clicker.h"
#include "game/frontend/level_lock_unlock.h"
#include "game/frontend/level_unlock.h"
#include "platform/audio.h"
#include "platform/reflect.h"

namespace sky::test {
namespace {

using LevelListTest = FrontendWorld;

// A button is pressable when its number is at most the stored progress: progress 5 opens 0 to 5,
// six buttons. Progress 21 shows that the boss fights continue the same numbering, with 20 and 21
// open and 22 to 24 shut.
TEST_F(LevelListTest, ButtonsOpenUpToTheStoredProgress) {
  struct Case {
    int unlocked;
    std::string open;  // buttons 0 to 24 (missions 0 to 19, boss fights 20 to 24), 1 = pressable
  };
  for (const Case& c : {Case{0, "1000000000000000000000000"}, Case{5, "1111110000000000000000000"},
                        Case{21, "1111111111111111111111000"}}) {
    SCOPED_TRACE(c.unlocked);
    NewScene();
    Prefs::SetInt("LevelsUnlocked", c.unlocked);
    std::vector<Button*> buttons;
    for (int n = 0; n < 25; ++n) {
      // The object's name is the only place the number is given; LevelUnlock takes nam and
      // levelnum from it.
      SceneObject* o = Object(std::to_string(n));
      buttons.push_back(o->AddComponent<Button>());
      o->AddComponent<LevelUnlock>();
    }
    Frames(1);
    std::string open;
    for (Button* b : buttons) open += b->interactable ? '1' : '0';
    EXPECT_EQ(open, c.open);
    EXPECT_EQ(buttons[7]->GetComponent<LevelUnlock>()->nam, "7");
    EXPECT_EQ(buttons[7]->GetComponent<LevelUnlock>()->levelnum, 7);
  }
}

// The whole name has to read as an int. Extra text, an empty name, a doubled sign or a value
// beyond 32 bits leaves the button as it was. Surrounding blanks and one sign are accepted, so "
// -1 " gives -1 and "+0" gives 0, both within progress 0.
TEST_F(LevelListTest, ButtonsNotNamedByANumberKeepTheirState) {
  Prefs::SetInt("LevelsUnlocked", 0);
  struct Case {
    const char* name;
    bool interactable;  // after the first frame, starting from false
  };
  std::vector<std::pair<Case, Button*>> cases;
  for (const Case& c :
       {Case{"Level 3", false}, Case{"3 (1)", false}, Case{"", false}, Case{"+-1", false},
        Case{"99999999999", false}, Case{" -1 ", true}, Case{"+0", true}}) {
    SceneObject* o = Object(c.name);
    Button* b = o->AddComponent<Button>();
    // Starting from false, a true afterwards can only come from LevelUnlock.
    b->interactable = false;
    o->AddComponent<LevelUnlock>();
    cases.emplace_back(c, b);
  }
  Frames(1);
  for (const auto& [c, b] : cases) EXPECT_EQ(b->interactable, c.interactable) << c.name;
  EXPECT_EQ(cases[0].second->GetComponent<LevelUnlock>()->levelnum, 0);
}

class LockImagesTest : public FrontendWorld {
 protected:
  level_lock_unlock* Build() {
    auto* locks = Object("Levels")->AddComponent<level_lock_unlock>();
    // The pictures are ten separate fields, so pointers to them let the loop below fill them by
    // index.
    Ref<SceneObject>* slots[] = {&locks->img1, &locks->img2, &locks->img3, &locks->img4,
                                 &locks->img5, &locks->img6, &locks->img7, &locks->img8,
                                 &locks->img9, &locks->img10};
    for (int i = 0; i < 10; ++i) {
      // On and off alternate so that untouched pictures can be told from a run that was switched
      // as a block.
      images.push_back(Object("lock" + std::to_string(i + 1), i % 2 == 0));
      *slots[i] = images.back();
    }
    return locks;
  }
  std::string Shown() const {
    std::string s;
    for (SceneObject* o : images) s += o->activeSelf() ? '1' : '0';
    return s;
  }
  std::vector<SceneObject*> images;
};

// The highest marker counts, gaps included, and the level to play is one above it: {2, 6} gives 7.
// There img2 to img7 go off and img8 to img10 come on, while img1 keeps its starting state. Only
// the level 2 row turns img1 off, and with nothing passed no picture changes.
TEST_F(LockImagesTest, HighestPassedLevelDecides) {
  struct Case {
    std::vector<int> passed;
    int level;
    std::string shown;  // img1 to img10; the scene starts them as 1010101010
  };
  for (const Case& c :
       {Case{{}, 1, "1010101010"}, Case{{3}, 4, "1000111111"}, Case{{1}, 2, "0011111111"},
        Case{{2, 6}, 7, "1000000111"}, Case{{9}, 10, "1000000000"}}) {
    SCOPED_TRACE(c.level);
    NewScene();
    // Drops the markers of the row before; a leftover level3Status would turn the expected level 2
    // of the {1} row into 4.
    Prefs::Use(nullptr);
    for (int n : c.passed) Prefs::SetString("level" + std::to_string(n) + "Status", "unlock");
    // Build appends, and the old pointers belong to objects that NewScene has removed.
    images.clear();
    Build();
    Frames(1);
    EXPECT_EQ(Prefs::GetInt("level"), c.level);
    EXPECT_EQ(Shown(), c.shown);
  }
}

// Neither different case nor a longer word counts as "unlock", so the result is that of a fresh
// store.
TEST_F(LockImagesTest, MarkersCompareExactly) {
  Prefs::SetString("level4Status", "Unlock");
  Prefs::SetString("level5Status", "unlocked");
  Build();
  Frames(1);
  EXPECT_EQ(Prefs::GetInt("level"), 1);
  EXPECT_EQ(Shown(), "1010101010");
}

class ClassicButtonTest : public FrontendWorld {
 protected:
  LevelButtonClicker* Build(int campaign, std::string scene = "") {
    SceneObject* o = Object("LevelButton");
    image = o->AddComponent<Image>();
    source = o->AddComponent<AudioSource>();
    auto* b = o->AddComponent<LevelButtonClicker>();
    b->loadcampaign = campaign;
    b->levelname = std::move(scene);
    b->loadlevel = 4;
    b->bgnormalTex = Assets::RegisterTexture("button_normal", 8, 8);
    b->bghoverTex = Assets::RegisterTexture("button_hover", 8, 8);
    // An unknown clip becomes an empty one, so tests that don't care about sound still run.
    b->btnClick = Assets::FindClip("click").value_or(AudioClip{});
    return b;
  }
  Image* image = nullptr;
  AudioSource* source = nullptr;
};

// Campaigns 1 and 2 override the scene name set on the button; campaign 3 uses that name.
TEST_F(ClassicButtonTest, CampaignPicksTheSceneToLoad) {
  struct Case {
    int campaign;
    const char* set;
    const char* loads;
  };
  for (const Case& c :
       {Case{1, "Sea", "Level1"}, Case{2, "Sea", "Level2"}, Case{3, "Sea", "Sea"}}) {
    SCOPED_TRACE(c.campaign);
    NewScene();
    LevelButtonClicker* b = Build(c.campaign, c.set);
    Frames(1);
    b->LoadLevel();
    Frames(1);
    EXPECT_EQ(loaded, c.loads);
  }
}

// No frame runs after LoadLevel, so this sees the state while the load is still waiting.
TEST_F(ClassicButtonTest, LoadStoresTheLevelAndShowsTheBusyIndicator) {
  LevelButtonClicker* b = Build(1);
  Frames(1);
  b->LoadLevel();
  EXPECT_EQ(Prefs::GetInt("currentLevel"), 4);
  EXPECT_TRUE(Device::busyIndicatorShown());
  EXPECT_TRUE(runtime.loadPending());
}

TEST_F(ClassicButtonTest, ClicksOnlyWhenSoundEffectsAreWanted) {
  AudioSystem::Options silent;
  silent.device.backends = {};
  silent.contentDir = std::filesystem::path(SKY_SOURCE_DIR) / "content";
  AudioSystem* audio = runtime.AddSystem(std::make_unique<AudioSystem>(silent));
  for (int soundfx : {-1, 0, 1, 2}) {  // -1: never set
    SCOPED_TRACE(soundfx);
    NewScene();
    // Stored values outlive NewScene, so the never-set row has to come first in the list.
    if (soundfx >= 0) Prefs::SetInt("soundfx", soundfx);
    LevelButtonClicker* b = Build(1);
    ASSERT_TRUE(b->btnClick) << "the game's click sound";
    Frames(1);
    // Compared as a difference, because a voice from an earlier row may still be busy.
    const int voices = audio->device().stats().busyVoices;
    b->LoadLevel();
    EXPECT_EQ(audio->device().stats().busyVoices - voices, soundfx == 1 ? 1 : 0);
    EXPECT_TRUE(runtime.loadPending()) << "the level loads either way";
  }
}

// "Level9" is not in the scene list, so no load is queued and the indicator is off again, yet the
// chosen level stays stored.
TEST_F(ClassicButtonTest, MissingSceneLeavesNoSpinnerBehind) {
  LevelButtonClicker* b = Build(0, "Level9");
  Frames(1);
  b->LoadLevel();
  EXPECT_FALSE(runtime.loadPending());
  EXPECT_FALSE(Device::busyIndicatorShown());
  EXPECT_EQ(Prefs::GetInt("currentLevel"), 4);
}

TEST_F(ClassicButtonTest, PointerSwapsThePicture) {
  LevelButtonClicker* b = Build(1);
  Frames(1);
  b->OnMouseEnter();
  EXPECT_EQ(image->sprite, b->bghoverTex);
  b->OnMouseExit();
  EXPECT_EQ(image->sprite, b->bgnormalTex);
}

}  // namespace
}  // namespace sky::test
