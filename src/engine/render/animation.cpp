#include <cmath>
#include <set>
#include <string>
#include <string_view>

#include "platform/log.h"
#include "platform/reflect.h"
#include "platform/render.h"
#include "platform/runtime.h"

namespace sky {
namespace {

// What a clip adds to its object's local placement at a time into the clip.
struct Pose {
  Vec3 offset;
  Quat turn;
};

bool KnownClip(std::string_view name) {
  return name == "spin" || name == "bob" || name == "walk" || name == "idle" || name == "sway";
}

Pose PoseOf(std::string_view clip, float t) {
  constexpr float kTwoPi = 2.0f * Mathf::PI;
  if (clip == "spin") {
    // Rotor blades: two turns a second at speed 1.
    return {{}, Quat::AngleAxis(std::fmod(t, 1.0f) * 720.0f, Vec3::up())};
  }
  if (clip == "bob") return {{0, 0.25f * std::sin(t * kTwoPi * 0.4f), 0}, {}};
  if (clip == "walk") {
    // Two steps a second: a lift on each, and a rock from foot to foot.
    const float step = t * kTwoPi;
    return {{0, 0.06f * std::fabs(std::sin(step)), 0},
            Quat::AngleAxis(4.0f * std::sin(step), Vec3::forward())};
  }
  if (clip == "idle") return {{0, 0.015f * std::sin(t * kTwoPi * 0.3f), 0}, {}};
  if (clip == "sway") {
    const float a = 3.0f * std::sin(t * kTwoPi * 0.23f) + 1.0f * std::sin(t * kTwoPi * 0.61f);
    return {{}, Quat::AngleAxis(a, Vec3::forward())};
  }
  return {};
}

}  // namespace

void Animation::Describe(TypeInfo<Animation>& t) {
  t.Field("clip", &Animation::clip)
      .Field("playAutomatically", &Animation::playAutomatically)
      .Field("speed", &Animation::speed)
      .Method("Play", static_cast<void (Animation::*)(const std::string&)>(&Animation::Play))
      .Method("Stop", &Animation::Stop);
}

void Animation::OnEnable() {
  if (playAutomatically) Play();
}

void Animation::OnDisable() {
  Stop();
}

void Animation::Play() {
  Play(clip);
}

void Animation::Play(const std::string& name) {
  if (!KnownClip(name)) {
    static std::set<std::string, std::less<>> reported;
    if (reported.insert(name).second)
      LogWarning("animation clip \"" + name + "\" is unknown (spin, bob, walk, idle, sway)");
    return;
  }
  if (playing_ && clip == name) return;
  Unpose();
  clip = name;
  playing_ = true;
  startedAt_ = Time::time();
}

void Animation::Stop() {
  Unpose();
  playing_ = false;
}

void Animation::Unpose() {
  Transform& t = transform();
  t.SetLocalPosition(t.localPosition() - posedOffset_);
  t.SetLocalRotation((t.localRotation() * Inverse(posedTurn_)).Normalized());
  posedOffset_ = {};
  posedTurn_ = {};
}

void Animation::Sample(double time) {
  if (!playing_) return;
  const Pose pose = PoseOf(clip, static_cast<float>((time - startedAt_) * speed));
  Transform& t = transform();
  // The last pose comes off and the new one goes on, so whatever else moved the object since
  // keeps its say.
  t.SetLocalPosition(t.localPosition() - posedOffset_ + pose.offset);
  t.SetLocalRotation((t.localRotation() * Inverse(posedTurn_) * pose.turn).Normalized());
  posedOffset_ = pose.offset;
  posedTurn_ = pose.turn;
}

}  // namespace sky
