/*
 * The shared base of the UI tests: a headless runtime with input and UI systems, helpers that
 * build canvases, elements and buttons, and helpers that push pointer events. A test builds its
 * objects, pushes events and runs Frames(), then looks at the result in two places. Items() gives
 * what was drawn, and the Recorder's journal gives what the buttons called.
 */
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "engine/input/input_system.h"
#include "engine/ui/screen_size.h"
#include "engine/ui/ui_system.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/reflect.h"
#include "platform/runtime.h"
#include "platform/ui.h"
#include "support/headless_world.h"

namespace sky::test {

// Writes what its buttons call into a journal.
class Recorder : public Behaviour {
  SKY_COMPONENT(Recorder)
 public:
  std::vector<std::string> journal;
  // Buttons reach these methods by the names given in Recorder::Describe(), so a new method has to
  // be added there too.
  void Pressed() { journal.push_back("press"); }
  void Released() { journal.push_back("release"); }
  void Clicked() { journal.push_back("click"); }
  void Say(std::string word) { journal.push_back("say " + word); }
};

// Runs the test's GUI code in the GUI pass.
class GuiHost : public Behaviour {
  SKY_COMPONENT(GuiHost)
 public:
  std::function<void()> draw;
  // A host is created before its test sets the function, and calling an empty std::function
  // throws, so it is checked first.
  void OnGUI() override {
    if (draw) draw();
  }
};

// A headless runtime with input and screen UI, on a screen of the test's size.
class UiTest : public HeadlessWorld {
 protected:
  // The screen size outlives a test, so it is put back for the next one.
  void TearDown() override {
    ScreenSize::Set(ScreenSize::kHeadlessWidth, ScreenSize::kHeadlessHeight);
  }
  SceneObject* MakeCanvas(int sortingOrder = 0) {
    SceneObject* o = CreateObject("Canvas");
    o->AddComponent<Canvas>()->sortingOrder = sortingOrder;
    return o;
  }
  // A UI object centred on `centre` (reference units from the middle of its parent).
  SceneObject* MakeElement(SceneObject* parent, Vec2 centre, Vec2 size,
                           std::string name = "element") {
    SceneObject* o = CreateObject(std::move(name));
    o->transform().SetParent(parent, false);
    auto* rt = o->AddComponent<RectTransform>();
    rt->anchoredPosition = centre;
    rt->sizeDelta = size;
    return o;
  }
  Button* MakeButton(SceneObject* parent, Vec2 centre, Vec2 size, Recorder* to) {
    SceneObject* o = MakeElement(parent, centre, size, "button");
    auto* b = o->AddComponent<Button>();
    // Pairs hold pointers to the button's own actions, so the loop fills the fields in place. The
    // recorder must not be null, and onRefused stays unset.
    for (auto [action, method] :
         {std::pair{&b->onPress, "Pressed"}, std::pair{&b->onRelease, "Released"},
          std::pair{&b->onClick, "Clicked"}}) {
      action->target = &to->gameObject();
      action->method = method;
    }
    return b;
  }

  // Pointer events at pixels from the bottom-left.
  void Press(Vec2 at) { input->Push(InputEvent::MouseButton(0, true, at)); }
  void Release(Vec2 at) { input->Push(InputEvent::MouseButton(0, false, at)); }
  void Move(Vec2 at) { input->Push(InputEvent::MouseMotion(at, {})); }
  // Read at the time of the call, so a test that changes the screen size has to do so first.
  Vec2 Centre() const { return {ScreenSize::width() * 0.5f, ScreenSize::height() * 0.5f}; }

  template <class T>
  std::vector<T> Items() const {
    // Copies the items in drawing order, so the result stays usable after later frames change the
    // list.
    std::vector<T> out;
    for (const UiItem& item : ui->drawList().items())
      if (auto* t = std::get_if<T>(&item)) out.push_back(*t);
    return out;
  }

  // These run in the order declared: both systems exist before the recorder is created. The
  // runtime owns the systems, and the pointers are only borrowed from it.
  InputSystem* input = runtime.AddSystem(std::make_unique<InputSystem>());
  UiSystem* ui = runtime.AddSystem(std::make_unique<UiSystem>());
  Recorder* recorder = CreateObject("recorder")->AddComponent<Recorder>();
};

inline void ExpectNear(Vec2 a, Vec2 b, float tolerance = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
}

}  // namespace sky::test
