/*
 * Tests what immediate-mode GUI calls and the overlays leave in the draw list. A test puts its GUI
 * calls into host->draw, runs Frames() so that the GUI pass calls them, and then reads the items
 * back in drawing order. GUI rectangles count y downwards while the draw list counts it upwards,
 * so an expected y is the screen height minus the rectangle's lower edge. Overlays such as the
 * help panel follow the GUI items, from the index overlayBegin() on.
 */
#include <functional>

#include "engine/device/device_state.h"
#include "platform/device.h"
#include "platform/reflect.h"
#include "ui_fixture.h"

namespace sky::test {
namespace {

class GuiTest : public UiTest {
 protected:
  // Base class members are initialised first, so the runtime and its UI system exist by the time
  // this object is created.
  GuiHost* host = CreateObject("host")->AddComponent<GuiHost>();
};

// Turns p about c by `degrees` clockwise on a y-up screen.
Vec2 Clockwise(Vec2 p, Vec2 c, float degrees) {
  // On a y-up screen a positive angle turns counter-clockwise, hence the minus. Turning (1, 0)
  // about the origin by 90 gives (0, -1), which is clockwise.
  const float r = -degrees * Mathf::Deg2Rad;
  const Vec2 d = p - c;
  return c + Vec2(d.x * std::cos(r) - d.y * std::sin(r), d.x * std::sin(r) + d.y * std::cos(r));
}

TEST_F(GuiTest, RotateAroundPivotTurnsWhatIsDrawnAboutThePivot) {
  ScreenSize::Set(800, 600);
  const Rect r(100, 50, 40, 20);  // GUI pixels, y down
  const Vec2 pivot(100, 100);
  host->draw = [&] {
    GUI::DrawTexture(r, Texture());
    GUI::RotateAroundPivot(90, pivot);
    GUI::DrawTexture(r, Texture());
    // Turns add up until ResetMatrix(), so the third quad lies at 180 degrees about the same pivot
    // and the fourth is back where the first was.
    GUI::RotateAroundPivot(90, pivot);
    GUI::DrawTexture(r, Texture());
    GUI::ResetMatrix();
    GUI::DrawTexture(r, Texture());
  };
  Frames();
  const auto quads = Items<UiQuad>();
  ASSERT_EQ(quads.size(), 4u);
  // The rectangle spans y 50 to 70 from the top, so its lower edge is 530 from the bottom.
  EXPECT_EQ(quads[0].rect, Rect(100, 600 - 70, 40, 20)) << "y down becomes y up";
  const Vec2 p(pivot.x, 600 - pivot.y);
  const auto straight = quads[0].Corners();
  // The number serves both as the index of the quad and as its count of quarter turns.
  for (int turn : {1, 2}) {
    const auto turned = quads[turn].Corners();
    for (int i = 0; i < 4; ++i) ExpectNear(turned[i], Clockwise(straight[i], p, 90.0f * turn));
  }
  EXPECT_EQ(quads[3].Corners(), straight);
  // Under a quarter turn the quad keeps its size: its renderer turns it about its centre.
  EXPECT_FLOAT_EQ(quads[1].rotation, -90);
  // The rectangle itself has moved: its centre went from (120, 540) to (140, 480) about the pivot
  // (100, 500), which leaves only the turn about its own centre.
  EXPECT_EQ(quads[1].pivot, quads[1].rect.center());
}

TEST_F(GuiTest, LabelsAndTexturesComeAfterTheScreenUiTintedByTheGuiColour) {
  ScreenSize::Set(800, 480);
  MakeElement(MakeCanvas(), {0, 0}, {50, 50})->AddComponent<Image>();
  const Texture marker = Assets::RegisterTexture("gui_test_marker", 32, 32);
  host->draw = [&] {
    GUIStyle style;
    style.fontSize = 24;
    style.textColor = Color::yellow();
    style.alignment = "LowerRight";
    GUI::Label(Rect(10, 20, 200, 30), "12 FPS", style);
    // Set after the label, so only the texture drawn next gets the half alpha.
    GUI::SetColor(Color(1, 1, 1, 0.5f));
    EXPECT_EQ(GUI::color(), Color(1, 1, 1, 0.5f));
    GUI::DrawTexture(Rect(0, 0, 32, 32), marker);
  };
  Frames();
  const auto& items = ui->drawList().items();
  ASSERT_EQ(items.size(), 3u);
  EXPECT_TRUE(std::holds_alternative<UiQuad>(items[0])) << "the canvas first";
  const UiText& label = std::get<UiText>(items[1]);
  EXPECT_EQ(label.text, "12 FPS");
  EXPECT_EQ(label.rect, Rect(10, 480 - 50, 200, 30));
  EXPECT_FLOAT_EQ(label.pixelSize, 24);
  // The style names no font, so this is the one a label gets by default.
  EXPECT_EQ(label.font, "hud");
  EXPECT_EQ(label.color, Color::yellow());
  EXPECT_EQ(label.alignment, TextAnchor::LowerRight);
  const UiQuad& quad = std::get<UiQuad>(items[2]);
  EXPECT_EQ(quad.texture, marker);
  EXPECT_EQ(quad.color.a, 0.5f);

  // Each pass starts untinted and unturned.
  host->draw = [&] { EXPECT_EQ(GUI::color(), Color::white()); };
  Frames();
}

TEST_F(GuiTest, GuiCallsOutsideTheGuiPassDrawNothing) {
  std::vector<std::string> log;
  LogSink previous = SetLogSink([&](LogLevel, std::string_view l) { log.emplace_back(l); });
  Frames();
  // The frame is over by now, so these two calls come outside any GUI pass.
  GUI::DrawTexture(Rect(0, 0, 10, 10), Texture());
  GUI::Label(Rect(0, 0, 10, 10), "late");
  // The sink refers to the local log, so it must be replaced before that log goes out of scope.
  SetLogSink(previous);
  EXPECT_TRUE(ui->drawList().items().empty());
  EXPECT_EQ(log.size(), 1u) << "said once";
}

TEST_F(GuiTest, OverlaysDrawOverEverything) {
  DeviceState::Shared().Reset();
  host->draw = [] { GUI::DrawTexture(Rect(0, 0, 10, 10), Texture()); };
  input->Push(InputEvent::Key("F1", true));
  Frames();
  const auto& items = ui->drawList().items();
  ASSERT_GT(items.size(), 2u);
  // The host's single quad is item 0, so the overlay starts at index 1.
  EXPECT_EQ(ui->drawList().overlayBegin(), 1u) << "the GUI pass goes under the help panel";
  std::string panel;
  // Joining the texts in drawing order lets one search check that a label is directly followed by
  // its keys.
  for (const UiText& t : Items<UiText>()) panel += t.text + "|";
  // The keys as the settings page names them, not as the settings file keeps them.
  EXPECT_NE(panel.find("Controls (F1 closes)|"), std::string::npos) << panel;
  EXPECT_NE(panel.find("Gun|J / Mouse left / Pad RT|"), std::string::npos) << panel;
  EXPECT_NE(panel.find("Back|Escape / Pad Back / Pad B|"), std::string::npos) << panel;
  EXPECT_NE(panel.find("Turn and nose (pad)|Pad right stick|"), std::string::npos) << panel;

  // The panel toggles when the key goes down; the release must leave it open and make way for the
  // next press.
  input->Push(InputEvent::Key("F1", false));
  Frames();
  EXPECT_TRUE(ui->controlsHelp().shown()) << "it stays until F1 again";
  input->Push(InputEvent::Key("F1", true));
  Frames();
  EXPECT_FALSE(ui->controlsHelp().shown());
  EXPECT_EQ(ui->drawList().items().size(), 1u);

  Device::ShowBusyIndicator();
  Frames();
  EXPECT_EQ(ui->drawList().items().size(), 1u + BusyIndicator::kDots);
  EXPECT_EQ(ui->drawList().overlayBegin(), 1u);
  const auto dots = Items<UiQuad>();
  float brightest = 0, dimmest = 1;
  // Item 0 is the host's quad, so the dots start at 1.
  for (size_t i = 1; i < dots.size(); ++i) {
    brightest = std::max(brightest, dots[i].color.a);
    dimmest = std::min(dimmest, dots[i].color.a);
    EXPECT_NEAR(Distance(dots[i].rect.center(), Centre()),
                Distance(dots[1].rect.center(), Centre()), 1e-3f)
        << "a ring round the middle";
  }
  EXPECT_GT(brightest - dimmest, 0.5f) << "with a bright head";
  Device::HideBusyIndicator();
  Frames();
  EXPECT_EQ(ui->drawList().items().size(), 1u);
}

}  // namespace
}  // namespace sky::test
