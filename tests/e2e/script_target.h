#pragma once

#include <string>

#include "platform/scene.h"

namespace sky::test {

// What scripted sessions in the test scene poke at: methods that count, store keys and note
// the frame they ran in, and fields to set and print.
class ScriptTarget : public Behaviour {
  SKY_COMPONENT(ScriptTarget)
 public:
  float turnSpeed = 1;
  int hits = 0;
  int markedFrame = -1;
  Ref<SceneObject> buddy;
  static inline int rounds = 0;  // class-wide, as the gunship's pools are

  void Hit() { ++hits; }
  void AddCoins(int coins);
  void Grant(std::string reward);
  void Mark();
  void Follow(SceneObject* object) { buddy = Ref<SceneObject>(object); }
  // Removes its own object, as a unit shot down goes.
  void Vanish();
};

// Registers the types of the end-to-end tests.
void RegisterEndToEndTypes();

}  // namespace sky::test
