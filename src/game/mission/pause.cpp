/*
 * Stops time by writing a zero scale anew on each update and never restores it, so resuming is
 * left to other code.
 */
#include "game/mission/pause.h"

#include "platform/reflect.h"
#include "platform/runtime.h"

namespace sky {

void pause::Update() {
  Time::SetTimeScale(0);
  SendMessage(FindObject("UI Root"), "PressedPause");
}

void pause::Describe(TypeInfo<pause>& t) {
  t.Field("pausepanel", &pause::pausepanel);
}

}  // namespace sky
