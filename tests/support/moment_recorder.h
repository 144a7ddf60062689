#pragma once

#include <string>
#include <vector>

#include "platform/scene.h"

namespace sky::test {

// One journal for a whole test: what ran, in the order it ran, as "object:moment".
std::vector<std::string>& Journal();

// Writes each moment of its life and frame into the journal: "awake", "enable", "disable",
// "start", "fixed", "update", "late", "gui", "destroy", and with the other side's name
// "collision <name>", "trigger-enter <name>", "trigger-exit <name>"; "mouse-enter" and
// "mouse-exit". Tests of order derive from it to add moments of their own.
class MomentRecorder : public Behaviour {
  SKY_COMPONENT(MomentRecorder)
 public:
  void Awake() override { Note("awake"); }
  void OnEnable() override { Note("enable"); }
  void OnDisable() override { Note("disable"); }
  void Start() override { Note("start"); }
  void FixedUpdate() override { Note("fixed"); }
  void Update() override { Note("update"); }
  void LateUpdate() override { Note("late"); }
  void OnGUI() override { Note("gui"); }
  void OnDestroy() override { Note("destroy"); }
  void OnCollisionEnter(const Collision& c) override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;
  void OnMouseEnter() override { Note("mouse-enter"); }
  void OnMouseExit() override { Note("mouse-exit"); }

 protected:
  void Note(const std::string& moment);
};

}  // namespace sky::test
