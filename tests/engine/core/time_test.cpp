/*
 * Checks how scaled play time drives fixed steps, coroutine waits, delayed calls and delayed
 * destruction. A recording component on a fresh object is run through frames of 1/60 s, and its
 * fields are compared with the play time those frames hold. Sleep and Tick are started by the
 * names registered in Describe.
 */
#include <limits>

#include "core_fixture.h"
#include "platform/reflect.h"

namespace sky::test {
namespace {

class Stepper : public Behaviour {
  SKY_COMPONENT(Stepper)
 public:
  int steps = 0;
  float stepDelta = 0;
  // Negative until Sleep gets past its wait, so an unfinished wait differs from one that ended at
  // time 0.
  double waitedUntil = -1;
  bool ticked = false;
  void FixedUpdate() override {
    ++steps;
    // Inside a step deltaTime is the step's length; read after a frame it is the scaled frame
    // length.
    stepDelta = Time::deltaTime();
  }
  Routine Sleep(float seconds) {
    co_await Wait(seconds);
    waitedUntil = Time::time();
  }
  void Tick() { ticked = true; }
};
void Stepper::Describe(TypeInfo<Stepper>& t) {
  t.Method("Sleep", &Stepper::Sleep).Method("Tick", &Stepper::Tick);
}

struct ScaleCase {
  float scale;
  int frames;
  int expectedSteps;
};

class TimeScaleTest : public CoreTest, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(TimeScaleTest, PhysicsStepsFollowScaledTime) {
  auto* s = CreateObject("s")->AddComponent<Stepper>();
  Time::SetTimeScale(GetParam().scale);
  Frames(GetParam().frames);
  EXPECT_EQ(s->steps, GetParam().expectedSteps);
  if (s->steps > 0) {
    EXPECT_FLOAT_EQ(s->stepDelta, 0.02f) << "a step lasts 0.02 s whatever the scale";
  }
  EXPECT_NEAR(Time::deltaTime(), GetParam().scale / 60.0f, 1e-7);
}

// At scale 1, 60 frames hold 1 / 0.02 = 50 steps. At 0.002 a single step takes 600 frames, so 599
// and 601 sit one frame either side of the boundary, where rounding cannot decide the result.
INSTANTIATE_TEST_SUITE_P(Scales, TimeScaleTest,
                         ::testing::Values(ScaleCase{1, 60, 50},       // 1 s of play
                                           ScaleCase{0.002f, 599, 0},  // 0.00998 s of play
                                           ScaleCase{0.002f, 601, 1}, ScaleCase{0, 600, 0}));

// However fast a script or a rule asks the game to run, a frame finishes with a bounded number
// of steps and the clocks stay finite.
TEST_F(CoreTest, TimeScaleHasACeilingAndAFrameABoundedNumberOfSteps) {
  auto* s = CreateObject("s")->AddComponent<Stepper>();
  const struct {
    float asked;
    float kept;
  } cases[] = {{1e6f, Clock::kMaxTimeScale},
               {std::numeric_limits<float>::infinity(), Clock::kMaxTimeScale},
               {std::numeric_limits<float>::quiet_NaN(), 0},
               {-5, 0},
               {40, 40}};
  for (const auto& c : cases) {
    Time::SetTimeScale(c.asked);
    EXPECT_EQ(Time::timeScale(), c.kept) << c.asked;
  }
  // The longest frame at the ceiling holds more steps than a frame may run.
  Time::SetTimeScale(1e30f);
  const int before = s->steps;
  // The second asked for is cut to kMaxFrame, so the clock moves by kMaxFrame times kMaxTimeScale
  // even though the steps stop at their own limit.
  runtime.RunFrame(1.0f);
  EXPECT_EQ(s->steps - before, Clock::kMaxStepsPerFrame);
  EXPECT_NEAR(Time::time(), Clock::kMaxFrame * Clock::kMaxTimeScale, 1e-3);
  // The steps given up are not owed: the next short frame runs what its own time holds.
  Time::SetTimeScale(1);
  runtime.RunFrame(0.02f);
  EXPECT_EQ(s->steps - before, Clock::kMaxStepsPerFrame + 1);
}

TEST_F(CoreTest, WaitsAndDelayedCallsCountScaledTime) {
  auto* s = CreateObject("s")->AddComponent<Stepper>();
  s->StartCoroutine("Sleep", Value(1.0));
  s->Invoke("Tick", 1.0f);
  Time::SetTimeScale(0);
  Frames(600);
  EXPECT_LT(s->waitedUntil, 0) << "at time scale 0 a wait never ends";
  EXPECT_FALSE(s->ticked);
  Time::SetTimeScale(1);
  // 61 frames are about 1.017 s; the spare frame keeps rounding from leaving the clock just short
  // of 1 s.
  Frames(61);
  EXPECT_GE(s->waitedUntil, 1.0);
  EXPECT_TRUE(s->ticked);
}

TEST_F(CoreTest, DelayedCallsAreCancelledByName) {
  auto* s = CreateObject("s")->AddComponent<Stepper>();
  s->Invoke("Tick", 0.5f);
  EXPECT_TRUE(s->IsInvoking("Tick"));
  s->CancelInvoke("Tick");
  EXPECT_FALSE(s->IsInvoking("Tick"));
  Frames(60);
  EXPECT_FALSE(s->ticked);
}

TEST_F(CoreTest, SequencesStopWithTheirObject) {
  auto* a = CreateObject("a")->AddComponent<Stepper>();
  auto* b = CreateObject("b")->AddComponent<Stepper>();
  a->StartCoroutine("Sleep", Value(0.5));
  b->StartCoroutine("Sleep", Value(0.5));
  a->gameObject().SetActive(false);
  Destroy(&b->gameObject());
  // The object of b is gone after this frame, so the checks that follow look at a alone.
  Frames(1);
  EXPECT_EQ(runtime.world().scheduler().routineCount(), 0u);
  a->gameObject().SetActive(true);
  Frames(60);
  EXPECT_LT(a->waitedUntil, 0) << "switching the object off stopped the sequence for good";
}

TEST_F(CoreTest, DelayedDestructionTakesTheEarliestTime) {
  SceneObject* o = CreateObject("o");
  Ref<SceneObject> ref(o);
  Destroy(o, 2);
  Destroy(o, 0.5f);
  Destroy(o, 3);
  // 29 frames reach 0.483 s and 31 reach 0.517 s, either side of the 0.5 s request; the later call
  // asking for 3 s does not postpone it.
  Frames(29);
  EXPECT_TRUE(ref);
  Frames(2);
  EXPECT_FALSE(ref);
}

}  // namespace
}  // namespace sky::test
