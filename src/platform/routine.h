#pragma once

#include <coroutine>
#include <exception>
#include <utility>

namespace sky {

// A timed sequence: a coroutine owned by one behaviour that waits in scaled game time.
//
//   Routine RewardedAds() {
//     RewardPanal->SetActive(true);
//     co_await Wait(5);
//     RewardPanal->SetActive(false);
//   }
//
// Start it with Behaviour::StartCoroutine. It stops when its object is switched off or
// destroyed. A routine may co_await another routine, which runs to its end first.
class Routine {
 public:
  struct promise_type;
  using handle_type = std::coroutine_handle<promise_type>;

  // Where a chain of nested routines is waiting; kept in the outermost routine's promise.
  struct Schedule {
    handle_type leaf;       // the innermost routine, the one to resume
    double wakeTime = 0;    // game clock (scaled or unscaled, see below) to resume at
    bool unscaled = false;  // wait counts real time instead of game time
    int afterFrame = -1;    // resumes only in a frame later than this one
  };

  struct promise_type {
    Schedule* schedule = nullptr;  // shared with the outermost routine
    Schedule ownSchedule;
    std::coroutine_handle<> continuation;

    Routine get_return_object() { return Routine(handle_type::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(handle_type h) noexcept {
        auto& p = h.promise();
        if (p.continuation) {
          // Hand control back to the routine that awaited this one.
          p.schedule->leaf = handle_type::from_address(p.continuation.address());
          return p.continuation;
        }
        return std::noop_coroutine();
      }
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };

  Routine() = default;
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  ~Routine() {
    if (handle_) handle_.destroy();
  }

  bool valid() const { return static_cast<bool>(handle_); }
  bool done() const { return !handle_ || handle_.done(); }

  // Makes this routine the outermost of a chain, ready to be resumed by the scheduler.
  Schedule& Begin() {
    handle_.promise().schedule = &handle_.promise().ownSchedule;
    handle_.promise().ownSchedule.leaf = handle_;
    return handle_.promise().ownSchedule;
  }
  Schedule& schedule() { return *handle_.promise().schedule; }

  // Awaiting a routine runs it inside the awaiting one.
  bool await_ready() const noexcept { return done(); }
  template <class P>
  std::coroutine_handle<> await_suspend(std::coroutine_handle<P> awaiting) noexcept {
    auto& child = handle_.promise();
    child.schedule = awaiting.promise().schedule;
    child.continuation = awaiting;
    child.schedule->leaf = handle_;
    return handle_;
  }
  void await_resume() const noexcept {}

 private:
  explicit Routine(handle_type h) : handle_(h) {}
  handle_type handle_;
};

// Suspends the routine for a number of seconds of scaled game time. At time scale 0 it never
// ends; a wait of 0 or less resumes at the next pass.
struct Wait {
  explicit Wait(double seconds) : seconds(seconds) {}
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::handle_type h) const noexcept;
  void await_resume() const noexcept {}
};

// Suspends the routine for seconds of real time, whatever the time scale.
struct WaitRealtime {
  explicit WaitRealtime(double seconds) : seconds(seconds) {}
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::handle_type h) const noexcept;
  void await_resume() const noexcept {}
};

// Suspends the routine until the next frame's pass of timed sequences.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::handle_type h) const noexcept;
  void await_resume() const noexcept {}
};

}  // namespace sky
