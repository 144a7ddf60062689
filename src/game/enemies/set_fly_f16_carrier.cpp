/*
 * Runs a launch in two timed phases that share setTime: setFlag marks the deck run, rotFlag the
 * turn that follows. SetStart must come after Start, which clears both flags. A SetStart at 10 s
 * begins the turn just after 14 s and hands over just after 19 s.
 */
#include "game/enemies/set_fly_f16_carrier.h"

#include "game/enemies/ai_controller.h"
#include "game/enemies/flight_system.h"
#include "platform/reflect.h"
#include "platform/runtime.h"

namespace sky {

void SetFlyF16_Carrier::Describe(TypeInfo<SetFlyF16_Carrier>& t) {
  t.Field("setTime", &SetFlyF16_Carrier::setTime)
      .Field("setFlag", &SetFlyF16_Carrier::setFlag)
      .Field("point", &SetFlyF16_Carrier::point)
      .Field("rotFlag", &SetFlyF16_Carrier::rotFlag)
      .Method("SetStart", &SetFlyF16_Carrier::SetStart);
}

void SetFlyF16_Carrier::Start() {
  rotFlag = false;
  setFlag = false;
}

void SetFlyF16_Carrier::SetStart() {
  // Without a FlightSystem the timing still runs and the turn still follows.
  if (FlightSystem* flight = GetComponent<FlightSystem>()) {
    flight->SetEnabled(true);
    flight->Sangsung = true;
  }
  setTime = static_cast<float>(Time::time());
  setFlag = true;
}

void SetFlyF16_Carrier::Update() {
  const float now = static_cast<float>(Time::time());
  if (now - setTime > kRunTime && setFlag) {
    rotFlag = true;
    setFlag = false;
    // Restarting the clock here makes the five seconds count from the start of the turn.
    setTime = now;
  }
  if (!rotFlag) return;
  Transform& me = transform();
  if (const SceneObject* attitude = point.get()) {
    const Quat goal = Quat::Euler(attitude->transform().position() - me.position());
    me.SetRotation(Slerp(me.rotation(), goal, kTurnOutRate * Time::deltaTime()));
  }
  if (now - setTime > kTurnOutTime) {
    if (AIController* pilot = GetComponent<AIController>()) pilot->SetEnabled(true);
    rotFlag = false;
    Destroy(this);
  }
}

}  // namespace sky
