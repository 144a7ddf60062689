#pragma once

namespace sky {

// What game rules ask of the device between frames: to quit, a frame rate, a busy indicator.
// The application loop reads it; the UI system draws the indicator.
class DeviceState {
 public:
  static DeviceState& Shared();

  void RequestQuit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }
  // Negative rates mean "as fast as the display allows", like 0.
  void SetTargetFrameRate(int fps) { targetFrameRate_ = fps < 0 ? 0 : fps; }
  int targetFrameRate() const { return targetFrameRate_; }
  void SetBusyIndicator(bool shown) { busyIndicator_ = shown; }
  bool busyIndicatorShown() const { return busyIndicator_; }

  // Back to the state of a fresh start (a new run, a test).
  void Reset() { *this = DeviceState(); }

 private:
  bool quitRequested_ = false;
  int targetFrameRate_ = 0;
  bool busyIndicator_ = false;
};

}  // namespace sky
