#pragma once

#include "platform/audio.h"
#include "platform/scene.h"

namespace sky::pod {

// What the gun pod and the rocket pod share. A trigger pull counts only once `shotInterval`
// seconds have passed since the last that did (an empty pull counts too, so clicks keep that
// pace); then one shot leaves the magazine, or the empty pod clicks.
bool IntervalPassed(float& lastShotTime, float shotInterval);
bool TakeShot(const Behaviour& pod, bool unlimitedAmmo, int& bulletCount,
              const AudioClip& emptySound);
// A one-shot on the pod's own audio source, when it has one and the clip is set.
void Play(const Behaviour& pod, const AudioClip& clip);

}  // namespace sky::pod
