// Where banners may show: each screen's banner slot, as the game ships it, lies inside the window
// and clear of what the player must see on that screen (its titles, balances, buttons and the
// mission's HUD), at the smallest, the usual and a large window size. The same for the part of
// the mission screen the arrows pointing at enemies off the screen keep to.
#include <functional>
#include <string>
#include <vector>

#include "engine/gfx/named_textures.h"
#include "engine/ui/screen_size.h"
#include "frontend_fixture.h"
#include "game/presentation/frames_per_second.h"
#include "platform/assets.h"
#include "platform/ui.h"

namespace sky::test {
namespace {

struct WindowSize {
  int w, h;
};
constexpr WindowSize kSizes[] = {{800, 480}, {1280, 720}, {1920, 1080}};

class BannerSlotLayoutTest : public FrontendWorld {
 protected:
  void SetUp() override {
    FrontendWorld::SetUp();
    UseShippedMenu();
  }
  void TearDown() override {
    ScreenSize::Set(ScreenSize::kHeadlessWidth, ScreenSize::kHeadlessHeight);
    FrontendWorld::TearDown();
  }
  // The mission scene as shipped (or another scene file of a fight), loaded in place of the menu.
  void OpenMission(const char* file = "missions.json") {
    ContentLoader& content = shipped->content();
    const auto layers = content.ReadLayers();
    ASSERT_FALSE(layers) << *layers;
    // The game's own pictures, known by name and size as a headless run knows them.
    for (const gfx::NamedTextureSize& t : gfx::NamedTextureSizes())
      Assets::RegisterTexture(std::string(t.name), t.width, t.height);
    runtime.SetSceneLoader([&content, file](const SceneEntry& e, World& w,
                                      std::vector<SceneObject*>& roots) {
      SceneEntry mission = e;
      mission.file = (ShippedContent() / "scenes" / file).string();
      return content.LoadScene(mission, w, roots);
    });
    const auto error = runtime.LoadSceneNow(1);
    ASSERT_FALSE(error) << *error;
    Frames(1);
  }
  SceneObject* At(std::string_view path) {
    SceneObject* o = shipped->At(path);
    EXPECT_NE(o, nullptr) << path;
    return o;
  }
  // Every object under `root` (itself included) a player reads or presses: buttons and texts
  // with something written, on screen.
  static void Readable(SceneObject& root, std::vector<SceneObject*>& out) {
    if (!root.activeInHierarchy()) return;
    const Text* text = root.GetComponent<Text>();
    if (root.GetComponent<Button>() || (text && !text->text.empty())) out.push_back(&root);
    for (int i = 0; i < root.transform().childCount(); ++i)
      Readable(*root.transform().GetChild(i), out);
  }
  // Everything readable under each of `guarded` (paths), or the object itself when nothing is.
  std::vector<SceneObject*> Guarded(const std::vector<std::string>& guarded) {
    std::vector<SceneObject*> seen;
    for (const std::string& path : guarded) {
      SceneObject* o = At(path);  // a missing one fails the test there
      if (!o) continue;
      const size_t before = seen.size();
      Readable(*o, seen);
      if (seen.size() == before && o->activeInHierarchy()) seen.push_back(o);  // a frame
    }
    return seen;
  }
  // `r` overlaps none of `seen`.
  static void ExpectNoneUnder(const Rect& r, const std::vector<SceneObject*>& seen) {
    for (SceneObject* o : seen) {
      const auto* rt = o->GetComponent<RectTransform>();
      if (!rt) continue;
      const Rect g = rt->screenRect();
      const float across = std::min(r.xMax(), g.xMax()) - std::max(r.x, g.x);
      const float up = std::min(r.yMax(), g.yMax()) - std::max(r.y, g.y);
      EXPECT_FALSE(across > 0.5f && up > 0.5f) << "over " << o->name();
    }
  }
  // The slot at `slotPath` is on screen, inside the window, large enough for a banner, and
  // overlaps none of `guarded` (paths, each with everything readable under it).
  void ExpectClear(std::string_view slotPath, const std::vector<std::string>& guarded) {
    SceneObject* slot = At(slotPath);
    ASSERT_NE(slot, nullptr);
    ASSERT_TRUE(slot->activeInHierarchy()) << slotPath;
    const std::vector<SceneObject*> seen = Guarded(guarded);
    for (const WindowSize s : kSizes) {
      SCOPED_TRACE(testing::Message() << slotPath << " at " << s.w << "x" << s.h);
      ScreenSize::Set(s.w, s.h);
      const Rect r = slot->GetComponent<RectTransform>()->screenRect();
      EXPECT_GE(r.x, 0);
      EXPECT_GE(r.y, 0);
      EXPECT_LE(r.xMax(), s.w + 0.5f);
      EXPECT_LE(r.yMax(), s.h + 0.5f);
      EXPECT_GE(r.width, 0.15f * s.w) << "room for a banner";
      EXPECT_GE(r.height, 0.06f * s.h);
      ExpectNoneUnder(r, seen);
    }
  }
  // The frame-rate figure (F3) is on screen and over none of `guarded`. Its place is given in
  // the GUI's pixels from the top; the screen UI's rects count from the bottom.
  void ExpectFigureClear(const std::vector<std::string>& guarded) {
    SceneObject* figure = At("FrameRate");
    ASSERT_NE(figure, nullptr);
    const auto* fps = figure->GetComponent<FramesPerSecond>();
    ASSERT_NE(fps, nullptr);
    const std::vector<SceneObject*> seen = Guarded(guarded);
    for (const WindowSize s : kSizes) {
      SCOPED_TRACE(testing::Message() << "the frame-rate figure at " << s.w << "x" << s.h);
      ScreenSize::Set(s.w, s.h);
      for (const Rect& drawn : {fps->placed(fps->pos_label), fps->placed(fps->pos_shadow)}) {
        const Rect r(drawn.x, static_cast<float>(s.h) - drawn.yMax(), drawn.width, drawn.height);
        EXPECT_GE(r.x, 0);
        EXPECT_GE(r.y, 0);
        EXPECT_LE(r.xMax(), s.w + 0.5f);
        ExpectNoneUnder(r, seen);
      }
    }
  }

