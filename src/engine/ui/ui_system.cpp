/*
 * Runs the screen UI for a frame: it flattens the canvases into a list of laid-out elements, sends
 * pointer, fire and focus input to them, and writes them to the draw list. Collect builds
 * elements_ in drawing order, so drawing goes forwards and hit testing backwards. BeforeUpdate
 * handles input; Render then lays everything out again and opens the GUI pass, which Gui closes. A
 * pressed button or dragged joystick is remembered across frames until the pointer is let go.
 */
#include "engine/ui/ui_system.h"

#include <algorithm>
#include <set>
#include <string>

#include "engine/input/input_system.h"
#include "platform/device.h"
#include "platform/log.h"
#include "platform/reflect.h"
#include "platform/render.h"
#include "platform/runtime.h"

namespace sky {
namespace {

// A component that is not active and enabled counts as missing, so callers need just a null check.
template <class T>
T* Live(const SceneObject& o) {
  T* c = o.GetComponent<T>();
  return c && c->isActiveAndEnabled() ? c : nullptr;
}

// The button a raycast-target image belongs to: on its own object or the nearest above it,
// inside the same canvas.
Button* OwningButton(const SceneObject& object) {
  for (const SceneObject* o = &object; o; o = o->transform().parent()) {
    if (Button* b = Live<Button>(*o)) return b;
    // Tested after the button, so a button on the canvas object itself still counts.
    if (o->GetComponent<Canvas>()) break;
  }
  return nullptr;
}

// An axis scaled to zero has no units to measure in, so its offset is 0 instead of a division by
// zero.
Vec2 OffsetInUnits(const UiLayout::Frame& frame, Vec2 point) {
  const Vec2 d = point - frame.rect.center();
  return {frame.scale.x != 0 ? d.x / frame.scale.x : 0,
          frame.scale.y != 0 ? d.y / frame.scale.y : 0};
}

}  // namespace

UiSystem* UiSystem::Find() {
  return Runtime::HasCurrent() ? Runtime::Current().System<UiSystem>() : nullptr;
}

// A canvas already listed is skipped, so the scene search in Collect cannot make one draw twice.
void UiSystem::AddCanvas(Canvas& canvas) {
  if (std::find(canvases_.begin(), canvases_.end(), &canvas) == canvases_.end())
    canvases_.push_back(&canvas);
}

void UiSystem::RemoveCanvas(Canvas& canvas) {
  std::erase(canvases_, &canvas);
}

// The pass number makes this a cache: callers within one pass share a layout, and a new number
// forces a rebuild.
void UiSystem::Collect(int pass) {
  if (collected_ == pass) return;
  collected_ = pass;
  // The scene is searched once, on the first collection; after that, canvases come and go through
  // AddCanvas and RemoveCanvas.
  if (!adopted_) {
    adopted_ = true;
    for (Canvas* c : FindObjectsOfType<Canvas>())
      if (c->isActiveAndEnabled()) AddCanvas(*c);
  }
  elements_.clear();
  std::vector<Canvas*> canvases;
  for (Canvas* c : canvases_) {
    const SceneObject* parent = c->gameObject().transform().parent();
    if (parent && parent->GetComponentInParent<Canvas>()) continue;  // drawn with its canvas
    canvases.push_back(c);
  }
  // std::sort does not keep equal items in order, so serial_ settles ties and canvases with the
  // same sortingOrder do not swap between frames.
  std::sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
    return a->sortingOrder != b->sortingOrder ? a->sortingOrder < b->sortingOrder
                                              : a->serial_ < b->serial_;
  });
  for (Canvas* c : canvases) {
    const UiLayout::Frame frame = UiLayout::CanvasFrame(*c);
    for (SceneObject* child : c->gameObject().transform().children()) Visit(*child, frame);
  }
}

void UiSystem::Visit(SceneObject& object, const UiLayout::Frame& parent) {
  // Leaving here drops the whole subtree, not just this object.
  if (!object.activeSelf()) return;
  UiLayout::Frame frame = parent;
  if (const auto* rt = object.GetComponent<RectTransform>()) {
    frame = UiLayout::ChildFrame(parent, *rt);
    elements_.push_back({&object, frame});
  }
  // Children follow their parent in the list, so they draw over it and are hit before it.
  for (SceneObject* child : object.transform().children()) Visit(*child, frame);
}

UiSystem::Hit UiSystem::HitTest(Vec2 point) const {
  for (auto it = elements_.rbegin(); it != elements_.rend(); ++it) {
    if (!it->frame.rect.Contains(point)) continue;
    const SceneObject& o = *it->object;
    // A button that does not answer falls through to the image on its own object, which can still
    // block the point.
    if (Button* b = Live<Button>(o); b && b->answers()) return {b, nullptr, false};
    if (Joystick* j = Live<Joystick>(o)) return {nullptr, j, false};
    if (Image* image = Live<Image>(o); image && image->raycastTarget) {
      Button* owner = OwningButton(o);
      if (owner && owner->answers()) return {owner, nullptr, false};
      // An image that takes raycasts stops the search even without a button to press, so a panel
      // shields what lies beneath it.
      return {nullptr, nullptr, true};
    }
  }
  return {};
}

