#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/assets.h"
#include "platform/scene.h"

namespace sky {

// ---- Screen UI ----------------------------------------------------------------------------
// UI objects live under a Canvas. Their layout is given on an 800 x 480 reference canvas that is
// scaled to the window (keeping the aspect, matching width and height half and half).

class Canvas : public Component {
  SKY_COMPONENT(Canvas)
 public:
  Vec2 referenceResolution{800, 480};
  float matchWidthOrHeight = 0.5f;
  int sortingOrder = 0;  // higher canvases draw on top and take clicks first

  // Reference units to pixels for the current screen.
  float scaleFactor() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class UiSystem;
  uint64_t serial_ = NextSerial();  // the order canvases were made in
  static uint64_t NextSerial();
};

// Where a UI object sits in its parent's rectangle: anchors are fractions of the parent,
// the pivot a fraction of its own size, the position an offset in reference units. The
// object's transform still counts: its local x, y add to the anchored position (so a
// SpringPosition slides it) and its local scale scales it and everything under it.
class RectTransform : public Component {
  SKY_COMPONENT(RectTransform)
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition;
  Vec2 sizeDelta{100, 30};

  // The rectangle on the screen in pixels, y up from the bottom-left.
  Rect screenRect() const;
};

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

class Text : public Component {
  SKY_COMPONENT(Text)
 public:
  std::string text;
  std::string font = "menu";  // "menu" (DejaVu Sans), "menu-bold", "hud" (B612)
  int fontSize = 18;          // reference units
  Color color = Color::white();
  std::string alignment = "MiddleCenter";
  bool shadow = false;
};

// Sets the text of a label that a field may leave unset; an unset or destroyed one is skipped.
inline void SetText(const Ref<Text>& label, std::string text) {
  if (label) label->text = std::move(text);
}

class Image : public Component {
  SKY_COMPONENT(Image)
 public:
  Sprite sprite;  // none: a plain rectangle of the colour
  Color color = Color::white();
  float fillAmount = 1;  // 0..1, clamped
  // Horizontal (from the left), Vertical (from the bottom), Radial360 (clockwise from the bottom)
  std::string fillMethod = "Horizontal";
  bool raycastTarget = false;  // takes clicks, hiding what lies below

  void SetFillAmount(float v);
};

// What a button does: a method called by name on a component of an object, with an optional
// string or int argument ("GamePlayFun" with "OK").
struct ButtonAction {
  Ref<SceneObject> target;
  std::string component;  // empty: the first behaviour with that method
  std::string method;
  Value argument;
  // Calls it; a missing target or method goes to the log. An action without a method does
  // nothing.
  void Invoke() const;
};

// The buttons one method tells apart by the id they give it ("GamePlayFun" with "OK"): a table
// of entries with an `id`, looked up in table order.
//   static constexpr ButtonId<GameManager> kButtons[] = {{"Menu", &GameManager::ToMenu}, ...};
//   if (const auto* b = FindButton(kButtons, id)) (this->*b->press)();
template <class Owner>
struct ButtonId {
  std::string_view id;
  void (Owner::*press)();
};
template <class Entry, size_t N>
const Entry* FindButton(const Entry (&buttons)[N], std::string_view id) {
  for (const Entry& b : buttons)
    if (b.id == id) return &b;
  return nullptr;
}

// In scene files: {"target": path, "component": "...", "method": "...", "argument": ...}.
template <>
struct FieldTraits<ButtonAction> {
  static std::string Name() { return "button action"; }
  static FieldError Assign(ButtonAction& f, const Value& v, LoadContext& ctx);
  static Value Read(const ButtonAction& f);
};

class Button : public Behaviour {
  SKY_COMPONENT(Button)
 public:
  bool interactable = true;  // a button that is not interactable ignores clicks and presses
  ButtonAction onClick;      // on release over the button
  ButtonAction onPress;      // the moment it is pressed (hold-to-fire)
  ButtonAction onRelease;    // the moment it is let go, wherever the pointer is
  // A click while it is not interactable, to say why (a locked mission); without one such a
  // click does nothing. A button that has it can take the keyboard focus while not interactable.
  ButtonAction onRefused;
  Color normalColor = Color::white();
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.6f, 0.6f, 0.6f, 0.5f};
  // A fire button of the gunship (0 rockets, 1 gun, 2 guided missiles) is also held down while
  // the keys, mouse buttons or gamepad controls bound to that fire button are; -1: none.
  int fireButton = -1;
  // The button Return, Space and the gamepad's A press on its panel before the player moves the
  // keyboard focus; a screen with none on it (a mission in flight) leaves those keys to the game.
  bool defaultButton = false;

