#pragma once

#include <cmath>
#include <vector>

#include "platform/math.h"

namespace sky::bench {

// The falling pile both frame benchmarks simulate: boxes and balls dropped in layers onto a
// ground box, each layer a little offset so that the pile tumbles.
struct PileBody {
  Vec3 position;
  bool ball = false;
};

inline constexpr int kPileBodies = 200;
inline constexpr Vec3 kGroundSize{40, 1, 40};
inline constexpr float kBoxSize = 1.0f;
inline constexpr float kBallRadius = 0.5f;
// Frames of one run: five seconds of game time, one physics step each.
inline constexpr int kPileFrames = 250;

inline std::vector<PileBody> PileBodies() {
  std::vector<PileBody> out;
  for (int i = 0; i < kPileBodies; ++i) {
    const int layer = i / 25, row = i / 5 % 5, column = i % 5;
    const float shift = 0.3f * static_cast<float>(layer % 2);
    out.push_back({{static_cast<float>(column) * 1.6f - 3.2f + shift, 2.0f + 1.6f * layer,
                    static_cast<float>(row) * 1.6f - 3.2f + shift},
                   (i + layer) % 2 == 1});
  }
  return out;
}

// Units circling the pile as real units fly: static colliders moved by their transforms, each
// probing ahead and below with a ray and feeling around with a sphere every frame.
inline constexpr int kProbers = 100;
inline constexpr float kProberRing = 30, kProberHeight = 3, kProberSize = 2;
inline constexpr float kAheadRay = 20, kBelowRay = 10, kFeelRadius = 4;

struct ProberPose {
  Vec3 position, forward;
};

// Where unit `i` is at frame `frame`.
inline ProberPose ProberAt(int i, int frame) {
  const float a = 6.2831853f * static_cast<float>(i) / kProbers + 0.01f * static_cast<float>(frame);
  return {{kProberRing * std::cos(a), kProberHeight, kProberRing * std::sin(a)},
          {-std::sin(a), 0, std::cos(a)}};
}

}  // namespace sky::bench
