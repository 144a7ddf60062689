/*
 * Passes the engine's callbacks on to the touch controller: Init on the first frame, then Poll
 * ahead of UpdateControls.
 */
#include "game/player/countdownmissile.h"

#include "platform/log.h"
#include "platform/reflect.h"

namespace sky {

void Countdownmissile::Describe(TypeInfo<Countdownmissile>& t) {
  t.Field("ctrl", &Countdownmissile::ctrl).Field("cam", &Countdownmissile::cam);
}

void Countdownmissile::Start() {
  // A missing reference is only logged; each callback tests ctrl again and does nothing without
  // it.
  if (!ctrl) LogError("Countdownmissile: the touch controller (ctrl) is not assigned!");
  if (!cam) LogError("Camera not assigned!");
  if (TouchControls* c = ctrl.get()) c->Init();
}

void Countdownmissile::Update() {
  if (TouchControls* c = ctrl.get()) {
    c->Poll();
    c->UpdateControls();
  }
}

void Countdownmissile::OnGUI() {
  if (TouchControls* c = ctrl.get()) c->Draw();
}

}  // namespace sky
