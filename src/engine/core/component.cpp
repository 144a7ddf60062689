/*
 * Passes requests made on a component to the world that owns its object: enabling goes to the
 * world itself, coroutines and delayed calls to the world's scheduler. Starting or scheduling by
 * name first looks the method up in the component's reflected type, so an unknown name is logged
 * here and goes no further. Stopping, cancelling and querying hand the name on unchecked.
 */
#include "engine/core/world.h"
#include "platform/log.h"
#include "platform/reflect.h"
#include "platform/scene.h"

namespace sky {

void Component::SetEnabled(bool enabled) {
  owner_->world().SetEnabled(*this, enabled);
}

RoutineId Behaviour::StartCoroutine(Routine routine) {
  return gameObject().world().scheduler().Start(*this, std::move(routine), "");
}

RoutineId Behaviour::StartCoroutine(std::string_view method) {
  return StartCoroutine(method, Value());
}

// The method is called right away with the argument, and the routine it returns goes to the
// scheduler. A name that is unknown or not a routine, or a call that reports an error, is logged
// and gives a default RoutineId.
RoutineId Behaviour::StartCoroutine(std::string_view method, const Value& argument) {
  const MethodDesc* m = type().FindMethod(method);
  if (!m || !m->routine) {
    LogError(type().name + " has no timed sequence " + std::string(method));
    return {};
  }
  MethodCall call = m->call(*this, argument);
  if (call.error) {
    LogError("timed sequence " + std::string(method) + ": " + *call.error);
    return {};
  }
  // The name goes along so that the routine can later be stopped by it; the overload taking a
  // Routine passes an empty one.
  return gameObject().world().scheduler().Start(*this, std::move(call.routine),
                                                std::string(method));
}

void Behaviour::StopCoroutine(std::string_view method) {
  gameObject().world().scheduler().Stop(*this, method);
}
void Behaviour::StopCoroutine(RoutineId id) {
  gameObject().world().scheduler().Stop(id);
}
void Behaviour::StopAllCoroutines() {
  gameObject().world().scheduler().StopAll(*this);
}

void Behaviour::Invoke(std::string_view method, float delay) {
  // The rate of -1 marks a single call, so both forms share one check and one path.
  InvokeRepeating(method, delay, -1);
}

void Behaviour::InvokeRepeating(std::string_view method, float delay, float rate) {
  const MethodDesc* m = type().FindMethod(method);
  // A delayed call has no argument to pass on, so a method with even one parameter is refused here
  // rather than when it falls due.
  if (!m || m->arity != 0) {
    LogError(type().name + " has no method " + std::string(method) +
             " without arguments to call later");
    return;
  }
  gameObject().world().scheduler().Invoke(*this, std::string(method), delay, rate);
}

void Behaviour::CancelInvoke(std::string_view method) {
  gameObject().world().scheduler().Cancel(*this, method);
}
void Behaviour::CancelInvoke() {
  gameObject().world().scheduler().CancelAll(*this);
}
bool Behaviour::IsInvoking(std::string_view method) const {
  return gameObject().world().scheduler().IsInvoking(*this, method);
}
bool Behaviour::IsInvoking() const {
  return gameObject().world().scheduler().IsInvoking(*this);
}

}  // namespace sky
