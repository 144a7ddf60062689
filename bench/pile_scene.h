#pragma once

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

}  // namespace sky::bench
