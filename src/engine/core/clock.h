#pragma once

namespace sky {

// Game and real clocks of one run. The game clock advances by the real frame duration times the
// time scale; physics steps are spaced in game time, 0.02 s apart.
class Clock {
 public:
  static constexpr float kFixedStep = 0.02f;
  // A long stall (a debugger, a slow load) is not replayed as hundreds of physics steps.
  static constexpr float kMaxFrame = 1.0f / 3.0f;
  // The fastest the game clock may run against the real one; faster asks are held here, so a
  // frame never stands for more than kMaxFrame * kMaxTimeScale of game time.
  static constexpr float kMaxTimeScale = 100.0f;
  // Physics steps run in one frame at most; game time beyond them is not made up later.
  static constexpr int kMaxStepsPerFrame = 120;

  void BeginFrame(float realDelta) {
    if (realDelta > kMaxFrame) realDelta = kMaxFrame;
    if (realDelta < 0) realDelta = 0;
    unscaledDelta_ = realDelta;
    unscaledTime_ += realDelta;
    delta_ = realDelta * scale_;
    time_ += delta_;
    ++frame_;
  }
  // True when a physics step is due; call EnterStep/LeaveStep around it.
  bool StepDue() const { return fixedTime_ + kFixedStep <= time_ + 1e-9; }
  void EnterStep() {
    fixedTime_ += kFixedStep;
    inStep_ = true;
  }
  void LeaveStep() { inStep_ = false; }
  // Gives up the steps still due: the next one falls one step after the current game time.
  void DropDueSteps() {
    if (StepDue()) fixedTime_ = time_;
  }

  double time() const { return inStep_ ? fixedTime_ : time_; }
  float deltaTime() const { return inStep_ ? kFixedStep : delta_; }
  double unscaledTime() const { return unscaledTime_; }
  float unscaledDeltaTime() const { return unscaledDelta_; }
  float timeScale() const { return scale_; }
  void SetTimeScale(float s) { scale_ = s > kMaxTimeScale ? kMaxTimeScale : s >= 0 ? s : 0; }
  int frameCount() const { return frame_; }
  bool inStep() const { return inStep_; }

  // Where both clocks stand between frames, to carry a run's time into another clock.
  struct Reading {
    double time = 0, fixedTime = 0, unscaledTime = 0;
    float scale = 1;
    int frame = 0;
  };
  Reading reading() const { return {time_, fixedTime_, unscaledTime_, scale_, frame_}; }
  void SetReading(const Reading& r) {
    time_ = r.time;
    fixedTime_ = r.fixedTime;
    unscaledTime_ = r.unscaledTime;
    scale_ = r.scale;
    frame_ = r.frame;
  }

 private:
  double time_ = 0;
  double fixedTime_ = 0;
  double unscaledTime_ = 0;
  float delta_ = 0;
  float unscaledDelta_ = 0;
  float scale_ = 1;
  int frame_ = 0;
  bool inStep_ = false;
};

}  // namespace sky
