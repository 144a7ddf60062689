#include "game/damage/radar_system.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <variant>

#include "engine/ui/screen_size.h"
#include "game/damage/fight_area.h"
#include "engine/ui/ui_system.h"
#include "platform/reflect.h"
#include "platform/runtime.h"
#include "support/headless_world.h"

namespace sky {
namespace {

class RadarSystemTest : public test::HeadlessWorld {
 protected:
  void TearDown() override {
    ScreenSize::Set(ScreenSize::kHeadlessWidth, ScreenSize::kHeadlessHeight);
  }
  // A radar on the gunship, blips 16 pixels square; its first frame runs on a screen of w x h.
  RadarSystem* Radar(int w, int h, AlignmentRadar alignment = AlignmentRadar::LeftTop,
                     Vec2 offset = {}, float scale = 1) {
    ScreenSize::Set(w, h);
    gunship = CreateObject("Player");
    radar = gunship->AddComponent<RadarSystem>();
    radar->Navtexture = {blip};
    radar->EnemyTag = {"Enemy", "AirEnemy"};
    radar->PositionAlignment = alignment;
    radar->PositionOffset = offset;
    radar->Scale = scale;
    Frames();
    return radar;
  }
  SceneObject* Enemy(Vec3 at, const char* tag = "Enemy") {
    SceneObject* e = CreateObject("enemy");
    e->SetTag(tag);
    e->transform().SetPosition(gunship->transform().position() + at);
    return e;
  }
  // The centre and size of an enemy's blip, in GUI pixels.
  std::optional<Rect> Blip(Vec3 at) { return radar->BlipRect(*Enemy(at)); }

