/*
 * Runs the particle simulation with fixed numbers and compares particle counts, sizes, colours and
 * positions with values worked out by hand. Play starts an effect and returns an id, Update moves
 * time on, and AppendBillboards adds the live particles to a list. An effect stays alive while it
 * has live particles, even when it no longer emits. The pool has a fixed capacity, and particles
 * that do not fit are counted as dropped.
 */
#include "engine/gfx/particle_system.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace sky::gfx {
namespace {

// A single stream with exact numbers, to check the simulation itself.
ParticleEffect Stream(int burst, float rate, float duration, float lifetime) {
  // Equal minimum and maximum lifetimes take chance out of when particles die. `burst` particles
  // appear at once; `rate` adds more per second for `duration` seconds, or without end when that
  // is negative.
  ParticleEmitterDesc d;
  d.burst = burst;
  d.rate = rate;
  d.duration = duration;
  d.lifetimeMin = d.lifetimeMax = lifetime;
  d.sizeStart = 1.0f;
  d.sizeEnd = 3.0f;
  d.colorStart = {1, 0, 0, 1};
  d.colorEnd = {0, 0, 1, 0};
  return {{d}};
}

void Simulate(ParticleSystem& system, float seconds, float step = 1.0f / 60.0f) {
  // The small margin stops rounding from adding a step: sixty additions of 1/60 may end just below
  // 1.
  for (float t = 0; t < seconds - 1e-6f; t += step) system.Update(step);
}

TEST(ParticleSystemTest, ParticlesLiveTheirLifetimeAndThenTheEffectEnds) {
  ParticleSystem system;
  ParticleEffectId id = system.Play(Stream(10, 0, 0, 1.0f), {});
  // The burst is there as soon as Play returns, before the first Update.
  EXPECT_EQ(system.liveCount(), 10u);
  system.Update(0.9f);
  EXPECT_EQ(system.liveCount(), 10u);
  EXPECT_TRUE(system.IsAlive(id));
  // The age is now 1.1 s, past the lifetime of 1 s.
  system.Update(0.2f);
  EXPECT_EQ(system.liveCount(), 0u);
  EXPECT_FALSE(system.IsAlive(id));
}

TEST(ParticleSystemTest, SizeAndColourChangeOverLife) {
  ParticleSystem system;
  system.Play(Stream(1, 0, 0, 2.0f), {});
  std::vector<Billboard> out;
  system.AppendBillboards(out);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_FLOAT_EQ(out[0].size, 1.0f);
  EXPECT_EQ(out[0].color, (Color{1, 0, 0, 1}));
  system.Update(1.0f);
  out.clear();
  system.AppendBillboards(out);
  ASSERT_EQ(out.size(), 1u);
  // Half way through a life of 2 s the size is half way from 1 to 3, and red and alpha are half
  // way from 1 to 0.
  EXPECT_FLOAT_EQ(out[0].size, 2.0f);
  EXPECT_NEAR(out[0].color.r, 0.5f, 1e-5f);
  EXPECT_NEAR(out[0].color.a, 0.5f, 1e-5f);
}

TEST(ParticleSystemTest, RateEmissionFollowsRateAndDurationAndStops) {
  ParticleSystem system;
  ParticleEffectId timed = system.Play(Stream(0, 20, 0.5f, 100.0f), {});
  Simulate(system, 2.0f);
  EXPECT_EQ(system.liveCount(), 10u) << "20 per second for half a second";

  ParticleSystem endless;
  ParticleEffectId smoke = endless.Play(Stream(0, 20, -1, 100.0f), {});
  Simulate(endless, 1.0f);
  EXPECT_NEAR(static_cast<float>(endless.liveCount()), 20.0f, 1.0f);
  endless.Stop(smoke);
  Simulate(endless, 1.0f);
  EXPECT_NEAR(static_cast<float>(endless.liveCount()), 20.0f, 1.0f) << "stopping kills nothing";
  EXPECT_TRUE(endless.IsAlive(smoke));
  // Its emission ended after 0.5 s, but the particles live for 100 s and keep the effect alive.
  EXPECT_TRUE(system.IsAlive(timed));
}

TEST(ParticleSystemTest, PoolNeverGrowsAndCountsWhatDidNotFit) {
  ParticleSystem system(50);
  system.Play(Stream(40, 0, 0, 10.0f), {});
  system.Play(Stream(40, 0, 0, 10.0f), {});
  EXPECT_EQ(system.liveCount(), 50u);
  // The second burst finds room for 10 of its 40 particles; the other 30 are dropped.
  EXPECT_EQ(system.droppedCount(), 30u);
  system.Play(Stream(0, 1000, -1, 10.0f), {});
  Simulate(system, 1.0f);
  EXPECT_EQ(system.liveCount(), 50u);
  // Space freed by dying particles is used again.
  system.Update(10.0f);
  // Half a second at 1000 per second offers far more than the 50 places.
  Simulate(system, 0.5f);
  EXPECT_EQ(system.liveCount(), 50u);
}

TEST(ParticleSystemTest, MovingEmitterLeavesAnUnbrokenTrail) {
  ParticleSystem system;
  ParticleEffect trail = Stream(0, 100, -1, 10.0f);
  ParticleEffectId id = system.Play(trail, {0, 0, 0});
  // Moving before the update gives the emitter a path from 0 to 10 m to spread its new particles
  // along.
  system.Move(id, {0, 0, 10});
  system.Update(0.1f);  // ten puffs over ten metres
  std::vector<Billboard> out;
  system.AppendBillboards(out);
  ASSERT_EQ(out.size(), 10u);
  std::vector<float> z;
  for (const Billboard& b : out) z.push_back(b.position.z);
  std::sort(z.begin(), z.end());
  // Puff i of ten sits i tenths along the path, so the first is at 1 m and the last at the new
  // position. Placing them all at the new position would leave a gap for each frame.
  EXPECT_NEAR(z.front(), 1.0f, 1e-3f);
  EXPECT_NEAR(z.back(), 10.0f, 1e-3f);
  for (size_t i = 1; i < z.size(); ++i) EXPECT_NEAR(z[i] - z[i - 1], 1.0f, 1e-3f);
}

TEST(ParticleSystemTest, GravityAndDragShapeTheFlight) {
  ParticleEffect thrown = Stream(1, 0, 0, 10.0f);
  // Fixed speed and no spread send the particle exactly along the direction given to Play.
  thrown.emitters[0].speedMin = thrown.emitters[0].speedMax = 10.0f;
  thrown.emitters[0].spread = 0.0f;
  thrown.emitters[0].gravity = {0, -10, 0};
  ParticleEffect slowed = thrown;
  slowed.emitters[0].gravity = {};
  slowed.emitters[0].drag = 1.0f;

  ParticleSystem system;
  system.Play(thrown, {}, Vec3::up());
  system.Play(slowed, {}, Vec3::right());
  auto positions = [&] {
    std::vector<Billboard> out;
    system.AppendBillboards(out);
    return out;
  };
  // Short steps keep the error of stepwise motion small against the tolerances below.
  Simulate(system, 1.0f, 1.0f / 240.0f);
  std::vector<Billboard> at1 = positions();
  Simulate(system, 1.0f, 1.0f / 240.0f);
  std::vector<Billboard> at2 = positions();
  ASSERT_EQ(at1.size(), 2u);
  ASSERT_EQ(at2.size(), 2u);
  // Thrown up at 10 m/s against 10 m/s^2: top of the arc (5 m) after one second, back down after
  // two. Drag of 1/s: 10 (1 - 1/e) = 6.3 m after one second, 8.6 m after two.
  auto thrownAt = [](const std::vector<Billboard>& v) {
    // The thrown particle goes straight up, so its x stays exactly 0; that tells the two apart
    // without relying on their order in the list.
    return v[0].position.x == 0 ? v[0] : v[1];
  };
  auto slowedAt = [](const std::vector<Billboard>& v) {
    return v[0].position.x == 0 ? v[1] : v[0];
  };
  EXPECT_NEAR(thrownAt(at1).position.y, 5.0f, 0.1f);
  EXPECT_NEAR(thrownAt(at2).position.y, 0.0f, 0.2f);
  EXPECT_NEAR(slowedAt(at1).position.x, 6.3f, 0.1f);
  EXPECT_NEAR(slowedAt(at2).position.x, 8.6f, 0.1f);
}

}  // namespace
}  // namespace sky::gfx
