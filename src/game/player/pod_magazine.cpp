/*
 * Paces a pod's shots and counts its rounds: the caller is meant to ask IntervalPassed first and
 * TakeShot second.
 */
#include "game/player/pod_magazine.h"

#include "platform/runtime.h"

namespace sky::pod {

bool IntervalPassed(float& lastShotTime, float shotInterval) {
  const float now = static_cast<float>(Time::time());
  // A refused pull leaves lastShotTime alone, so rapid clicking cannot postpone the next shot.
  if (now - lastShotTime < shotInterval) return false;
  lastShotTime = now;
  return true;
}

bool TakeShot(const Behaviour& pod, bool unlimitedAmmo, int& bulletCount,
              const AudioClip& emptySound) {
  // Unlimited ammo leaves the count untouched, even at zero.
  if (unlimitedAmmo) return true;
  if (bulletCount <= 0) {
    Play(pod, emptySound);
    return false;
  }
  --bulletCount;
  return true;
}

void Play(const Behaviour& pod, const AudioClip& clip) {
  AudioSource* source = pod.GetComponent<AudioSource>();
  if (!source || !clip) return;
  source->loop = false;
  source->PlayOneShot(clip);
}

}  // namespace sky::pod
