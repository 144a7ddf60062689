#pragma once

#include <functional>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/ui/busy_indicator.h"
#include "engine/ui/controls_help.h"
#include "engine/ui/immediate_gui.h"
#include "engine/ui/key_focus.h"
#include "engine/ui/ui_draw_list.h"
#include "engine/ui/ui_layout.h"

namespace sky {

class InputSystem;

// The screen UI of a runtime. Before the frame rules it lays out every canvas and hands the
// pointer to what lies under it: the topmost interactable button or raycast-target image takes
// a press (an image passes it to the button it belongs to), joysticks take drags, and the
// release lets go of the pressed button wherever the pointer is, clicking only over it. After
// the frame rules it draws the canvases into the draw list, lets the GUI pass append to it and
// adds the overlays (controls help, busy indicator) on top.
//   runtime.AddSystem(std::make_unique<InputSystem>(...));
//   auto* ui = runtime.AddSystem(std::make_unique<UiSystem>());
//   ... after RunFrame (or in a later system's Gui or EndFrame): draw ui->drawList().
// Canvases draw by rising sortingOrder (ties in the order they were made), the objects of a
// canvas in hierarchy order, children over their parents. A canvas inside another canvas is
// part of it.
// Without drawing (headless) it still lays out and clicks, when a press or a held fire control
// needs the layout, but builds no draw list.
class UiSystem : public EngineSystem {
 public:
  // The UI system of the current runtime, or null.
  static UiSystem* Find();

  void BeforeUpdate() override;
  void Render() override;
  void Gui(const std::function<void()>& drawBehaviours) override;

  // Whether Render builds the draw list (on by default).
  void SetDrawing(bool drawing) { drawing_ = drawing; }
  bool drawing() const { return drawing_; }
  // Canvases join while enabled.
  void AddCanvas(Canvas& canvas);
  void RemoveCanvas(Canvas& canvas);

  // Complete once the GUI pass has run; rebuilt every frame.
  const UiDrawList& drawList() const { return list_; }
  ImmediateGui& gui() { return gui_; }
  ControlsHelp& controlsHelp() { return help_; }
  const KeyFocus& keyFocus() const { return focus_; }
  // A press taken by the screen UI (a button, a joystick, a panel) is still held.
  bool pointerOnUi() const { return pointerOnUi_; }

 private:
  struct Element {
    SceneObject* object = nullptr;
    UiLayout::Frame frame;
  };
  struct Hit {
    Button* button = nullptr;
    Joystick* joystick = nullptr;
    bool blocked = false;  // a raycast target with no interactable button to give the press to
  };

  // Lays out the canvases, once per frame pass (`pass` counts them).
  void Collect(int pass);
  void Visit(SceneObject& object, const UiLayout::Frame& parent);
  Hit HitTest(Vec2 point) const;
  // The buttons a click could reach now, in draw order: shown, pressable, not covered at their
  // middle; fire buttons left out.
  std::vector<KeyFocus::Target> Reachable() const;
  void HandlePointer(InputSystem& input);
  void HoldFireButtons(const InputSystem& input);
  void DrawElement(const Element& e);
  void DrawImage(const Image& image, Rect rect, Color tint);
  void DrawJoystick(const Joystick& joystick, const UiLayout::Frame& frame);

  std::vector<Element> elements_;  // draw order
  int collected_ = -1;              // the pass elements_ were laid out for
  int pass_ = 0;
  std::vector<Canvas*> canvases_;   // enabled ones, as they came
  bool adopted_ = false;            // the canvases made before this system are known
  bool drawing_ = true;
  UiDrawList list_;
  ImmediateGui gui_;
  ControlsHelp help_;
  KeyFocus focus_;
  BusyIndicator busy_;
  Ref<Button> pressed_;
  std::vector<Ref<Button>> heldByFire_;  // fire buttons held down by their bound controls
  Ref<Joystick> dragged_;
  bool captured_ = false;  // this system told the input that the pointer is taken
  bool letGoNextFrame_ = false;  // a click within one frame: give the pointer back next frame
  bool pointerOnUi_ = false;
};

}  // namespace sky