  bool pressed() const { return pressed_; }
  // Whether a click on it does something: it is interactable or says why not.
  bool answers() const { return interactable || !onRefused.method.empty(); }
  // What a pointer does to it; the UI system calls these, and so do scripted sessions.
  void Press();
  void Release(bool overButton);
  void Click() {
    Press();
    Release(true);
  }

  void OnDisable() override;

 private:
  bool pressed_ = false;
  bool refused_ = false;  // the press came while it was not interactable
};

// Slides its object's local position toward a target, like a spring, then stops.
class SpringPosition : public Behaviour {
  SKY_COMPONENT(SpringPosition)
 public:
  Vec3 target;
  float strength = 10;
  bool worldSpace = false;

  // Starts (or retargets) the slide of `object`, adding the mover when it has none.
  static SpringPosition* Begin(SceneObject& object, Vec3 position, float strength);
  void Update() override;
};

// The on-screen joystick: two axes in -1..1, from dragging its knob (or from the keys and
// gamepad sticks the input settings bind to it).
class Joystick : public Behaviour {
  SKY_COMPONENT(Joystick)
 public:
  float radius = 60;  // reference units the knob may travel
  float deadZone = 0.08f;
  Sprite background;
  Sprite knob;

  float Horizontal() const { return value_.x; }
  float Vertical() const { return value_.y; }
  Vec2 value() const { return value_; }
  bool dragging() const { return dragging_; }
  // Where the knob sits, in reference units from the centre (never beyond the radius).
  Vec2 knobOffset() const;
  // The drag, in reference units from the centre; the UI system calls these.
  void Drag(Vec2 offset);
  void EndDrag();
  // Without a drag, the movement keys and stick set the value.
  void Update() override;

 private:
  Vec2 Shape(Vec2 v) const;

  Vec2 drag_;
  bool dragging_ = false;
  Vec2 value_;
};

// Touch zones drawn over a mission screen: the host behaviour initialises it on its first
// frame, polls and updates it each frame and lets it draw in the GUI pass. Two zones in the
// lower corners mirror the fire buttons: holding the pointer in the left one holds the rockets,
// in the right one the gun, and each lights up while its fire button is held by any means.
class TouchControls : public Component {
  SKY_COMPONENT(TouchControls)
 public:
  static constexpr int kZones = 2;
  static constexpr int kZoneFire[kZones] = {0, 1};  // Input::FireHeld index of each zone

  void Init();
  // Reads the pointer: which zone it holds.
  void Poll();
  // Hands the held zones to the input as fire buttons.
  void UpdateControls();
  void Draw();
  bool initialised() const { return initialised_; }
  // The zone's rectangle in pixels, y up from the bottom-left.
  Rect zone(int i) const;
  bool zoneHeld(int i) const { return i >= 0 && i < kZones && held_[i]; }
  bool Contains(Vec2 screenPoint) const;

  void OnDisable() override;

 private:
  bool initialised_ = false;
  bool held_[kZones] = {};
};

// ---- Immediate-mode GUI -------------------------------------------------------------------
// Drawn during the GUI pass (OnGUI) in screen pixels, with y down from the top-left, over the
// screen UI. Each pass starts with no tint and no turn; turned labels keep upright (only their
// place turns).

struct GUIStyle {
  std::string font = "hud";
  int fontSize = 16;  // pixels
  Color textColor = Color::white();
  std::string alignment = "UpperLeft";
};

namespace GUI {
// Whether what the GUI pass draws reaches a screen. Headless runs go through the pass for its
// clicks and state but keep nothing drawn, so rules that only draw may skip their work.
bool Shown();
void Label(Rect position, const std::string& text, const GUIStyle& style = {});
void DrawTexture(Rect position, const Texture& texture);
Color color();
void SetColor(Color tint);  // tints what is drawn after it, until changed
// Turns the drawing frame by `degrees` (clockwise on the screen) about a point in pixels.
void RotateAroundPivot(float degrees, Vec2 pivot);
// Back to no rotation.
void ResetMatrix();
}  // namespace GUI

}  // namespace sky
