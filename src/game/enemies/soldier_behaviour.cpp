/*
 * Runs a soldier as a three-state machine, one state method per frame from Update. The states
 * share timeCounter and timeFlag: a cleared timeFlag makes a state's first frame set up and zero
 * the counter, and a state clears it again on leaving so that the next one does the same. Aiming
 * leads to walking, or straight to standing when moveable is false; walking leads to standing, and
 * standing back to aiming.
 */
#include "game/enemies/soldier_behaviour.h"

#include "game/enemies/line_of_sight.h"
#include "platform/physics.h"
#include "platform/reflect.h"
#include "platform/render.h"
#include "platform/runtime.h"

namespace sky {

FieldError FieldTraits<SoliderState>::Assign(SoliderState& f, const Value& v, LoadContext&) {
  // Text must match a name exactly, capitals included; other values go through ToInt, and a
  // failure leaves f as it was.
  if (const std::string* s = v.string()) {
    static constexpr std::pair<const char*, SoliderState> kNames[] = {
        {"IDLE", SoliderState::IDLE}, {"MOVE", SoliderState::MOVE}, {"SHOOT", SoliderState::SHOOT}};
    for (const auto& [name, state] : kNames)
      if (*s == name) {
        f = state;
        return std::nullopt;
      }
    return "expected IDLE, MOVE or SHOOT, got \"" + *s + "\"";
  }
  auto i = detail::ToInt(v);
  if (!i) return "expected a state name or number, got " + v.KindName();
  f = static_cast<SoliderState>(*i);
  return std::nullopt;
}

void SoldierBehaviour::Describe(TypeInfo<SoldierBehaviour>& t) {
  t.Field("player", &SoldierBehaviour::player)
      .Field("bullet", &SoldierBehaviour::bullet)
      .Field("shootPos", &SoldierBehaviour::shootPos)
      .Field("idleTime", &SoldierBehaviour::idleTime)
      .Field("moveTime", &SoldierBehaviour::moveTime)
      .Field("shootTimeRange", &SoldierBehaviour::shootTimeRange)
      .Field("rndRange", &SoldierBehaviour::rndRange)
      .Field("shootTime", &SoldierBehaviour::shootTime)
      .Field("moveSpeed", &SoldierBehaviour::moveSpeed)
      .Field("timeCounter", &SoldierBehaviour::timeCounter)
      .Field("timeFlag", &SoldierBehaviour::timeFlag)
      .Field("moveable", &SoldierBehaviour::moveable)
      .Field("shootableDistance", &SoldierBehaviour::shootableDistance)
      .Field("sState", &SoldierBehaviour::sState)
      .Field("myTransform", &SoldierBehaviour::myTransform)
      .Method("Shoot", &SoldierBehaviour::Shoot);
}

void SoldierBehaviour::Start() {
  myTransform = &gameObject();
  // Replaces whatever state the scene gave: a soldier begins by aiming.
  sState = SoliderState::SHOOT;
  if (!player) player = FindObject("Player");
}

bool SoldierBehaviour::PathBlocked(Vec3 from, Vec3 direction, float length) const {
  const SceneObject& me = gameObject();
  // Only whether something is hit matters, so no hit record is asked for; the soldier's own
  // colliders, children included, are passed over.
  return Physics::RaycastFirst(from, direction, nullptr, length, [&me](const Collider& c) {
    return !c.transform().IsChildOf(me);
  });
}

Vec3 SoldierBehaviour::Muzzle() const {
  const SceneObject* muzzle = shootPos.get();
  return (muzzle ? muzzle->transform() : transform()).position();
}

void SoldierBehaviour::Update() {
  const SceneObject* target = player.get();
  if (!target) return;
  const Vec3 at = target->transform().position();
  if (Distance(transform().position(), at) > shootableDistance) return;
  if (!ClearLineOfSight(Muzzle(), at, shootableDistance, gameObject())) return;
  switch (sState) {
    case SoliderState::IDLE: Idle(); break;
    case SoliderState::MOVE: Move(); break;
    case SoliderState::SHOOT: Aim(); break;
  }
  // Added after the state has run, so a counter zeroed on entry already holds that frame's time at
  // the next one.
  timeCounter += Time::deltaTime();
}

void SoldierBehaviour::Idle() {
  if (!timeFlag) {
    timeCounter = 0;
    timeFlag = true;
  } else if (timeCounter > idleTime) {
    timeFlag = false;
    sState = SoliderState::SHOOT;
  }
}

void SoldierBehaviour::Move() {
  Transform& me = transform();
  if (!timeFlag) {
    timeCounter = 0;
    timeFlag = true;
    // A turn of 20 to 340 degrees takes him at least 20 degrees off his old heading, to either
    // side.
    me.Rotate({0, static_cast<float>(Rng().Range(20, 340)), 0});
    return;
  }
  if (timeCounter > moveTime) {
    timeFlag = false;
    sState = SoliderState::IDLE;
    return;
  }
  const float step = Time::deltaTime() * moveSpeed;
  // Update has already returned if the player is gone, so player can be dereferenced here and in
  // Aim.
  const Vec3 toward = player->transform().position() - Muzzle();
  if (SqrLength(toward) > 0 && PathBlocked(Muzzle(), Normalized(toward), step)) {
    // No step is taken on a blocked frame, but the counter runs on, so moveTime still ends the
    // walk.
    me.Rotate({0, static_cast<float>(Rng().Range(100, 260)), 0});
    return;
  }
  if (Animation* walk = GetComponent<Animation>(); walk && !walk->isPlaying()) walk->Play();
  me.SetPosition(me.position() + me.forward() * step);
}

void SoldierBehaviour::Aim() {
  Transform& me = transform();
  if (!timeFlag) {
    // Drawn anew for each shot; with the default range the aim lasts 1 to 5 seconds.
    shootTime = Rng().Range(1.0f, shootTimeRange);
    timeCounter = 0;
    timeFlag = true;
    return;
  }
  const Vec3 at = player->transform().position();
  const Vec3 level{at.x - me.position().x, 0, at.z - me.position().z};
  if (SqrLength(level) > 0)
    me.SetRotation(Slerp(me.rotation(), Quat::LookRotation(level, me.up()),
                         kTurnRate * Time::deltaTime()));
  if (timeCounter > shootTime) {
    Shoot();
    timeFlag = false;
    sState = moveable ? SoliderState::MOVE : SoliderState::IDLE;
  }
}

// Reachable by name as well as from Aim, so it checks the player itself.
void SoldierBehaviour::Shoot() {
  const SceneObject* target = player.get();
  if (!target || !bullet) return;
  const Vec3 aim =
      target->transform().position() - transform().position() + Rng().insideUnitSphere() * rndRange;
  Instantiate(bullet, Muzzle(), Quat::LookRotation(aim));
}

}  // namespace sky
