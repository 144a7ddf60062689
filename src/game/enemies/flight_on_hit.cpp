/*
 * Filters a new collision by the other object's tag, plays one random sound at the jet's position,
 * then hands the damage to the DamageManager on its own object.
 */
#include "game/enemies/flight_on_hit.h"

#include <algorithm>

#include "game/damage/damage_manager.h"
#include "platform/physics.h"
#include "platform/reflect.h"
#include "platform/runtime.h"

namespace sky {

void FlightOnHit::Describe(TypeInfo<FlightOnHit>& t) {
  t.Field("Tag", &FlightOnHit::Tag)
      .Field("Damage", &FlightOnHit::Damage)
      .Field("SoundOnHit", &FlightOnHit::SoundOnHit);
}

void FlightOnHit::OnCollisionEnter(const Collision& collision) {
  SceneObject* other = collision.gameObject;
  if (!other) return;
  // One matching tag is enough; an empty list matches nothing, so contacts are then ignored.
  if (std::none_of(Tag.begin(), Tag.end(),
                   [&](const std::string& tag) { return other->CompareTag(tag); }))
    return;
  if (!SoundOnHit.empty())
    Audio::PlayClipAtPoint(SoundOnHit[Rng().Range(0, static_cast<int>(SoundOnHit.size()))],
                           transform().position());
  // Without a DamageManager the hit is only heard.
  if (DamageManager* hp = GetComponent<DamageManager>()) hp->ApplyDamage(Damage, other);
}

}  // namespace sky
