/*
 * Runs timed sequences and delayed method calls against the engine clock. A wait stores its wake
 * time in the routine's schedule, which ResumeDue later compares with the clock before resuming;
 * CallDue does the same for calls by method name, through World::Call. The code being run may
 * itself start, stop or cancel entries, so these are marked first and erased only once the pass is
 * done with the list.
 */
#include "engine/core/scheduler.h"

#include <algorithm>

#include "engine/core/clock.h"
#include "engine/core/world.h"
#include "platform/log.h"
#include "platform/reflect.h"
#include "platform/runtime.h"

namespace sky {

// Notes the current frame as well as the wake time, so even a wait of 0 seconds lasts until a
// later frame.
void Wait::await_suspend(Routine::handle_type h) const noexcept {
  Routine::Schedule& s = *h.promise().schedule;
  s.unscaled = false;
  s.wakeTime = Time::time() + seconds;
  s.afterFrame = Time::frameCount();
}

void WaitRealtime::await_suspend(Routine::handle_type h) const noexcept {
  Routine::Schedule& s = *h.promise().schedule;
  s.unscaled = true;
  s.wakeTime = Time::unscaledTime() + seconds;
  s.afterFrame = Time::frameCount();
}

// With a wake time of 0, the frame number is what decides in Due.
void NextFrame::await_suspend(Routine::handle_type h) const noexcept {
  Routine::Schedule& s = *h.promise().schedule;
  s.unscaled = false;
  s.wakeTime = 0;
  s.afterFrame = Time::frameCount();
}

RoutineId Scheduler::Start(Behaviour& owner, Routine routine, std::string name) {
  if (!routine.valid()) return {};
  if (!owner.gameObject().activeInHierarchy()) {
    LogWarning("timed sequence " + name + " not started: " + owner.gameObject().name() +
               " is inactive");
    return {};
  }
  Routine::Schedule& s = routine.Begin();
  s.leaf.resume();  // runs up to its first wait, like any call
  // A sequence that ends before its first wait is not stored, and the caller gets an empty id.
  if (routine.done()) return {};
  RoutineId id{nextId_++};
  routines_.push_back(
      Entry{id, owner.handle(), owner.gameObject().handle(), std::move(name), std::move(routine)});
  return id;
}

void Scheduler::Stop(const Behaviour& owner, std::string_view name) {
  for (auto& e : routines_)
    if (e.owner == owner.handle() && e.name == name) e.stopped = true;
  Sweep();
}

void Scheduler::Stop(RoutineId id) {
  for (auto& e : routines_)
    if (e.id.value == id.value) e.stopped = true;
  Sweep();
}

void Scheduler::StopAll(const Behaviour& owner) {
  for (auto& e : routines_)
    if (e.owner == owner.handle()) e.stopped = true;
  Sweep();
}

void Scheduler::StopAllOn(const SceneObject& object) {
  for (auto& e : routines_)
    if (e.object == object.handle()) e.stopped = true;
  Sweep();
}

bool Scheduler::Due(const Routine::Schedule& s) const {
  // A wait begun in frame 10 can end in frame 11 at the earliest, however short it is.
  if (clock_.frameCount() <= s.afterFrame) return false;
  return s.unscaled ? clock_.unscaledTime() >= s.wakeTime : clock_.time() >= s.wakeTime;
}

void Scheduler::ResumeDue() {
  ++resuming_;
  const size_t n = routines_.size();
  // Entries are reached by index, since routines_ may reallocate during a resume. resuming_ holds
  // Sweep back, so no entry changes its place.
  for (size_t i = 0; i < n; ++i) {
    if (routines_[i].stopped) continue;
    if (!Object::Resolve(routines_[i].owner)) {
      routines_[i].stopped = true;
      continue;
    }
    Routine::Schedule& s = routines_[i].routine.schedule();
    if (!Due(s)) continue;
    auto leaf = s.leaf;
    leaf.resume();  // may start or stop sequences; routines_ may grow meanwhile
    if (routines_[i].routine.done()) routines_[i].stopped = true;
  }
  --resuming_;
  Sweep();
}

void Scheduler::Sweep() {
  // While a sequence runs, its frame must not be destroyed under it.
  if (resuming_ > 0) return;
  std::erase_if(routines_, [](const Entry& e) { return e.stopped; });
}

void Scheduler::Invoke(Behaviour& owner, std::string method, float delay, float repeat) {
  calls_.push_back(
      Call{owner.handle(), std::move(method), clock_.time() + delay, repeat, nextOrder_++});
}

// Only marks the call, as this may run from inside CallDue; the erase at the end of that pass
// removes it.
void Scheduler::Cancel(const Behaviour& owner, std::string_view method) {
  for (auto& c : calls_)
    if (c.owner == owner.handle() && c.method == method) c.cancelled = true;
}

void Scheduler::CancelAll(const Behaviour& owner) {
  for (auto& c : calls_)
    if (c.owner == owner.handle()) c.cancelled = true;
}

bool Scheduler::IsInvoking(const Behaviour& owner, std::string_view method) const {
  return std::any_of(calls_.begin(), calls_.end(), [&](const Call& c) {
    return !c.cancelled && c.owner == owner.handle() && c.method == method;
  });
}

bool Scheduler::IsInvoking(const Behaviour& owner) const {
  return std::any_of(calls_.begin(), calls_.end(),
                     [&](const Call& c) { return !c.cancelled && c.owner == owner.handle(); });
}

void Scheduler::CallDue(World& world) {
  const double now = clock_.time();
  // A repeat gets a fresh order, at or above this limit, so it fires at most once a pass. Due at
  // 1.0 with repeat 0.5 while now is 2.2, it fires once, moves to 1.5 and fires again in the next
  // pass.
  const uint64_t limit = nextOrder_;
  for (;;) {
    // The earliest due call first; calls made meanwhile with no delay wait for the next pass.
    Call* next = nullptr;
    for (auto& c : calls_)
      if (!c.cancelled && c.order < limit && c.time <= now &&
          (!next || c.time < next->time || (c.time == next->time && c.order < next->order)))
        next = &c;
    if (!next) break;
    // Copied because the method may add to calls_ and move its storage. The entry is rescheduled
    // before the call, so a method can cancel its own repeat.
    Call call = *next;
    if (call.repeat > 0) {
      next->time += call.repeat;
      next->order = nextOrder_++;
    } else {
      next->cancelled = true;
    }
    auto* owner = static_cast<Behaviour*>(Object::Resolve(call.owner));
    if (!owner) continue;
    MethodCall result = world.Call(*owner, call.method, Value());
    if (result.error)
      LogError("delayed call " + call.method + " on " + owner->name() + ": " + *result.error);
  }
  std::erase_if(calls_, [](const Call& c) { return c.cancelled; });
}

}  // namespace sky
