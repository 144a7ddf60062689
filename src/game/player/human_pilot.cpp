#include "game/player/human_pilot.h"

#include <cmath>
#include <string>

#include "game/state/global_game_state.h"
#include "platform/physics.h"
#include "platform/reflect.h"
#include "platform/render.h"
#include "platform/runtime.h"
#include "platform/settings.h"

namespace sky {
namespace {

using Key = HumanHands::Key;

// The first key of an action's binding ("up" of "up, pad dpup"); mouse and pad controls are not
// for the fingers on the keyboard.
std::string FirstKey(const std::string& binding) {
  size_t start = 0;
  while (start < binding.size()) {
    size_t end = binding.find(',', start);
    if (end == std::string::npos) end = binding.size();
    std::string item = binding.substr(start, end - start);
    while (!item.empty() && item.front() == ' ') item.erase(item.begin());
    while (!item.empty() && item.back() == ' ') item.pop_back();
    if (!item.empty() && item.rfind("mouse", 0) != 0 && item.rfind("pad ", 0) != 0) return item;
    start = end + 1;
  }
  return {};
}

std::array<std::string, HumanHands::kKeys> KeysInForce() {
  static constexpr std::pair<Key, const char*> kActions[] = {{Key::NoseDown, "tilt_forward"},
                                                             {Key::NoseUp, "tilt_back"},
                                                             {Key::TurnLeft, "tilt_left"},
                                                             {Key::TurnRight, "tilt_right"},
                                                             {Key::FlyForward, "move_up"},
                                                             {Key::FlyBack, "move_down"},
                                                             {Key::Gun, "gun"},
                                                             {Key::Rockets, "rockets"},
                                                             {Key::Missiles, "missiles"}};
  std::array<std::string, HumanHands::kKeys> names;
  const std::vector<ControlAction> actions = Settings::actions();
  for (const auto& [key, id] : kActions)
    for (const ControlAction& a : actions)
      if (a.id == id) names[key] = FirstKey(a.binding);
  return names;
}

bool IsAlive(const SceneObject* o) {
  return o && o->activeInHierarchy() && (o->CompareTag("Enemy") || o->CompareTag("AirEnemy"));
}

float Degrees(float radians) {
  return radians * Mathf::Rad2Deg;
}

constexpr float kGroundLookAhead = 70;
constexpr float kGroundLookBehind = 30;
constexpr float kGroundLookSide = 50;
constexpr float kGroundClearance = 18;
constexpr float kNearTarget = 6;
// The highest the gunship climbs, as a player soon learns, less a little room.
constexpr float kCeiling = 105;
// Seconds over which a climb must gain some height to go on.
constexpr double kClimbCheck = 2;
constexpr float kClimbGain = 2;
// Seen moving faster than this (units a second, over several looks), an aircraft is not worth
// a chase; each look weighs in by this share.
constexpr float kOutrunSpeed = 60;
constexpr float kOutrunNear = 300;  // nearer than this even a jet is worth a turn after
constexpr float kPaceBlend = 0.2f;

// The top of the land (not the sea) at a point's x and z, or far below when there is none.
float LandHeight(Vec3 at) {
  RaycastHit hit;
  if (Physics::Raycast(at + Vec3(0, 400, 0), Vec3::down(), &hit, 800) && hit.gameObject &&
      hit.gameObject->CompareTag("Terrain"))
    return hit.point.y;
  return -Mathf::Infinity;
}

}  // namespace

void HumanPilot::Start() {
  if (!pilot) pilot = GetComponent<PlayerControl>();
  hands_.Bind(KeysInForce());
}

void HumanPilot::Disengage() {
  engaged = false;
  hands_.ReleaseAll(Time::time());
}

void HumanPilot::OnDisable() {
  hands_.ReleaseAll(Time::time());
  looks_.clear();
}

const HumanPilot::Look* HumanPilot::Seen() const {
  const double now = Time::time();
  const Look* seen = nullptr;
  for (const Look& look : looks_)
    if (now - look.time >= limits().reactionTime - 1e-6) seen = &look;
  return seen;
}

Vec2 HumanPilot::OffCrosshair(Vec3 world) {
  const Camera* cam = Camera::main();
  if (!cam) return {};
  const Transform& eye = cam->transform();
  const Vec3 local = Inverse(eye.rotation()) * (world - eye.position());
  return {Degrees(std::atan2(local.x, local.z)),
          Degrees(std::atan2(local.y, std::sqrt(local.x * local.x + local.z * local.z)))};
}

bool HumanPilot::Hidden(const SceneObject& enemy, Vec3 at) const {
  const Vec3 me = transform().position();
  const float distance = Distance(me, at);
  if (distance < 1) return false;
  for (const RaycastHit& hit : Physics::RaycastAll(me, (at - me) / distance, distance,
                                                   Physics::kAllLayers, false)) {
    const SceneObject* thing = hit.gameObject;
    if (!thing || thing == &gameObject() || thing->transform().IsChildOf(gameObject())) continue;
    if (thing == &enemy || thing->transform().IsChildOf(enemy)) return false;
    const SceneObject& whole = thing->transform().root();
    if (whole.CompareTag("Enemy") || whole.CompareTag("AirEnemy") || thing->CompareTag("Enemy") ||
        thing->CompareTag("AirEnemy") || thing->CompareTag("bullet") ||
        thing->CompareTag("missile"))
      continue;
    // Within a few metres of it, or within its own size: its own parts, or the ground it
    // stands on or has flown into, from which a part of it still shows.
    float near = kNearTarget;
    if (const auto* box = enemy.GetComponent<BoxCollider>())
      near = Mathf::Max(near, 0.5f * Length(Scale(box->size, enemy.transform().lossyScale())));
    return hit.distance < distance - near;
  }
  return false;
}

void HumanPilot::LookAtScreen(double now) {
  const HumanLimits& L = limits();
  // The aim error wanders: each look pulls it back toward nothing and gives it a random push,
  // so over the drift time it keeps a spread of about aimError degrees.
  const float pull = Mathf::Clamp01(L.lookInterval / L.aimDriftTime);
  const float push = L.aimError * std::sqrt(2 * pull);
  aimError_ = aimError_ * (1 - pull) + Vec2{dice_.Range(-push, push), dice_.Range(-push, push)};

  Look look;
  look.time = now;
  const Vec3 me = transform().position();
  const Look* last = looks_.empty() ? nullptr : &looks_.back();
  for (const char* tag : {"AirEnemy", "Enemy"})
    for (SceneObject* enemy : FindObjectsWithTag(tag)) {
      const Vec3 at = enemy->transform().position();
      const float distance = Distance(me, at);
      if (distance > L.sightRange) continue;
      // The error turns the whole line of sight a little, so it grows with the distance.
      const Vec3 toward = at - me;
      const Quat wander = Quat::Euler(Vec3(-aimError_.y, aimError_.x, 0));
      Sighting s{Ref<SceneObject>(enemy), me + wander * toward, {}, {}, tag[0] == 'A', distance,
                 Hidden(*enemy, at)};
      if (last)
        for (const Sighting& before : last->enemies)
          if (before.enemy.get() == enemy && now > last->time) {
            s.velocity = (s.position - before.position) / static_cast<float>(now - last->time);
            s.pace = Lerp(before.pace, s.velocity, kPaceBlend);
          }
      look.enemies.push_back(std::move(s));
    }
  look.health =
      GlobalGameState::maxHealth > 0 ? GlobalGameState::myhealth / GlobalGameState::maxHealth : 0;
  look.ammunition = Mathf::Min(
      static_cast<float>(GlobalGameState::c_bulletCount) / GlobalGameState::kFullBullets,
      static_cast<float>(GlobalGameState::c_missileCount) / GlobalGameState::kFullMissiles);
  if (const PlayerControl* p = pilot.get())
    if (const WeaponLauncher* rail = p->gm_WeaponLauncher.get()) look.locked = bool(rail->target);
  looks_.push_back(std::move(look));
  // Only what is within a reaction time, and the one look just before it, matter.
  while (looks_.size() > 2 && now - looks_[1].time >= L.reactionTime) looks_.pop_front();
}

void HumanPilot::Update() {
  const double now = Time::time();
  if (!engaged || !pilot || !PlayerControl::LetsGo) {
    hands_.ReleaseAll(now);
    yawKnown_ = false;
    return;
  }
  // How fast the world turns past the screen: the pilot feels its own turn.
  const float yaw = transform().eulerAngles().y;
  const float dt = Time::deltaTime();
  if (yawKnown_ && dt > 0) yawRate_ = Mathf::DeltaAngle(lastYaw_, yaw) / dt;
  lastYaw_ = yaw;
  yawKnown_ = true;

  if (now >= nextLook_) {
    LookAtScreen(now);
    nextLook_ = now + limits().lookInterval;
  }
  if (const Look* seen = Seen()) Fly(*seen, now);
}

void HumanPilot::Fly(const Look& seen, double now) {
  const HumanLimits& L = limits();
  const Vec3 me = transform().position();

  // The nearest enemy it saw; it keeps at one while it is still there and not much farther.
  // One in plain sight goes before one behind a house or a hill.
  const Sighting* pick = nullptr;
  const auto better = [](const Sighting& a, const Sighting* b) {
    if (!b) return true;
    if (a.hidden != b->hidden) return !a.hidden;
    return a.distance < b->distance;
  };
  for (const Sighting& s : seen.enemies)
    if (IsAlive(s.enemy.get()) && better(s, pick)) pick = &s;
  if (target_)
    for (const Sighting& s : seen.enemies)
      if (s.enemy.get() == target_.get() && pick && (!s.hidden || pick->hidden) &&
          s.distance < pick->distance * 1.3f)
        pick = &s;
  target_ = pick ? pick->enemy : Ref<SceneObject>();

  if (seen.health < L.medkitAt && now >= nextMedkit_) {
    if (Button* medkit = medkitButton.get()) medkit->Click();
    nextMedkit_ = now + L.medkitInterval;
  }
  if (seen.ammunition < L.refillAt && now >= nextRefill_) {
    if (Button* refill = refillButton.get()) refill->Click();
    nextRefill_ = now + L.medkitInterval;
  }

  bool left = false, right = false, noseUp = false, noseDown = false;
  bool forward = true, back = false, gun = false, rockets = false;
  if (pick) {
    // Where it will be when the rounds get there, from where it was seen.
    const float flight = pick->distance / shotSpeed;
    const float ahead = static_cast<float>(now - seen.time) + flight * L.leadShare;
    const Vec3 guess = pick->position + pick->velocity * ahead;
    const Vec2 off = OffCrosshair(guess);
    // Turn: ask for a turn rate that grows with the error, and press toward it or against the
    // turn already under way.
    const float wanted = Mathf::Clamp(off.x * turnGain, -60.0f, 60.0f);
    const float slack = 4 + 0.1f * Mathf::Abs(wanted);
    right = wanted - yawRate_ > slack;
    left = wanted - yawRate_ < -slack;
    // Nose: tap it toward the target; a released key brings the nose back level.
    const float deadZone = pitchDeadZone;
    noseUp = off.y > deadZone;
    noseDown = off.y < -deadZone;

    Vec3 apart = pick->position - me;
    const float rise = apart.y;
    apart.y = 0;
    const float level = Length(apart);
    const float elevation = Degrees(std::atan2(Mathf::Abs(rise), level));
    // Too steep to aim at, far above or below: the nose reaches only so far.
    if (elevation > steepest + 5) steep_ = true;
    if (elevation < steepest) steep_ = false;
    const float roomNeeded =
        Mathf::Max(closeIn, Mathf::Abs(rise) / std::tan(steepest * Mathf::Deg2Rad));
    // Behind something: close in, and if it is still hidden fly on over it, to see it past
    // what is in the way (hovering near something hidden shows nothing new).
    const float keep =
        pick->hidden ? 0 : Mathf::Max(pick->air ? standOff : standOff * 1.2f, roomNeeded);
    // A jet is far faster than the gunship: chasing one only leads away from the fight, and it
    // comes back on its own. Unless it is near, turn to face it and wait.
    const bool outrun =
        pick->air && Length(pick->pace) > kOutrunSpeed && pick->distance > kOutrunNear;
    forward = level > keep && Mathf::Abs(off.x) < 50 && !outrun;
    back = level < closeIn && !pick->hidden;
    if (!steep_) toppedOut_ = false;
    if (steep_ && rise > 0 && !toppedOut_) {
      // Climbing toward it: a climb that gains nothing over a while has reached the top, which
      // a player sees on the screen as the land below staying as it is.
      if (now >= climbCheck_) {
        if (climbCheck_ > 0 && now - climbCheck_ < kClimbCheck && me.y < climbFrom_ + kClimbGain)
          toppedOut_ = true;
        climbFrom_ = me.y;
        climbCheck_ = now + kClimbCheck;
      }
    } else {
      climbCheck_ = 0;
    }
    if (steep_) {
      // Far above: the nose up and flying on is how the gunship climbs toward its height; at
      // the top of the climb, or far below, back away on the level until there is room.
      const bool climb = rise > 0 && me.y < kCeiling && !toppedOut_;
      noseUp = climb;
      noseDown = false;
      forward = climb;
      back = !climb;
    }
    // Fire while it sits under the crosshair: within the target's own size and a little more.
    const float size =
        Degrees(std::atan2(pick->air ? 3.0f : 5.0f, Mathf::Max(pick->distance, 1.0f)));
    const bool onCrosshair = Mathf::Abs(off.x) < size + 1 && Mathf::Abs(off.y) < size + 1;
    gun = onCrosshair && !pick->hidden && pick->distance < gunRange;
    rockets = onCrosshair && !pick->hidden && !pick->air && pick->distance < rocketRange;
  }

  // The land below or ahead rising toward its height: pull the nose up and keep going. A
  // hillside that rises above the highest the gunship climbs is no way through: turn toward
  // the lower side and back off from it, rather than press into it.
  Vec3 ahead = transform().forward();
  ahead.y = 0;
  if (SqrLength(ahead) > 0) ahead = Normalized(ahead);
  const Vec3 side = Cross(Vec3::up(), ahead);  // to the right
  const float under = LandHeight(me);
  const float before = LandHeight(me + ahead * kGroundLookAhead);
  if (Mathf::Max(under, before) + kGroundClearance > me.y) {
    noseUp = true;
    noseDown = false;
    if (before + kGroundClearance > kCeiling) {
      // The side is chosen once and kept until the way is clear.
      if (escapeSide_ == 0)
        escapeSide_ =
            LandHeight(me + side * kGroundLookSide) < LandHeight(me - side * kGroundLookSide) ? 1
                                                                                            : -1;
      right = escapeSide_ > 0;
      left = escapeSide_ < 0;
      forward = false;
      back = LandHeight(me - ahead * kGroundLookBehind) + kGroundClearance < me.y;
    } else {
      escapeSide_ = 0;
      forward = true;
      back = false;
    }
  } else {
    escapeSide_ = 0;
  }
  if (back && LandHeight(me - ahead * kGroundLookBehind) + kGroundClearance > me.y) {
    back = false;
    // No room behind to back off from something too steep below: fly on past it and come
    // round, rather than hang over it under its fire.
    if (steep_) forward = true;
  }

  hands_.Want(Key::TurnLeft, left, now);
  hands_.Want(Key::TurnRight, right, now);
  hands_.Want(Key::NoseUp, noseUp, now);
  hands_.Want(Key::NoseDown, noseDown, now);
  hands_.Want(Key::FlyForward, forward, now);
  hands_.Want(Key::FlyBack, back, now);
  hands_.Want(Key::Gun, gun, now);
  hands_.Want(Key::Rockets, rockets, now);
  // A missile for a lock: a short press, then the key comes up again.
  hands_.Want(Key::Missiles, seen.locked && !hands_.held(Key::Missiles), now);
}

void HumanPilot::Describe(TypeInfo<HumanPilot>& t) {
  t.Field("engaged", &HumanPilot::engaged)
      .Field("standOff", &HumanPilot::standOff)
      .Field("closeIn", &HumanPilot::closeIn)
      .Field("gunRange", &HumanPilot::gunRange)
      .Field("rocketRange", &HumanPilot::rocketRange)
      .Field("shotSpeed", &HumanPilot::shotSpeed)
      .Field("turnGain", &HumanPilot::turnGain)
      .Field("pitchDeadZone", &HumanPilot::pitchDeadZone)
      .Field("steepest", &HumanPilot::steepest)
      .Field("pilot", &HumanPilot::pilot)
      .Field("medkitButton", &HumanPilot::medkitButton)
      .Field("refillButton", &HumanPilot::refillButton)
      .Method("Engage", &HumanPilot::Engage)
      .Method("Disengage", &HumanPilot::Disengage);
}

}  // namespace sky
