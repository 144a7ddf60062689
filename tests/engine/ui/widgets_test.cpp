/*
 * Tests the sliding panel, the touch zones and the actions a button calls. The touch tests run
 * Frames() first, so the UI has settled who owns the pointer, and then call Poll() to update the
 * zones and UpdateControls() to pass them on as fire input. Button actions are tried both built
 * from object descriptions, where the target is a name, and filled in by hand. In both cases the
 * recorder's journal shows whether the call arrived.
 */
#include "engine/core/object_builder.h"
#include "engine/ui/register_ui_types.h"
#include "platform/reflect.h"
#include "ui_fixture.h"

namespace sky::test {
namespace {

TEST_F(UiTest, ASpringSlidesToItsTargetAndStops) {
  SceneObject* panel = CreateObject("panel");
  panel->transform().SetLocalPosition({-400, 0, 0});
  SpringPosition* spring = SpringPosition::Begin(*panel, {0, 20, 0}, 10);
  float before = Distance(panel->transform().localPosition(), spring->target);
  int frames = 0;
  // The limit of 600 frames ends the test if the spring never switches itself off.
  while (spring->enabled() && frames < 600) {
    Frames();
    ++frames;
    const float now = Distance(panel->transform().localPosition(), spring->target);
    // An assertion that ends the test, so a spring that stalls or overshoots is reported once and
    // not for each remaining frame.
    ASSERT_LT(now, before) << "it only ever closes in";
    before = now;
  }
  EXPECT_FALSE(spring->enabled()) << "it stops once there";
  EXPECT_GT(frames, 20) << "a slide, not a jump";
  // The comparison is exact: easing alone would only come close, so the last step has to set the
  // target itself.
  EXPECT_EQ(panel->transform().localPosition(), (Vec3{0, 20, 0})) << "and snaps onto the target";

  // It slides while the game is paused, and a new Begin reuses the mover.
  Time::SetTimeScale(0);
  // The mover had switched itself off; the same pointer shows that no second one was added to
  // compete for the panel.
  EXPECT_EQ(SpringPosition::Begin(*panel, {100, 20, 0}, 10), spring);
  Frames(10);
  // More than half of the 100 units in ten frames, although game time stands still.
  EXPECT_GT(panel->transform().localPosition().x, 50);
  // The time scale is shared with later tests, so it has to be set back.
  Time::SetTimeScale(1);
}

TEST_F(UiTest, TouchZonesHoldTheFireButtonsTheyMirror) {
  auto* touch = CreateObject("controls")->AddComponent<TouchControls>();
  touch->Init();
  // Zone 0 mirrors fire button 0, the rockets, and zone 1 the gun.
  const Vec2 rockets = touch->zone(0).center();
  Press(rockets);
  Frames();
  touch->Poll();
  touch->UpdateControls();
  EXPECT_TRUE(touch->zoneHeld(0));
  EXPECT_TRUE(Input::FireHeld(0));
  EXPECT_FALSE(Input::FireHeld(1)) << "the press on the zone is not also a left-click gun burst";
  Release(rockets);
  Frames();
  touch->Poll();
  touch->UpdateControls();
  EXPECT_FALSE(Input::FireHeld(0));

  // A press on a button over a zone belongs to the button.
  SceneObject* canvas = MakeCanvas();
  Button* button = MakeButton(canvas, {0, 0}, {100, 40}, recorder);
  auto* rt = button->GetComponent<RectTransform>();
  rt->anchorMin = rt->anchorMax = {0, 0};
  // With the anchors at the bottom-left corner the position counts from there in canvas units, so
  // the zone's pixels are divided by the scale: at scale 2, pixel 300 would be unit 150.
  rt->anchoredPosition = rockets / canvas->GetComponent<Canvas>()->scaleFactor();
  Press(rockets);
  Frames();
  // The UI gave the pointer to the button during the frame, so the zone finds nothing to hold
  // here.
  touch->Poll();
  touch->UpdateControls();
  EXPECT_TRUE(button->pressed());
  EXPECT_FALSE(Input::FireHeld(0));
}

TEST_F(UiTest, TouchZonesShowOnlyWhileThePointerHoldsThem) {
  auto* touch = CreateObject("controls")->AddComponent<TouchControls>();
  touch->Init();
  // Draw() has to run inside the GUI pass, since GUI calls outside it draw nothing.
  CreateObject("host")->AddComponent<GuiHost>()->draw = [touch] { touch->Draw(); };
  Frames();
  EXPECT_TRUE(Items<UiQuad>().empty()) << "at rest nothing lies over the joystick and weapons";
  input->Push(InputEvent::Key("j", true));  // the gun by key: its zone stays out of sight
  Frames();
  EXPECT_TRUE(Items<UiQuad>().empty());
  input->Push(InputEvent::Key("j", false));
  const Vec2 gun = touch->zone(1).center();
  Press(gun);
  Frames();
  touch->Poll();
  // The first frame was drawn before Poll() noticed the press, so the zone shows up only in this
  // second one. The release below needs two frames for the same reason.
  Frames();
  ASSERT_EQ(Items<UiQuad>().size(), 1u);
  ASSERT_EQ(Items<UiText>().size(), 1u);
  EXPECT_EQ(Items<UiText>()[0].text, "GUN");
  Release(gun);
  Frames();
  touch->Poll();
  Frames();
  EXPECT_TRUE(Items<UiQuad>().empty());
}

TEST_F(UiTest, ButtonActionsComeFromSceneFilesWithTheirArgument) {
  // The button's type is looked up by name below, which works only after registration.
  RegisterUiTypes();
  const TypeDesc* buttonType = TypeRegistry::Find("Button");
  ASSERT_NE(buttonType, nullptr);
  for (const char* name :
       {"Canvas", "RectTransform", "Text", "Image", "SpringPosition", "Joystick", "TouchControls"})
    EXPECT_NE(TypeRegistry::Find(name), nullptr) << name;

  // Describes a menu with two children, a listener and an OK button. Only the value of the
  // button's onClick varies, so the good and the faulty case share everything else.
  auto describe = [&](Value onClick) {
    ObjectDesc menu;
    menu.name = "Menu";
    ObjectDesc listener;
    listener.name = "Listener";
    listener.components.push_back({&TypeOf<Recorder>(), {}, true, "", ""});
    ObjectDesc ok;
    ok.name = "OK";
    ComponentDesc button{buttonType, {}, true, "", ""};
    button.fields.push_back({buttonType->FindField("onClick"), std::move(onClick), "/onClick"});
    ok.components.push_back(button);
    menu.children = {listener, ok};
    return menu;
  };

  ObjectBuilder builder(runtime.world(), nullptr);
  SceneObject* menu = builder.Build(describe(Value::Map{
      {"target", "Listener"}, {"component", "Recorder"}, {"method", "Say"}, {"argument", "OK"}}));
  // The result is an error message, so an empty one means that the names in the description were
  // resolved. This comes before the menu is placed in the world.
  ASSERT_EQ(builder.Finish(), std::nullopt);
  runtime.world().Place(menu);
  auto* button = menu->transform().Find("OK")->GetComponent<Button>();
  auto* listener = menu->transform().Find("Listener")->GetComponent<Recorder>();
  button->Click();
  EXPECT_EQ(listener->journal, std::vector<std::string>{"say OK"});

  // What a copy reads back names the same target and call.
  const Value stored = FieldTraits<ButtonAction>::Read(button->onClick);
  ASSERT_NE(stored.Find("method"), nullptr);
  EXPECT_EQ(*stored.Find("method")->string(), "Say");
  // The name has become a handle to the object found, so a copy calls the same listener without a
  // new search by name.
  EXPECT_EQ(std::get<Handle>(stored.Find("target")->v), listener->gameObject().handle());

  ObjectBuilder bad(runtime.world(), nullptr);
  // The method is a number here. Build() returns as usual and the mistake is reported by Finish().
  bad.Build(describe(Value::Map{{"target", "Listener"}, {"method", 5}}));
  auto error = bad.Finish();
  ASSERT_TRUE(error);
  EXPECT_NE(error->find("method: expected a string"), std::string::npos) << *error;
}

TEST_F(UiTest, AButtonActionWithAMissingTargetOrMethodIsLogged) {
  std::vector<std::string> log;
  LogSink previous = SetLogSink([&](LogLevel, std::string_view l) { log.emplace_back(l); });
  ButtonAction action;
  // An action without a method counts as unset, so it stays silent and adds no line to the log.
  action.Invoke();  // nothing to do: no method
  action.method = "Clicked";
  // A method but no target: the first line logged.
  action.Invoke();
  action.target = &recorder->gameObject();
  action.method = "Vanish";
  // The target exists, but none of its behaviours has this method: the second line.
  action.Invoke();
  action.method = "Say";
  // Say() takes a string, and the number is not converted: the call is dropped with the third
  // line, and the journal stays empty.
  action.argument = 3;
  action.Invoke();
  SetLogSink(previous);
  // Four calls, three lines. The test ends here if the count is wrong, because the checks below
  // index into the log.
  ASSERT_EQ(log.size(), 3u);
  EXPECT_NE(log[0].find("target is gone"), std::string::npos) << log[0];
  EXPECT_NE(log[1].find("no behaviour with a method Vanish"), std::string::npos) << log[1];
  EXPECT_NE(log[2].find("expected string"), std::string::npos) << log[2];
  EXPECT_TRUE(recorder->journal.empty());
}

}  // namespace
}  // namespace sky::test
