#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene.h"

namespace sky {

class Clock;
class World;

// Timed sequences and delayed calls of every behaviour. Both hold handles, never pointers, so
// an entry whose behaviour is gone is simply dropped.
class Scheduler {
 public:
  explicit Scheduler(Clock& clock) : clock_(clock) {}

  RoutineId Start(Behaviour& owner, Routine routine, std::string name);
  void Stop(const Behaviour& owner, std::string_view name);
  void Stop(RoutineId id);
  void StopAll(const Behaviour& owner);
  void StopAllOn(const SceneObject& object);
  // Resumes every sequence that is due; sequences started meanwhile wait for the next pass.
  void ResumeDue();

  void Invoke(Behaviour& owner, std::string method, float delay, float repeat);
  void Cancel(const Behaviour& owner, std::string_view method);
  void CancelAll(const Behaviour& owner);
  bool IsInvoking(const Behaviour& owner, std::string_view method) const;
  bool IsInvoking(const Behaviour& owner) const;
  // Calls every delayed call that is due, earliest first.
  void CallDue(World& world);

  size_t routineCount() const { return routines_.size(); }

 private:
  struct Entry {
    RoutineId id;
    Handle owner;
    Handle object;
    std::string name;
    Routine routine;
    bool stopped = false;
  };
  struct Call {
    Handle owner;
    std::string method;
    double time;
    float repeat;  // < 0: once
    uint64_t order;
    bool cancelled = false;
  };
  bool Due(const Routine::Schedule& s) const;
  void Sweep();

  Clock& clock_;
  std::vector<Entry> routines_;
  std::vector<Call> calls_;
  uint64_t nextId_ = 1;
  uint64_t nextOrder_ = 1;
  int resuming_ = 0;
};

}  // namespace sky