  // The part of a fight's screen the arrows for enemies off the screen keep to lies clear of
  // every panel of its HUD.
  void ExpectMarkersClear() {
    std::vector<std::string> hud;
    SceneObject* root = At("UI Root/HUD");
    ASSERT_NE(root, nullptr);
    for (int i = 0; i < root->transform().childCount(); ++i)
      if (root->transform().GetChild(i)->name() != "Marker area")
        hud.push_back("UI Root/HUD/" + root->transform().GetChild(i)->name());
    ExpectClear("UI Root/HUD/Marker area", hud);
  }
};

TEST_F(BannerSlotLayoutTest, MainPageAndLoadingScreen) {
  const auto error = shipped->Open();
  ASSERT_FALSE(error) << *error;
  Frames(1);
  At("UI Root/DailyCoins")->SetActive(true);  // the daily rewards open over the main page
  ExpectClear("UI Root/MainMenu/Banner slot", {"UI Root/MainMenu", "UI Root/DailyCoins"});
  for (const WindowSize s : kSizes) {  // nor does the panel's own frame reach over the banner
    SCOPED_TRACE(testing::Message() << "daily rewards at " << s.w << "x" << s.h);
    ScreenSize::Set(s.w, s.h);
    ExpectNoneUnder(At("UI Root/MainMenu/Banner slot")->GetComponent<RectTransform>()->screenRect(),
                    {At("UI Root/DailyCoins")});
  }
  At("UI Root/DailyCoins")->SetActive(false);
  At("UI Root/MainMenu")->SetActive(false);
  At("UI Root/Loading")->SetActive(true);
  ExpectClear("UI Root/Loading/Banner slot", {"UI Root/Loading"});
}

TEST_F(BannerSlotLayoutTest, PausedAndCompleteMission) {
  OpenMission();
  At("UI Root/InstructionPanal")->SetActive(false);
  std::vector<std::string> hud;
  SceneObject* root = At("UI Root/HUD");
  ASSERT_NE(root, nullptr);
  for (int i = 0; i < root->transform().childCount(); ++i)
    hud.push_back("UI Root/HUD/" + root->transform().GetChild(i)->name());
  for (const char* panel : {"LevelPause", "LevelComplete"}) {
    At(std::string("UI Root/") + panel)->SetActive(true);
    std::vector<std::string> guarded = hud;
    guarded.push_back(std::string("UI Root/") + panel + "/Window");
    ExpectClear(std::string("UI Root/") + panel + "/Banner slot", guarded);
    At(std::string("UI Root/") + panel)->SetActive(false);
  }
}

TEST_F(BannerSlotLayoutTest, TheEnemyMarkersAreaLeavesTheHudClear) {
  OpenMission();
  At("UI Root/InstructionPanal")->SetActive(false);
  At("UI Root/HUD/Boss")->SetActive(true);  // a boss fight's bar, under the top row
  ExpectMarkersClear();
}

TEST_F(BannerSlotLayoutTest, TheFrameRateFigureCoversNothingOnTheMenuAndTheFightScreens) {
  const auto error = shipped->Open();
  ASSERT_FALSE(error) << *error;
  Frames(1);
  ExpectFigureClear({"UI Root/MainMenu"});
  At("UI Root/MainMenu")->SetActive(false);
  At("UI Root/LevelSelection")->SetActive(true);
  ExpectFigureClear({"UI Root/LevelSelection"});
  for (const char* file : {"missions.json", "classic_sea.json"}) {
    SCOPED_TRACE(file);
    OpenMission(file);
    SceneObject* root = At("UI Root/HUD");
    ASSERT_NE(root, nullptr);
    if (SceneObject* boss = root->transform().Find("Boss")) boss->SetActive(true);
    std::vector<std::string> hud;
    for (int i = 0; i < root->transform().childCount(); ++i)
      hud.push_back("UI Root/HUD/" + root->transform().GetChild(i)->name());
    ExpectFigureClear(hud);
  }
}

TEST_F(BannerSlotLayoutTest, TheEnemyMarkersAreaLeavesTheClassicHudClear) {
  OpenMission("classic_sea.json");
  At("UI Root/Briefing")->SetActive(false);
  ExpectMarkersClear();
}

}  // namespace
}  // namespace sky::test
