#include <utility>

#include "platform/reflect.h"
#include "platform/ui.h"

namespace sky {

void Button::Press() {
  if (!answers() || pressed_) return;
  pressed_ = true;
  refused_ = !interactable;
  if (!refused_) onPress.Invoke();
}

void Button::Release(bool overButton) {
  if (!pressed_) return;
  pressed_ = false;
  if (std::exchange(refused_, false)) {
    if (overButton && !interactable) onRefused.Invoke();
    return;
  }
  onRelease.Invoke();
  if (overButton && interactable) onClick.Invoke();
}

void Button::OnDisable() {
  // A hidden button lets go (a held fire button stops firing) without clicking. When a scene
  // goes, what it would tell may be gone first: nobody is left to hear it.
  if (!pressed_) return;
  pressed_ = false;
  if (!std::exchange(refused_, false) && onRelease.target) onRelease.Invoke();
}

void Button::Describe(TypeInfo<Button>& t) {
  t.Field("interactable", &Button::interactable)
      .Field("onClick", &Button::onClick)
      .Field("onPress", &Button::onPress)
      .Field("onRelease", &Button::onRelease)
      .Field("onRefused", &Button::onRefused)
      .Field("normalColor", &Button::normalColor)
      .Field("pressedColor", &Button::pressedColor)
      .Field("disabledColor", &Button::disabledColor)
      .Field("fireButton", &Button::fireButton)
      .Field("defaultButton", &Button::defaultButton)
      .Method("Press", &Button::Press)
      .Method("Release", &Button::Release)
      .Method("Click", &Button::Click);
}

}  // namespace sky