// A button is reachable when a hit test at its centre finds that same button, which leaves out
// those covered by a panel. Buttons bound to a fire button are left to HoldFireButtons.
std::vector<KeyFocus::Target> UiSystem::Reachable() const {
  std::vector<KeyFocus::Target> out;
  for (const Element& e : elements_) {
    Button* b = Live<Button>(*e.object);
    if (!b || !b->answers() || b->fireButton >= 0) continue;
    if (HitTest(e.frame.rect.center()).button == b) out.push_back({b, e.frame.rect});
  }
  return out;
}

void UiSystem::BeforeUpdate() {
  InputSystem* input = InputSystem::Find();
  if (!input) return;
  if (input->ActionDown(InputAction::Help)) help_.Toggle();
  // One new pass for all the input handling below: whichever step needs the layout first builds
  // it, and the others reuse it.
  ++pass_;
  HandlePointer(*input);
  HoldFireButtons(*input);
  if (KeyFocus::Asked(*input)) {
    Collect(pass_);
    focus_.Handle(*input, Reachable());
  }
}

void UiSystem::HoldFireButtons(const InputSystem& input) {
  // Let go of what is no longer held (or no longer shown).
  std::erase_if(heldByFire_, [&](const Ref<Button>& ref) {
    Button* b = ref.get();
    if (!b) return true;
    if (b->isActiveAndEnabled() && input.FireHeld(b->fireButton)) return false;
    // If the pointer holds the same button, releasing it is left to HandlePointer.
    if (b->pressed() && b != pressed_.get()) b->Release(false);
    return true;
  });
  // Without any fire held there is nothing to press, so the layout is not built for it.
  if (!input.FireHeld(0) && !input.FireHeld(1) && !input.FireHeld(2)) return;
  Collect(pass_);
  for (const Element& e : elements_) {
    auto* b = e.object->GetComponent<Button>();
    // Skipping pressed buttons keeps a held fire from pressing again each frame, and leaves alone
    // a button the pointer already holds.
    if (!b || b->fireButton < 0 || !b->interactable || b->pressed()) continue;
    if (!e.object->activeInHierarchy() || !input.FireHeld(b->fireButton)) continue;
    b->Press();
    heldByFire_.emplace_back(b);
  }
}

// Press, drag and release are checked in this order in one call, so a click that starts and ends
// within one frame still presses and releases its button.
void UiSystem::HandlePointer(InputSystem& input) {
  const Vec2 at = input.mousePosition();
  // Done before the new press is read, so that a press in this frame can take the pointer again.
  if (letGoNextFrame_) {
    input.SetPointerCaptured(false);
    letGoNextFrame_ = false;
  }
  if (input.MouseButtonDown(0)) {
    Collect(pass_);
    const Hit hit = HitTest(at);
    if (hit.button) {
      pressed_ = hit.button;
      hit.button->Press();
    } else if (hit.joystick) {
      dragged_ = hit.joystick;
    }
    pointerOnUi_ = hit.button || hit.joystick || hit.blocked;
    bool onZone = false;
    // Touch zones are not in elements_, so they are asked separately. They capture the pointer but
    // leave pointerOnUi_ false, because TouchControls::Poll ignores a pointer that is on the UI.
    for (TouchControls* zones : FindObjectsOfType<TouchControls>())
      onZone = onZone || (zones->enabled() && zones->Contains(at));
    if (pointerOnUi_ || onZone) {
      input.SetPointerCaptured(true);
      captured_ = true;
    }
  }
  // Follows dragged_ rather than a hit test, so the drag goes on when the pointer leaves the
  // joystick's rectangle.
  if (Joystick* j = dragged_.get(); j && input.MouseButton(0)) {
    if (const auto* rt = j->GetComponent<RectTransform>())
      j->Drag(OffsetInUnits(UiLayout::FrameOf(*rt), at));
  }
  if (input.MouseButtonUp(0)) {
    if (Button* b = pressed_.get()) {
      const auto* rt = b->GetComponent<RectTransform>();
      // Measured afresh, since the button may have moved or been hidden since the press.
      const bool over = rt && b->gameObject().activeInHierarchy() && rt->screenRect().Contains(at);
      b->Release(over);
    }
    if (Joystick* j = dragged_.get()) j->EndDrag();
    pressed_.reset();
    dragged_.reset();
    pointerOnUi_ = false;
    // A click pressed and let go within one frame still reads as pressed for the rest of that
    // frame: the pointer stays taken until the next one, or tapping "OK" fires the gun.
    if (captured_) {
      if (input.MouseButtonDown(0))
        letGoNextFrame_ = true;
      else
        input.SetPointerCaptured(false);
    }
    captured_ = false;
  }
}

