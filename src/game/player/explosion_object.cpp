/*
 * Creates all its pieces in one loop on the first frame, giving each a random offset, a removal
 * time, a scale and a push. Without a template it does nothing.
 */
#include "game/player/explosion_object.h"

#include "platform/physics.h"
#include "platform/reflect.h"
#include "platform/runtime.h"

namespace sky {

void ExplosionObject::Describe(TypeInfo<ExplosionObject>& t) {
  t.Field("Force", &ExplosionObject::Force)
      .Field("PieceTemplate", &ExplosionObject::PieceTemplate)
      .Field("Num", &ExplosionObject::Num)
      .Range(0)
      .Field("Scale", &ExplosionObject::Scale)
      .Field("LifeTimeObject", &ExplosionObject::LifeTimeObject)
      .Field("RandomScale", &ExplosionObject::RandomScale);
}

void ExplosionObject::Start() {
  if (!PieceTemplate) return;
  Random& rng = Rng();
  for (int i = 0; i < Num; ++i) {
    // Tenths: x and z in -1.0..0.9, y in -1.0..1.9, so the spray leans upward.
    const Vec3 offset =
        Vec3{static_cast<float>(rng.Range(-10, 10)), static_cast<float>(rng.Range(-10, 20)),
             static_cast<float>(rng.Range(-10, 10))} /
        10.0f;
    SceneObject* piece =
        Instantiate(PieceTemplate, transform().position() + offset, transform().rotation());
    // A piece that could not be created is skipped and the rest still appear.
    if (!piece) continue;
    Destroy(piece, LifeTimeObject);
    // The upper bound is left out: with Scale 20 the draw gives 1 to 19.
    const int scale = RandomScale ? rng.Range(1, Scale) : Scale;
    // A scale of zero or below leaves the piece at its own size.
    if (scale > 0) piece->transform().SetLocalScale(Vec3::one() * static_cast<float>(scale));
    if (auto* body = piece->GetComponent<Rigidbody>())
      body->AddForce({rng.Range(-Force.x, Force.x), rng.Range(-Force.y, Force.y),
                      rng.Range(-Force.z, Force.z)});
  }
}

}  // namespace sky
