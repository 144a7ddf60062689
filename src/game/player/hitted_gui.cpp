#include "game/player/hitted_gui.h"

#include "platform/reflect.h"
#include "platform/runtime.h"
#include "platform/settings.h"

namespace sky {

void HittedGUI::Describe(TypeInfo<HittedGUI>& t) {
  t.Field("hittedGUI", &HittedGUI::hittedGUI)
      .Method("HittedBullet", &HittedGUI::HittedBullet)
      .Method("HittedMissile", &HittedGUI::HittedMissile);
}

void HittedGUI::Flash(size_t index) {
  // The player may ask for a screen that does not flash.
  if (Settings::reduceMotion()) return;
  // A screen with fewer than five overlays simply shows nothing for the missing ones.
  if (index < hittedGUI.size() && hittedGUI[index])
    hittedGUI[index]->color = Color{1, 1, 1, kFlashAlpha};
}

void HittedGUI::HittedBullet() {
  for (int i = 0; i < 2; ++i) Flash(static_cast<size_t>(Rng().Range(0, 5)));
}

void HittedGUI::HittedMissile() {
  for (size_t i = 0; i < hittedGUI.size(); ++i) Flash(i);
}

void HittedGUI::Update() {
  const float fade = kFadePerSecond * Time::deltaTime();
  for (const Ref<Image>& overlay : hittedGUI) {
    Image* image = overlay.get();
    if (image && image->color.a > 0) image->color = Color{1, 1, 1, image->color.a - fade};
  }
}

}  // namespace sky
