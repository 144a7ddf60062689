/*
 * Tests which UI object takes a pointer press, what it then calls, and when the pointer is kept
 * from the gun. A test pushes events and runs Frames() to have them handled; events pushed before
 * the same Frames() fall into one frame. The recorder's journal lists the calls in order, so
 * comparing it whole also proves that nothing else was called. The joystick and the fire buttons
 * are driven both by the pointer and by keys.
 */
#include "platform/reflect.h"
#include "ui_fixture.h"

namespace sky::test {
namespace {

using Journal = std::vector<std::string>;

TEST_F(UiTest, PressThenReleaseFiresPressReleaseClick) {
  SceneObject* canvas = MakeCanvas();
  Button* button = MakeButton(canvas, {0, 0}, {100, 40}, recorder);
  Press(Centre());
  Frames();
  EXPECT_EQ(recorder->journal, Journal{"press"});
  EXPECT_TRUE(button->pressed());
  Frames(3);
  EXPECT_EQ(recorder->journal, Journal{"press"}) << "holding presses once";
  Release(Centre());
  Frames();
  // The outer parentheses keep the commas inside the braces from splitting the macro's arguments.
  EXPECT_EQ(recorder->journal, (Journal{"press", "release", "click"}));
  EXPECT_FALSE(button->pressed());
}

TEST_F(UiTest, ReleaseAwayFromTheButtonLetsGoWithoutClicking) {
  SceneObject* canvas = MakeCanvas();
  MakeButton(canvas, {0, 0}, {100, 40}, recorder);
  Press(Centre());
  Frames();
  Move(Centre() + Vec2(300, 0));
  Release(Centre() + Vec2(300, 0));
  Frames();
  // The release is still reported, so whatever the press began can end, but a click needs the
  // pointer to be let go over the button.
  EXPECT_EQ(recorder->journal, (Journal{"press", "release"}));
}

TEST_F(UiTest, ATapWithinOneFrameClicksAndDoesNotFireTheGun) {
  MakeButton(MakeCanvas(), {0, 0}, {100, 40}, recorder);
  Press(Centre());
  // Both events fall into one frame, so the button is already up when the frame ends; the tap must
  // still give all three calls.
  Release(Centre());
  Frames();
  EXPECT_EQ(recorder->journal, (Journal{"press", "release", "click"}));
  EXPECT_FALSE(Input::FireHeld(1)) << "the tap was the button's: the gun does not fire with it";
  Frames();
  EXPECT_FALSE(input->pointerCaptured()) << "the next frame the pointer is free again";
}

TEST_F(UiTest, AButtonThatIsNotInteractableIgnoresClicksAndPresses) {
  Button* button = MakeButton(MakeCanvas(), {0, 0}, {100, 40}, recorder);
  button->interactable = false;
  Press(Centre());
  Release(Centre());
  Frames();
  // A direct call from code is refused as well, not only the pointer.
  button->Click();
  EXPECT_TRUE(recorder->journal.empty());
  auto quads = Items<UiQuad>();
  EXPECT_TRUE(quads.empty()) << "a button without an image draws nothing";
  // The button tints an image on its own object, so one has to be added before the disabled colour
  // can be seen.
  button->gameObject().AddComponent<Image>();
  Frames();
  quads = Items<UiQuad>();
  ASSERT_EQ(quads.size(), 1u);
  EXPECT_EQ(quads[0].color, button->disabledColor) << "it shows that it is switched off";
}

TEST_F(UiTest, ALockedButtonThatSaysWhyAnswersAClickWithThatOnly) {
  Button* button = MakeButton(MakeCanvas(), {0, 0}, {100, 40}, recorder);
  button->interactable = false;
  // MakeButton() leaves this action unset, so the test fills it in by hand. The argument is handed
  // to the method, which gives "say locked".
  button->onRefused.target = &recorder->gameObject();
  button->onRefused.method = "Say";
  button->onRefused.argument = Value("locked");
  Press(Centre());
  Release(Centre());
  Frames();
  EXPECT_EQ(recorder->journal, Journal{"say locked"}) << "no press, release or click";
  // The answer belongs to a complete click: it comes with a release over the button, not with the
  // press.
  Press(Centre());
  Frames();
  Release(Centre() + Vec2(300, 0));  // let go away from it: nothing said
  Frames();
  EXPECT_EQ(recorder->journal, Journal{"say locked"});
  // Opened while held down: the press it refused does not click.
  Press(Centre());
  Frames();
  // What the button was at the press decides. That press was refused, so the release neither
  // clicks nor, the button being open by now, gives the refusal's answer.
  button->interactable = true;
  Release(Centre());
  Frames();
  EXPECT_EQ(recorder->journal, Journal{"say locked"});
  Press(Centre());
  Release(Centre());
  Frames();
  EXPECT_EQ(recorder->journal, (Journal{"say locked", "press", "release", "click"}));
}

TEST_F(UiTest, TheTopmostTargetTakesThePress) {
  auto* other = CreateObject("other")->AddComponent<Recorder>();
  SceneObject* canvas = MakeCanvas();
  MakeButton(canvas, {0, 0}, {100, 40}, other);
  // This button spans -30 to 70 units about the middle and the other -50 to 50, so a press at the
  // centre hits both.
  MakeButton(canvas, {20, 0}, {100, 40}, recorder);  // a later sibling lies on top
  Press(Centre());
  Release(Centre());
  Frames();
  EXPECT_EQ(recorder->journal, (Journal{"press", "release", "click"}));
  EXPECT_TRUE(other->journal.empty());

  // A raycast-target panel on a canvas sorted above hides both.
  SceneObject* popup = MakeCanvas(5);
  SceneObject* panel = MakeElement(popup, {0, 0}, {400, 300}, "panel");
  // The panel has no button, so this flag alone makes it take the pointer.
  panel->AddComponent<Image>()->raycastTarget = true;
  recorder->journal.clear();
  Press(Centre());
  Frames();
  EXPECT_TRUE(input->pointerCaptured()) << "the panel took the pointer: no gun fire";
  // The left mouse button also fires the gun, so a press taken by the UI must not count as gun
  // fire while it is held.
  EXPECT_FALSE(Input::FireHeld(1));
  Release(Centre());
  Frames();
  EXPECT_TRUE(recorder->journal.empty());
  EXPECT_TRUE(other->journal.empty());
  // The press came in an earlier frame here, and the capture is gone in the same frame as the
  // release.
  EXPECT_FALSE(input->pointerCaptured());

  // A raycast-target image inside a button hands the press to that button.
  auto* third = CreateObject("third")->AddComponent<Recorder>();
  Button* close = MakeButton(panel, {0, 0}, {80, 40}, third);
  // The icon is a child of the button, so the hit is passed up to the parent.
  SceneObject* icon = MakeElement(&close->gameObject(), {0, 0}, {20, 20}, "icon");
  icon->AddComponent<Image>()->raycastTarget = true;
  Press(Centre());
  Release(Centre());
  Frames();
  EXPECT_EQ(third->journal, (Journal{"press", "release", "click"}));

  // Clicks pass through a non-interactable button without a raycast image.
  close->interactable = false;
  // The icon has to go too, since its raycast image would still be a target inside the button.
  icon->SetActive(false);
  third->journal.clear();
  Press(Centre());
  Release(Centre());
  Frames();
  EXPECT_TRUE(third->journal.empty());
  EXPECT_TRUE(recorder->journal.empty()) << "the panel below still hides the first canvas";
}

TEST_F(UiTest, AHiddenButtonLetsGoWithoutClicking) {
  Button* button = MakeButton(MakeCanvas(), {0, 0}, {100, 40}, recorder);
  Press(Centre());
  Frames();
  // Hidden between press and release: the button must report the release so that it does not stay
  // held, yet the pointer being over its old place is no click.
  button->gameObject().SetActive(false);
  Release(Centre());
  Frames();
  EXPECT_EQ(recorder->journal, (Journal{"press", "release"}));
}

TEST_F(UiTest, TheJoystickFollowsDragsWithinItsRadius) {
  // At the reference size one pixel is one unit, so the drags below compare directly with the
  // radius.
  ScreenSize::Set(800, 480);
  SceneObject* stick = MakeElement(MakeCanvas(), {0, 0}, {120, 120}, "stick");
  auto* joystick = stick->AddComponent<Joystick>();
  // The value is the drag divided by the radius: 25 / 50 gives 0.5.
  joystick->radius = 50;
  Press(Centre());
  Move(Centre() + Vec2(25, 0));
  Frames();
  ExpectNear(joystick->value(), {0.5f, 0});
  // The pointer has left the 120 unit square, but the drag goes on. The 200 units are cut to the
  // radius, which gives a value of 1 and a knob offset of 50.
  Move(Centre() + Vec2(0, 200));
  Frames();
  ExpectNear(joystick->value(), {0, 1});
  ExpectNear(joystick->knobOffset(), {0, 50});
  // 2 / 50 is only 0.04, which counts as no movement.
  Move(Centre() + Vec2(2, 0));
  Frames();
  ExpectNear(joystick->value(), {0, 0});  // inside the dead zone
  Release(Centre());
  Frames();
  EXPECT_FALSE(joystick->dragging());

  // Without a drag, the movement keys drive it.
  input->Push(InputEvent::Key("d", true));
  Frames(2);
  ExpectNear(joystick->value(), {1, 0});
  input->Push(InputEvent::Key("d", false));
  Frames(2);
  ExpectNear(joystick->value(), {0, 0});
}

// Headless nobody sees the UI: it still lays out, clicks and holds fire buttons, but draws
// nothing; a canvas switched off takes no clicks until it is back.
TEST_F(UiTest, WithoutDrawingButtonsStillClickAndHold) {
  // Turning drawing off must not skip layout, because hit tests need the rectangles.
  ui->SetDrawing(false);
  SceneObject* canvas = MakeCanvas();
  Button* button = MakeButton(canvas, {0, 0}, {100, 40}, recorder);
  auto tap = [&] {
    Press(Centre());
    Release(Centre());
    Frames();
  };
  tap();
  EXPECT_EQ(recorder->journal, (Journal{"press", "release", "click"}));
  canvas->GetComponent<Canvas>()->SetEnabled(false);
  tap();
  // The three entries are those of the first tap; the second added none.
  EXPECT_EQ(recorder->journal.size(), 3u) << "a switched-off canvas is not laid out";
  canvas->GetComponent<Canvas>()->SetEnabled(true);
  // Ties the button to the gun, so the gun's key holds it without any pointer.
  button->fireButton = 1;
  input->Push(InputEvent::Key("j", true));
  Frames();
  EXPECT_TRUE(button->pressed());
  EXPECT_TRUE(ui->drawList().items().empty());
}

}  // namespace
}  // namespace sky::test

namespace sky::test {
namespace {

TEST_F(UiTest, AFireKeyHoldsItsOnScreenFireButton) {
  Button* gun = MakeButton(MakeCanvas(), {0, 0}, {100, 40}, recorder);
  gun->fireButton = 1;  // the gun: J by default
  input->Push(InputEvent::Key("j", true));
  // Several frames with the key down show that the press is reported on the change and not once a
  // frame.
  Frames(3);
  EXPECT_TRUE(gun->pressed());
  EXPECT_EQ(recorder->journal, std::vector<std::string>{"press"}) << "held, not pressed again";
  input->Push(InputEvent::Key("j", false));
  // A key gives press and release only; a click is left to the pointer.
  Frames();
  EXPECT_FALSE(gun->pressed());
  EXPECT_EQ(recorder->journal, (std::vector<std::string>{"press", "release"}))
      << "letting go of the key is no click";
  input->Push(InputEvent::Key("k", true));  // the rockets' key leaves the gun alone
  Frames();
  EXPECT_FALSE(gun->pressed());
}

}  // namespace
}  // namespace sky::test
