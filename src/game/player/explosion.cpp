/*
 * Does all its work once, on the first frame: gathers the colliders in range, plays a random
 * sound, then pushes the bodies.
 */
#include "game/player/explosion.h"

#include "platform/audio.h"
#include "platform/physics.h"
#include "platform/reflect.h"
#include "platform/runtime.h"

namespace sky {

void Explosion::Describe(TypeInfo<Explosion>& t) {
  t.Field("Force", &Explosion::Force)
      .Field("Radius", &Explosion::Radius)
      .Field("Sounds", &Explosion::Sounds);
}

void Explosion::Start() {
  const Vec3 centre = transform().position();
  const auto radius = static_cast<float>(Radius);
  std::vector<Collider*> inside = Physics::OverlapSphere(centre, radius);
  // The integer Range leaves out its upper bound, so the index stays below the size.
  if (!Sounds.empty())
    Audio::PlayClipAtPoint(Sounds[Rng().Range(0, static_cast<int>(Sounds.size()))], centre);
  for (Collider* c : inside)
    if (auto* body = c->GetComponent<Rigidbody>())
      body->AddExplosionForce(static_cast<float>(Force), centre, radius, 3);
}

}  // namespace sky
