#include "game/player/damage.h"

#include "game/damage/damage_manager.h"
#include "game/player/damage_control.h"
#include "game/state/mission_stats.h"
#include "platform/physics.h"
#include "platform/reflect.h"
#include "platform/runtime.h"

namespace sky {
namespace {

constexpr float kMaxLifetime = 5;
constexpr float kUpwardsModifier = 3;

// An air unit (a jet, a helicopter, a drone) is what carries its own hit points: such a unit
// takes a hit at once, whatever the content names it (a renamed wing leader or a numbered
// helicopter must not turn bulletproof).
DamageManager* Aircraft(const Collider& part) {
  return part.GetComponent<DamageManager>();
}

void Relay(SceneObject* unit, int amount) {
  if (!unit) return;
  if (auto* relay = unit->GetComponent<DamageControl>()) relay->ApplyDamage(amount);
}

SceneObject* ParentOf(const Component& c) {
  return c.transform().parent();
}

// A unit the objective counts, or a part of one.
bool IsEnemy(const SceneObject* o) {
  for (; o; o = o->transform().parent())
    if (o->CompareTag("Enemy") || o->CompareTag("AirEnemy")) return true;
  return false;
}

}  // namespace

void Damage::Describe(TypeInfo<Damage>& t) {
  t.Base<DamageBase>()
      .Field("Explosive", &Damage::Explosive)
      .Field("ExplosionRadius", &Damage::ExplosionRadius)
      .Field("ExplosionForce", &Damage::ExplosionForce)
      .Field("HitedActive", &Damage::HitedActive)
      .Field("TimeActive", &Damage::TimeActive)
      .Field("RandomTimeActive", &Damage::RandomTimeActive)
      .Field("timetemp", &Damage::timetemp)
      .Method("Active", &Damage::Active)
      .Method("ActiveE", &Damage::ActiveE)
      .Method("WaterActive", &Damage::WaterActive)
      .Method("ExplosionDamage", &Damage::ExplosionDamage);
}

void Damage::Start() {
  timetemp = static_cast<float>(Time::time());
  if (RandomTimeActive) TimeActive = Rng().Range(TimeActive * 0.5f, TimeActive);
  if (Owner) {
    Collider* mine = GetComponent<Collider>();
    Collider* owners = Owner->GetComponent<Collider>();
    if (mine && owners) Physics::IgnoreCollision(*mine, *owners);
  }
  // Of several scheduled removals the earliest wins, so scheduling it once on the first frame
  // gives the same limit as asking again every frame.
  Destroy(&gameObject(), kMaxLifetime);
}

void Damage::Update() {
  if (TimeActive > 0 && Time::time() >= timetemp + TimeActive) ActiveE();
}

void Damage::OnCollisionEnter(const Collision& collision) {
  SceneObject* other = collision.gameObject;
  if (!other) return;
  const std::string& otherTag = other->tag();
  if (HitedActive) {
    if (otherTag == "water") {
      WaterActive();
    } else if (otherTag != "Particle" && otherTag != tag()) {
      const bool player = otherTag == "Player";
      if (IsEnemy(other)) CountHit(other->transform().position());
      if (!Explosive && !player) NormalDamage(collision);
      if (player)
        ActiveE();
      else
        Active();
    }
  }
  // The removal waits for the end of the frame, so these still run after a burst above: an
  // explosive shell striking the ground bursts twice.
  if (otherTag == "Terrain") WaterActive();
  if (otherTag == "bullet") WaterActive();
}

void Damage::Burst(const Template& effect, bool explode) {
  if (effect) {
    if (SceneObject* shown = Instantiate(effect, transform().position(), transform().rotation()))
      sky::Destroy(shown, LifeTimeEffect);
  }
  if (explode) ExplosionDamage();
  sky::Destroy(&gameObject());
}

void Damage::Active() {
  Burst(Effect, Explosive);
}

void Damage::ActiveE() {
  Burst(Effect, false);
}

void Damage::WaterActive() {
  Burst(waterEffecet, Explosive);
}

void Damage::NormalDamage(const Collision& collision) {
  if (!collision.collider) return;
  const std::string& name = collision.collider->name();
  if (name == "Destroyer" || name == "PatrolBoat") {
    Relay(ParentOf(*collision.collider), DamageBase::Damage);
  } else if (DamageManager* unit = Aircraft(*collision.collider)) {
    unit->ApplyDamage(DamageBase::Damage, &gameObject());
  } else {
    Relay(collision.gameObject, DamageBase::Damage);
  }
}

void Damage::CountHit(Vec3 where) {
  // Only the gunship's rounds count, each once however many units its blast reaches.
  if (counted_ || !CompareTag(kPlayerRoundTag)) return;
  counted_ = true;
  MissionStats::AddHit(where, Time::time());
}

void Damage::ExplosionDamage() {
  const Vec3 centre = transform().position();
  std::vector<Ref<Collider>> inside;
  for (Collider* c : Physics::OverlapSphere(centre, ExplosionRadius)) {
    inside.emplace_back(c);
    if (IsEnemy(&c->gameObject())) CountHit(c->transform().position());
  }
  auto push = [&](SceneObject* unit) {
    if (!unit) return;
    if (auto* body = unit->GetComponent<Rigidbody>(); body && !body->isKinematic)
      body->AddExplosionForce(ExplosionForce, centre, ExplosionRadius, kUpwardsModifier);
  };
  for (const Ref<Collider>& entry : inside) {
    Collider* c = entry.get();
    if (!c) continue;
    const std::string& name = c->name();
    if (name == "Destroyer" || name == "PatrolBoat" || name == "house") {
      Relay(ParentOf(*c), DamageBase::Damage);
      push(ParentOf(*c));
    } else if (DamageManager* unit = Aircraft(*c)) {
      unit->ApplyDamage(DamageBase::Damage, &gameObject());
    } else if (name == "Cube") {
      Relay(ParentOf(*c), Damage1);
      push(ParentOf(*c));
    } else {
      Relay(&c->gameObject(), DamageBase::Damage);
      push(&c->gameObject());
    }
  }
}

}  // namespace sky