void UiSystem::Render() {
  list_.Clear();
  const Vec2 screen{static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
  if (!drawing_) {
    // The GUI pass still runs its rules; what they draw is dropped.
    gui_.Begin(nullptr, screen.y);
    return;
  }
  // The new number forces a fresh layout, as elements may have moved since the input was handled.
  Collect(++pass_);
  for (const Element& e : elements_) DrawElement(e);
  if (focus_.shown()) focus_.Draw(list_, Reachable());
  if (help_.shown()) {
    const InputSystem* input = InputSystem::Find();
    help_.Draw(list_, input ? input->bindings() : InputBindings::Defaults(), screen);
  }
  if (Device::busyIndicatorShown()) busy_.Draw(list_, screen, Time::unscaledTime());
  // Anything the GUI pass puts in with Add still lands beneath the overlays already listed.
  gui_.Begin(&list_, screen.y);
}

// Render must have run first in the frame, because it begins the pass that ends here.
void UiSystem::Gui(const std::function<void()>& drawBehaviours) {
  drawBehaviours();
  gui_.End();
}

// The order is image, joystick, text, so a label lies over the picture on its own object. The
// button's tint reaches just the image on the same object.
void UiSystem::DrawElement(const Element& e) {
  const SceneObject& o = *e.object;
  Color tint = Color::white();
  if (const Button* b = Live<Button>(o))
    tint = !b->interactable ? b->disabledColor : b->pressed() ? b->pressedColor : b->normalColor;
  if (const Image* image = Live<Image>(o)) DrawImage(*image, e.frame.rect, tint);
  if (const Joystick* j = Live<Joystick>(o)) DrawJoystick(*j, e.frame);
  if (const Text* text = Live<Text>(o); text && !text->text.empty()) {
    UiText t;
    t.text = text->text;
    t.rect = e.frame.rect;
    t.font = text->font;
    // Font size 20 at scale 1.5 gives 30 pixels.
    t.pixelSize = static_cast<float>(text->fontSize) * e.frame.scale.y;
    t.color = text->color;
    t.alignment = UiText::Anchor(text->alignment, TextAnchor::MiddleCenter);
    t.shadow = text->shadow;
    list_.Add(std::move(t));
  }
}

void UiSystem::DrawImage(const Image& image, Rect rect, Color tint) {
  const float fill = Mathf::Clamp01(image.fillAmount);
  if (fill <= 0) return;
  UiQuad q;
  q.rect = rect;
  q.color = image.color * tint;
  q.texture = image.sprite;
  if (image.fillMethod == "Vertical") {
    // Rectangle and texture part shrink together, so the picture is cut rather than squashed: fill
    // 0.25 of a 200 pixel height shows the bottom 50 pixels with the bottom quarter of the
    // texture.
    q.rect.height *= fill;
    q.uv.height = fill;
  } else if (image.fillMethod == "Radial360") {
    q.radialFill = fill;
  } else {
    if (image.fillMethod != "Horizontal") {
      static std::set<std::string, std::less<>> reported;
      if (reported.insert(image.fillMethod).second)
        LogWarning("image fill method \"" + image.fillMethod +
                   "\" is unknown (Horizontal, Vertical, Radial360); filling horizontally");
    }
    q.rect.width *= fill;
    q.uv.width = fill;
  }
  q.pivot = q.rect.center();
  list_.Add(std::move(q));
}

void UiSystem::DrawJoystick(const Joystick& joystick, const UiLayout::Frame& frame) {
  // Without sprites the joystick still shows: a faint pad and a brighter knob.
  UiQuad pad;
  pad.rect = frame.rect;
  pad.texture = joystick.background;
  pad.color = joystick.background ? Color::white() : Color(1, 1, 1, 0.25f);
  pad.pivot = pad.rect.center();
  list_.Add(pad);
  // The shorter side decides, so the knob stays square: a 200 by 100 pad gets a 45 pixel knob.
  const float side = Mathf::Min(frame.rect.width, frame.rect.height) * 0.45f;
  const Vec2 offset = joystick.knobOffset();
  // The knob offset is in reference units, so it is scaled to pixels here, the reverse of
  // OffsetInUnits.
  const Vec2 at = frame.rect.center() + Vec2(offset.x * frame.scale.x, offset.y * frame.scale.y);
  UiQuad knob;
  knob.rect = Rect(at.x - side * 0.5f, at.y - side * 0.5f, side, side);
  knob.texture = joystick.knob;
  knob.color = joystick.knob ? Color::white() : Color(1, 1, 1, 0.7f);
  knob.pivot = at;
  list_.Add(knob);
}

}  // namespace sky
