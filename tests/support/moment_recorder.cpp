/*
 * Keeps one journal for the whole process, to which recorders append their object's name and the
 * moment. It outlives a test, so HeadlessWorld's constructor clears it.
 */
#include "support/moment_recorder.h"

#include "platform/physics.h"

namespace sky::test {

std::vector<std::string>& Journal() {
  static std::vector<std::string> journal;
  return journal;
}

void MomentRecorder::Describe(TypeInfo<MomentRecorder>&) {}

void MomentRecorder::OnCollisionEnter(const Collision& c) {
  // A collision may carry no object; it is then noted as "?".
  Note("collision " + (c.gameObject ? c.gameObject->name() : std::string("?")));
}
void MomentRecorder::OnTriggerEnter(Collider& other) {
  Note("trigger-enter " + other.name());
}
void MomentRecorder::OnTriggerExit(Collider& other) {
  Note("trigger-exit " + other.name());
}

void MomentRecorder::Note(const std::string& moment) {
  Journal().push_back(gameObject().name() + ":" + moment);
}

}  // namespace sky::test
