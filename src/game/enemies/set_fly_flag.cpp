#include "game/enemies/set_fly_flag.h"

#include "platform/reflect.h"
#include "platform/runtime.h"

namespace sky {

void SetFlyFlag::Describe(TypeInfo<SetFlyFlag>& t) {
  t.Field("mplayer", &SetFlyFlag::mplayer)
      .Field("myTransform", &SetFlyFlag::myTransform)
      .Field("activeFlag", &SetFlyFlag::activeFlag)
      .Field("activeFlag1", &SetFlyFlag::activeFlag1)
      .Field("f16_carrier", &SetFlyFlag::f16_carrier)
      .Method("SetFly", &SetFlyFlag::SetFly);
}

void SetFlyFlag::Start() {
  if (!mplayer) mplayer = FindObject("Player");
  myTransform = &gameObject();
}

void SetFlyFlag::Update() {
  // With no gunship about yet (or one shot down before the flag's first frame) the jets stay
  // parked, and the flag keeps looking for it.
  if (!mplayer) mplayer = FindObject("Player");
  if (const SceneObject* gunship = mplayer.get())
    if (Distance(transform().position(), gunship->transform().position()) < kReleaseDistance)
      activeFlag = true;
  if (!activeFlag || activeFlag1) return;
  for (size_t i = 0; i < f16_carrier.size(); ++i)
    StartCoroutine("SetFly", Value(static_cast<int>(i)));
  activeFlag1 = true;
}

Routine SetFlyFlag::SetFly(int index) {
  co_await Wait(kInterval * static_cast<float>(index));
  if (index < 0 || static_cast<size_t>(index) >= f16_carrier.size()) co_return;
  SendMessage(f16_carrier[static_cast<size_t>(index)].get(), "SetStart");
}

}  // namespace sky