  Texture blip = Assets::RegisterTexture("radar_blip", 16, 16);
  SceneObject* gunship = nullptr;
  RadarSystem* radar = nullptr;
};

TEST_F(RadarSystemTest, SquareAdaptsToTheScreenOnTheFirstFrame) {
  struct Case {
    int w, h;
    AlignmentRadar alignment;
    Vec2 offset;
    float size;
    Vec2 corner;
  };
  const Case cases[] = {
      {800, 480, AlignmentRadar::LeftTop, {}, 400, {0, 0}},
      {720, 480, AlignmentRadar::LeftTop, {}, 0, {0, 0}},         // too narrow: no radar at all
      {1280, 720, AlignmentRadar::RightTop, {}, 400, {1408, 0}},  // past the right edge
      {1600, 960, AlignmentRadar::LeftBot, {10, 20}, 800, {40, 400}},
      {800, 480, AlignmentRadar::RightBot, {}, 400, {400, 80}},
      {800, 480, AlignmentRadar::MiddleTop, {}, 400, {200, 400}},     // one size below the top
      {801, 480, AlignmentRadar::MiddleBot, {}, 400, {200.25f, 80}},  // odd width: half drops
      {1280, 720, AlignmentRadar::None, {100, 48}, 400, {256, 108}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " " << static_cast<int>(c.alignment));
    RadarSystem* r = Radar(c.w, c.h, c.alignment, c.offset);
    EXPECT_FLOAT_EQ(r->Size, c.size);
    EXPECT_FLOAT_EQ(r->inposition.x, c.corner.x);
    EXPECT_FLOAT_EQ(r->inposition.y, c.corner.y);
    EXPECT_EQ(r->Player.get(), gunship) << "no player set: the radar's own object";
    EXPECT_FLOAT_EQ(r->ringGUIWidth, 16);
  }
}

TEST_F(RadarSystemTest, UnknownAnchorKeepsTheAuthoredCornerAndScaleFallsBackToOne) {
  ScreenSize::Set(800, 480);
  gunship = CreateObject("Player");
  radar = gunship->AddComponent<RadarSystem>();
  radar->Navtexture = {blip};
  radar->PositionAlignment = static_cast<AlignmentRadar>(9);
  radar->inposition = {12, 34};
  radar->Scale = 0;
  runtime.RunFrame(1.0f / 60);
  EXPECT_EQ(radar->inposition, Vec2(12, 34));
  EXPECT_EQ(radar->Scale, 1);
}

TEST_F(RadarSystemTest, BlipsOnTheReferenceScreen) {
  struct Case {
    float scale;
    Vec3 at;
    std::optional<Rect> blip;
  };
  const Case cases[] = {
      {1, {50, 0, 0}, Rect(242, 192, 16, 16)},  // east: right of the centre
      {1, {0, 0, 50}, Rect(192, 142, 16, 16)},  // north: above it
      {1, {0, 40, 0}, Rect(192, 192, 16, 16)},  // height is not drawn
      {1, {150, 0, 0}, std::nullopt},           // out of range
      {1, {0, 90, 50}, std::nullopt},           // range counts height
      {2, {100, 0, 0}, Rect(246, 196, 8, 8)},   // range 200, half-size blips
      {2, {190, 0, 0}, Rect(291, 196, 8, 8)},
      {0.5f, {20, 0, 0}, Rect(236, 196, 8, 8)},  // range 50, half-size blips too
      {0.5f, {60, 0, 0}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.scale << " (" << c.at.x << ", " << c.at.y << ", " << c.at.z << ")");
    Radar(800, 480, AlignmentRadar::LeftTop, {}, c.scale);
    gunship->transform().SetPosition({1000, 70, -300});
    const auto r = Blip(c.at);
    ASSERT_EQ(r.has_value(), c.blip.has_value());
    if (r) {
      EXPECT_EQ(*r, *c.blip);
    }
  }
}

TEST_F(RadarSystemTest, BlipMustLieWhollyInsideTheCircle) {
  Radar(800, 480);
  radar->Distance = 1000;
  EXPECT_TRUE(Blip({191, 0, 0}).has_value());
  EXPECT_FALSE(Blip({193, 0, 0}).has_value()) << "its centre is inside, its edge is not";
  EXPECT_FALSE(Blip({140, 0, 140}).has_value());
}

// The mission screen's radar sits in a UI rectangle in the top-left corner: its square stays
// inside that rectangle however the window is resized, and its range fills the square.
TEST_F(RadarSystemTest, SquareFollowsItsSlotOnEveryResize) {
  ScreenSize::Set(1280, 720);
  SceneObject* canvas = CreateObject("UI Root");
  canvas->AddComponent<Canvas>();
  gunship = CreateObject("Player");
  SceneObject* slot = CreateObject("Radar");
  slot->transform().SetParent(canvas, false);
  auto* rt = slot->AddComponent<RectTransform>();
  rt->anchorMin = rt->anchorMax = rt->pivot = {0, 1};
  rt->anchoredPosition = {5, -5};
  rt->sizeDelta = {122, 122};
  radar = slot->AddComponent<RadarSystem>();
  radar->Navtexture = {blip};
  radar->Player = gunship;
  radar->Size = 180;
  radar->Scale = 4;
  radar->PositionAlignment = AlignmentRadar::LeftTop;
  radar->PositionOffset = {5, 5.333f};
  Frames();
  struct Case {
    int w, h;
  };
  // Back and forth: a size seen before gives the same square again.
  for (const Case c : {Case{800, 480}, Case{1920, 1080}, Case{1280, 720}, Case{800, 480},
                       Case{1024, 768}, Case{3840, 2160}}) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
    ScreenSize::Set(c.w, c.h);
    radar->OnGUI();
    const Rect r = rt->screenRect();  // y up
    const Rect box(r.x, c.h - r.yMax(), r.width, r.height);
    EXPECT_NEAR(radar->Size, std::min(r.width, r.height), 1e-3);
    EXPECT_GE(radar->inposition.x, box.x - 1e-3);
    EXPECT_GE(radar->inposition.y, box.y - 1e-3);
    EXPECT_LE(radar->inposition.x + radar->Size, box.xMax() + 1e-3);
    EXPECT_LE(radar->inposition.y + radar->Size, box.yMax() + 1e-3);
    // 180 authored pixels of 4 units each: an enemy 300 units east is 300/720 of the square
    // right of its middle on every screen.
    const auto b = Blip({300, 0, 0});
    ASSERT_TRUE(b.has_value());
    EXPECT_NEAR(b->center().x - (radar->inposition.x + radar->Size / 2),
                radar->Size * 300 / 720.0f, 1e-2);
  }
}

class RadarDrawingTest : public RadarSystemTest {
 protected:
  void SetUp() override { ui = runtime.AddSystem(std::make_unique<UiSystem>()); }
  std::vector<UiQuad> Drawn() {
    runtime.RunFrame(1.0f / 60);
    std::vector<UiQuad> quads;
    for (const UiItem& item : ui->drawList().items())
      if (auto* q = std::get_if<UiQuad>(&item)) quads.push_back(*q);
    return quads;
  }
  // Where a quad's centre is, in GUI pixels (y down) on the 480-pixel-high screen.
  static Vec2 Centre(const UiQuad& q) {
    const Vec2 c = q.rect.center();
    return {c.x, 480 - c.y};
  }
  UiSystem* ui = nullptr;
};

TEST_F(RadarDrawingTest, BlipsThenBackgroundThenCompassAllTinted) {
  Radar(800, 480);
  radar->NavBG = Assets::RegisterTexture("radar_bg", 400, 400);
  radar->NavCompass = Assets::RegisterTexture("radar_compass", 32, 48);
  radar->ColorMult = {0.2f, 1, 0.4f, 1};
  Enemy({0, 0, 50}, "AirEnemy");
  Enemy({50, 0, 0}, "Enemy");
  Enemy({300, 0, 0}, "Enemy");  // out of range
  Enemy({0, 0, -50}, "Untagged");
  const auto quads = Drawn();
  ASSERT_EQ(quads.size(), 4u);
  EXPECT_EQ(quads[0].texture, blip);
  EXPECT_EQ(Centre(quads[0]), Vec2(250, 200)) << "\"Enemy\" is drawn before \"AirEnemy\"";
  EXPECT_EQ(Centre(quads[1]), Vec2(200, 150));
  EXPECT_EQ(quads[2].texture, radar->NavBG);
  EXPECT_EQ(quads[2].rect, Rect(0, 80, 400, 400));
  EXPECT_EQ(quads[3].texture, radar->NavCompass);
  EXPECT_EQ(Centre(quads[3]), Vec2(200, 200));
  EXPECT_EQ(quads[3].rect.size(), Vec2(32, 48));
  for (const UiQuad& q : quads) EXPECT_EQ(q.color, Color(0.2f, 1, 0.4f, 0.5f));
}

TEST_F(RadarDrawingTest, HeadingTurnsEitherTheMapOrTheCompass) {
  for (bool mapRotation : {false, true}) {
    SCOPED_TRACE(mapRotation);
    Radar(800, 480);
    radar->MapRotation = mapRotation;
    radar->NavCompass = Assets::RegisterTexture("radar_compass", 32, 48);
    gunship->transform().SetEulerAngles({0, 90, 0});  // heading east
    Enemy({50, 0, 0});
    const auto quads = Drawn();
    ASSERT_EQ(quads.size(), 2u);
    const Vec2 blipAt = Centre(quads[0]);
    // Turning the map puts what lies ahead at the top of the radar.
    EXPECT_NEAR(blipAt.x, mapRotation ? 200 : 250, 1e-3);
    EXPECT_NEAR(blipAt.y, mapRotation ? 150 : 200, 1e-3);
    EXPECT_NEAR(quads[0].rotation, mapRotation ? 90 : 0, 1e-3);
    EXPECT_NEAR(quads[1].rotation, mapRotation ? 0 : -90, 1e-3) << "the compass turns alone";
    const auto roots = runtime.world().roots();
    for (SceneObject* o : std::vector<SceneObject*>(roots.begin(), roots.end())) Destroy(o);
    runtime.world().FlushDestroyed();
  }
}

TEST_F(RadarDrawingTest, HiddenRadarDrawsNothing) {
  Radar(800, 480);
  radar->NavBG = Assets::RegisterTexture("radar_bg", 400, 400);
  Enemy({50, 0, 0});
  radar->Show = false;
  EXPECT_TRUE(Drawn().empty());
  radar->Show = true;
  EXPECT_EQ(Drawn().size(), 2u);
}

TEST_F(RadarDrawingTest, TheFightsAreaIsADottedRingWhereItLiesInsideTheRadar) {
  // On the 800 x 480 screen the radar's 400 pixels show a metre a pixel round the gunship.
  Radar(800, 480);
  SceneObject* content = CreateObject("Mission");
  content->SetActive(false);
  SceneObject* place = CreateObject("Fight area");
  place->transform().SetParent(content, false);
  place->transform().SetPosition(gunship->transform().position() + Vec3(150, 0, 0));
  place->AddComponent<FightArea>()->radius = 100;
  EXPECT_TRUE(Drawn().empty()) << "an area whose fight is switched off is not shown";

  content->SetActive(true);
  const auto quads = Drawn();
  ASSERT_FALSE(quads.empty());
  int inside = 0;
  for (const UiQuad& q : quads) {
    const Vec2 at = Centre(q);
    // Each dot lies on the ring, 100 m round a point 150 m east.
    EXPECT_NEAR(Distance(at, Vec2(200 + 150, 200)), 100, 1.5f);
    EXPECT_LT(Distance(at, Vec2(200, 200)), 200) << "within the radar's circle";
    EXPECT_LT(q.color.a, 0.5f) << "dimmer than a blip";
    ++inside;
  }
  EXPECT_LT(inside, 72) << "the ring's dots beyond the radar's edge are left out";
}

}  // namespace
}  // namespace sky
