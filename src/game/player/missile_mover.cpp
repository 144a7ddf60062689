/*
 * Gives missiles their shared flight, homing, seeking and timed burst. Derived movers call Fly
 * from the physics step and the other helpers from the frame update: Home may drop Target, and
 * Seek may fill it again once locked is false. Start must run first, as it sets the time
 * SelfDetonate measures from.
 */
#include "game/player/missile_mover.h"

#include "game/player/damage.h"
#include "platform/physics.h"
#include "platform/reflect.h"
#include "platform/runtime.h"

namespace sky {

void MissileMover::Start() {
  timeCount = static_cast<float>(Time::time());
  Destroy(&gameObject(), LifeTime);
}

void MissileMover::Fly(bool grow) {
  const float dt = Time::deltaTime();
  if (Rigidbody* body = GetComponent<Rigidbody>()) {
    Vec3 velocity = transform().forward() * Speed * dt;
    // The velocity is set anew on each call, so the jitter does not build up from step to step.
    velocity.x += Rng().Range(-Noise.x, Noise.x);
    velocity.y += Rng().Range(-Noise.y, Noise.y);
    velocity.z += Rng().Range(-Noise.z, Noise.z);
    body->SetVelocity(velocity);
  }
  if (grow && Speed < SpeedMax) Speed += SpeedMult * dt;
}

void MissileMover::SelfDetonate() {
  if (Time::time() < timeCount + LifeTime - 0.5f) return;
  if (Damage* impact = GetComponent<Damage>()) impact->Active();
}

bool MissileMover::Home(Vec3 aimPoint, Vec3 toTarget) {
  Transform& t = transform();
  const Quat look = Quat::LookRotation(aimPoint - t.position());
  // At Damping 3 and a 0.02 second frame this makes 0.06 of the remaining turn, so the turning
  // slows as the nose comes round.
  t.SetRotation(Slerp(t.rotation(), look, Time::deltaTime() * Damping));
  if (Dot(Normalized(toTarget), t.forward()) >= TargetLockDirection) return false;
  Target.reset();
  return true;
}

void MissileMover::Seek() {
  // With DurationLock 40 the first 41 calls only count, and the 42nd searches.
  if (timetorock <= DurationLock) {
    ++timetorock;
    return;
  }
  if (locked || Target) return;
  const Vec3 position = transform().position();
  const Vec3 forward = transform().forward();
  float best = 2147483648.0f;
  for (const std::string& tag : TargetTag) {
    for (SceneObject* candidate : FindObjectsWithTag(tag)) {
      const Vec3 to = candidate->transform().position() - position;
      const float distance = Length(to);
      if (Dot(Normalized(to), forward) < TargetLockDirection || distance >= DistanceLock) continue;
      locked = true;
      // The best distance runs across all tags, so the nearest target wins whatever its tag; on a
      // tie the first found stays.
      if (distance < best) {
        Target = candidate;
        best = distance;
      }
    }
  }
}

void MissileMover::Describe(TypeInfo<MissileMover>& t) {
  t.Base<WeaponBase>()
      .Field("Damping", &MissileMover::Damping)
      .Field("Speed", &MissileMover::Speed)
      .Field("SpeedMax", &MissileMover::SpeedMax)
      .Field("SpeedMult", &MissileMover::SpeedMult)
      .Field("Noise", &MissileMover::Noise)
      .Field("TargetLockDirection", &MissileMover::TargetLockDirection)
      .Field("DistanceLock", &MissileMover::DistanceLock)
      .Field("DurationLock", &MissileMover::DurationLock)
      .Field("Seeker", &MissileMover::Seeker)
      .Field("LifeTime", &MissileMover::LifeTime)
      .Field("locked", &MissileMover::locked)
      .Field("timetorock", &MissileMover::timetorock)
      .Field("timeCount", &MissileMover::timeCount);
}

}  // namespace sky
