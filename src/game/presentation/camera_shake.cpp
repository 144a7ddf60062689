/*
 * Turns growth in the mission's hit and kill totals into a wobble written to the camera on the
 * same object. LateUpdate compares the totals with the counts it kept from the frame before, feeds
 * any growth through Add, drains the store, and derives the wobble from what is left. OnDisable
 * clears both store and wobble, so the view is not left tilted.
 */
#include "game/presentation/camera_shake.h"

#include <cmath>

#include "game/state/mission_stats.h"
#include "platform/reflect.h"
#include "platform/render.h"
#include "platform/runtime.h"
#include "platform/settings.h"

namespace sky {

void CameraShake::Add(float amount) {
  trauma = Mathf::Clamp01(trauma + amount);
}

void CameraShake::Start() {
  if (!player) player = FindObject("Player");
  // Takes the present totals as already seen; starting from zero, the first LateUpdate would shake
  // for older hits and kills.
  kills_ = static_cast<size_t>(MissionStats::totals().kills);
  hitsTaken_ = static_cast<size_t>(MissionStats::totals().hitsTaken);
  started_ = Time::time();
}

void CameraShake::LateUpdate() {
  const auto& totals = MissionStats::totals();
  const auto kills = static_cast<size_t>(totals.kills);
  const auto taken = static_cast<size_t>(totals.hitsTaken);
  if (taken > hitsTaken_) Add(hitTaken);
  // Several kills in one frame make one blow, measured from the newest of them.
  if (kills > kills_ && !MissionStats::kills().empty()) {
    const SceneObject* me = player.get();
    const float d =
        me ? Distance(me->transform().position(), MissionStats::kills().back().where) : 0;
    // Full strength up to killRange, then falling with distance: at 500 with a range of 250 the
    // blow is 0.6 * 0.5 = 0.3. The floor of 1 avoids dividing by zero.
    Add(kill * Mathf::Clamp01(killRange / Mathf::Max(d, 1.0f)));
  }
  kills_ = kills;
  hitsTaken_ = taken;

  Camera* camera = GetComponent<Camera>();
  if (Settings::reduceMotion()) trauma = 0;
  trauma = Mathf::Max(0.0f, trauma - drainPerSecond * Time::deltaTime());
  if (!camera) return;
  if (trauma <= 0) {
    camera->shake = Vec3::zero();
    return;
  }
  // Smooth wobbles on each axis, out of step with each other; the square of the store makes
  // small blows gentle.
  const float t = static_cast<float>(Time::time() - started_) * frequency;
  // A store of 0.5 gives 1.2 * 0.25 = 0.3 degrees, a quarter of the full shake.
  const float size = maxAngle * trauma * trauma;
  camera->shake = Vec3(std::sin(t * 1.0f) * std::cos(t * 0.31f), std::sin(t * 1.27f + 1.7f),
                       0.5f * std::sin(t * 0.83f + 3.1f)) *
                  size;
}

void CameraShake::OnDisable() {
  trauma = 0;
  if (Camera* camera = GetComponent<Camera>()) camera->shake = Vec3::zero();
}

void CameraShake::Describe(TypeInfo<CameraShake>& t) {
  t.Field("maxAngle", &CameraShake::maxAngle)
      .Field("hitTaken", &CameraShake::hitTaken)
      .Field("kill", &CameraShake::kill)
      .Field("killRange", &CameraShake::killRange)
      .Field("drainPerSecond", &CameraShake::drainPerSecond)
      .Field("frequency", &CameraShake::frequency)
      .Field("player", &CameraShake::player)
      .Field("trauma", &CameraShake::trauma)
      .Method("Add", &CameraShake::Add);
}

}  // namespace sky
