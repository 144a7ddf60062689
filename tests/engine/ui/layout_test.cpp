/*
 * Tests how canvas units become screen pixels and in which shape and order images reach the draw
 * list. The expected numbers rest on a reference screen of 800 by 480 and on pixels counted from
 * the bottom-left corner. Tests that look at drawn items change the scene, run Frames() and read
 * the list again, since the list is made anew by a frame. A RectTransform's screenRect() answers
 * without a frame, directly from the current transforms.
 */
#include <cmath>

#include "platform/reflect.h"
#include "ui_fixture.h"

namespace sky::test {
namespace {

TEST(UiScaleTest, ReferenceUnitsFollowTheCanvasScalerFormula) {
  struct Case {
    Vec2 screen;
    float match;
    float scale;
  };
  // At 1280x720 the width ratio is 1280 / 800 = 1.6 and the height ratio 720 / 480 = 1.5. Match 0
  // takes the first, match 1 the second, and 0.5 their geometric mean, about 1.549.
  const Case cases[] = {
      {{800, 480}, 0.5f, 1},
      {{1280, 720}, 0, 1.6f},    // by the width
      {{1920, 1080}, 1, 2.25f},  // by the height
      {{1280, 720}, 1, 1.5f},
      {{1280, 720}, 0.5f, std::sqrt(1.6f * 1.5f)},  // between, in log space
      {{1920, 1080}, 0.5f, std::sqrt(2.4f * 2.25f)},
      {{400, 480}, 0.5f, std::sqrt(0.5f)},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(UiLayout::ScaleFactor(c.screen, {800, 480}, c.match), c.scale, 1e-5f)
        << c.screen.x << "x" << c.screen.y << " match " << c.match;
}

TEST_F(UiTest, ALabelKeepsItsRelativePlaceAndScalesWithTheScreen) {
  SceneObject* canvasObject = MakeCanvas();
  auto* canvas = canvasObject->GetComponent<Canvas>();
  SceneObject* label = MakeElement(canvasObject, {10, -20}, {200, 40}, "label");
  auto* rt = label->GetComponent<RectTransform>();
  // Equal anchors pin the label to one point of the canvas, so sizeDelta is its full size and the
  // position is an offset from that point.
  rt->anchorMin = rt->anchorMax = {0.25f, 0.75f};
  auto* text = label->AddComponent<Text>();
  text->text = "SCORE";
  text->fontSize = 20;

  struct Case {
    int width, height;
    float match, scale;
  };
  // At 1280x720 and scale 1.6 the centre is (320 + 16, 540 - 32) = (336, 508). The last scale is
  // the square root of 2.4 * 2.25.
  for (const Case& c : {Case{800, 480, 0.5f, 1}, Case{1280, 720, 0, 1.6f},
                        Case{1920, 1080, 1, 2.25f}, Case{1920, 1080, 0.5f, 2.32379f}}) {
    ScreenSize::Set(c.width, c.height);
    // One canvas serves all cases, so each frame has to pick up the new screen size and match.
    canvas->matchWidthOrHeight = c.match;
    Frames();
    const auto texts = Items<UiText>();
    ASSERT_EQ(texts.size(), 1u);
    const UiText& t = texts[0];
    EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4f);
    EXPECT_NEAR(t.pixelSize, 20 * c.scale, 1e-3f);
    EXPECT_NEAR(t.rect.width, 200 * c.scale, 1e-3f);
    EXPECT_NEAR(t.rect.height, 40 * c.scale, 1e-3f);
    // The anchor stays at the same fraction of the screen; the offset scales.
    ExpectNear(t.rect.center(), {0.25f * c.width + 10 * c.scale, 0.75f * c.height - 20 * c.scale});
    EXPECT_EQ(t.rect, rt->screenRect());
    EXPECT_EQ(t.alignment, TextAnchor::MiddleCenter);
  }
}

TEST_F(UiTest, StretchedChildrenFillTheirParentAndMovedTransformsMoveTheUi) {
  ScreenSize::Set(1600, 960);  // twice the reference
  // Centred at scale 2, the panel covers 600x400 pixels from (500, 280).
  SceneObject* panel = MakeElement(MakeCanvas(), {0, 0}, {300, 200}, "panel");
  // Once the anchors below span the whole parent, the size is relative to it: -20 units in all
  // takes 10 units, or 20 pixels, off each side.
  SceneObject* bar = MakeElement(panel, {0, 0}, {-20, -20}, "bar");
  auto* rt = bar->GetComponent<RectTransform>();
  rt->anchorMin = {0, 0};
  rt->anchorMax = {1, 1};
  EXPECT_EQ(rt->screenRect(), Rect(500 + 20, 280 + 20, 600 - 40, 400 - 40));
  // 50 units are 100 pixels at this scale, so the bar's left edge goes from 520 to 620.
  panel->transform().SetLocalPosition({50, 0, 0});
  EXPECT_EQ(rt->screenRect(), Rect(620, 300, 560, 360)) << "a slide of the parent moves it";
  // The panel shrinks about its own centre (900, 480), so 600x400 becomes 300x200 from (750, 380),
  // and the bar's inset of 20 pixels halves to 10.
  panel->transform().SetLocalScale({0.5f, 0.5f, 1});
  EXPECT_EQ(panel->GetComponent<RectTransform>()->screenRect(), Rect(750, 380, 300, 200));
  EXPECT_EQ(rt->screenRect(), Rect(760, 390, 280, 180)) << "and its scale shrinks it";
}

TEST_F(UiTest, ImagesFillPartOfTheirRectangle) {
  ScreenSize::Set(800, 480);
  SceneObject* o = MakeElement(MakeCanvas(), {0, 0}, {200, 100}, "bar");
  auto* image = o->AddComponent<Image>();
  image->sprite = Assets::RegisterTexture("ui_test_bar", 64, 16);
  // The centre of the screen is (400, 240); half of 200x100 taken off gives the corner (300, 190).
  const Rect full(300, 190, 200, 100);

  // The setter clamps what it stores to 0..1. Writing the field directly does not, so drawing has
  // to cope with values outside that range, as the cases below check.
  image->SetFillAmount(1.7f);
  EXPECT_FLOAT_EQ(image->fillAmount, 1);
  image->SetFillAmount(-2);
  EXPECT_FLOAT_EQ(image->fillAmount, 0);

  struct Case {
    const char* method;
    float amount;
    Rect rect, uv;
  };
  // A fill grows from the left or from the bottom, and the texture is cut by the same share rather
  // than squeezed: 0.25 of 200 is 50 pixels wide with u ending at 0.25.
  const Case cases[] = {
      {"Horizontal", 0.25f, Rect(300, 190, 50, 100), Rect(0, 0, 0.25f, 1)},
      {"Vertical", 0.5f, Rect(300, 190, 200, 50), Rect(0, 0, 1, 0.5f)},
      {"Horizontal", 1.5f, full, Rect(0, 0, 1, 1)},  // set directly: clamped when drawn
  };
  for (const Case& c : cases) {
    image->fillMethod = c.method;
    image->fillAmount = c.amount;
    Frames();
    const auto quads = Items<UiQuad>();
    ASSERT_EQ(quads.size(), 1u) << c.method << " " << c.amount;
    EXPECT_EQ(quads[0].rect, c.rect) << c.method << " " << c.amount;
    EXPECT_EQ(quads[0].uv, c.uv) << c.method << " " << c.amount;
    EXPECT_EQ(quads[0].texture, image->sprite);
  }
  image->fillAmount = -0.3f;
  Frames();
  EXPECT_TRUE(Items<UiQuad>().empty()) << "an empty fill draws nothing";
}

TEST_F(UiTest, ARadialFillSweepsClockwiseFromTheBottom) {
  ScreenSize::Set(800, 480);
  SceneObject* o = MakeElement(MakeCanvas(), {0, 0}, {100, 100}, "dial");
  auto* image = o->AddComponent<Image>();
  image->fillMethod = "Radial360";
  // A quarter of 360 degrees runs from the bottom middle to the left middle and passes the
  // bottom-left corner halfway, so the outline needs that corner as a point of its own.
  image->fillAmount = 0.25f;
  Frames();
  const auto quads = Items<UiQuad>();
  ASSERT_EQ(quads.size(), 1u);
  EXPECT_EQ(quads[0].rect, Rect(350, 190, 100, 100)) << "the whole dial, cut by the fill";
  const auto fan = quads[0].Polygon();
  // Centre, bottom middle, bottom-left corner, left middle: a quarter turn clockwise.
  ASSERT_EQ(fan.size(), 4u);
  ExpectNear(fan[0].position, {400, 240});
  ExpectNear(fan[1].position, {400, 190});
  ExpectNear(fan[2].position, {350, 190});
  ExpectNear(fan[3].position, {350, 240});
  // Texture coordinates follow the position in the whole rectangle, so the picture stays put while
  // the fill sweeps over it.
  ExpectNear(fan[2].uv, {0, 0});
  ExpectNear(fan[3].uv, {0, 0.5f});

  image->fillAmount = 1;
  Frames();
  EXPECT_EQ(Items<UiQuad>()[0].Polygon().size(), 4u) << "a full dial is the plain rectangle";
}

TEST_F(UiTest, CanvasesDrawBySortingOrderChildrenOverParents) {
  SceneObject* top = MakeCanvas(2);
  SceneObject* bottom = MakeCanvas(1);
  // The colour identifies an image in the draw list. The object is returned so that another image
  // can be hung under it.
  auto colourOf = [&](SceneObject* parent, Color c) {
    SceneObject* o = MakeElement(parent, {0, 0}, {10, 10});
    o->AddComponent<Image>()->color = c;
    return o;
  };
  SceneObject* parent = colourOf(top, Color::red());
  colourOf(parent, Color::green());
  colourOf(top, Color::blue());
  colourOf(bottom, Color::black());
  Frames();
  std::vector<Color> order;
  for (const UiQuad& q : Items<UiQuad>()) order.push_back(q.color);
  // Black was made last but its canvas has the lower sorting order. Within the other canvas red is
  // followed by its child green, and only then by its sibling blue.
  EXPECT_EQ(order,
            (std::vector<Color>{Color::black(), Color::red(), Color::green(), Color::blue()}));

  // Canvases of one sorting order draw in the order they were made, also after a pause.
  bottom->SetActive(false);
  SceneObject* late = MakeCanvas(1);
  colourOf(late, Color::white());
  // This frame runs without the first canvas, so the next one shows whether it gets its old place
  // back or is put at the end.
  Frames();
  bottom->SetActive(true);
  Frames();
  order.clear();
  for (const UiQuad& q : Items<UiQuad>()) order.push_back(q.color);
  // Black still comes before white, because its canvas was made earlier than the late one with the
  // same sorting order.
  EXPECT_EQ(order, (std::vector<Color>{Color::black(), Color::white(), Color::red(),
                                       Color::green(), Color::blue()}));
}

}  // namespace
}  // namespace sky::test
