#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/assets.h"
#include "platform/scene.h"

namespace sky::test {

// A behaviour with a field of each kind scene files set. It counts its creations, so a test can
// tell that a refused file ran nothing.
class ContentProbe : public Behaviour {
  SKY_COMPONENT(ContentProbe)
 public:
  float turnSpeed = 1;
  int count = 0;
  bool armed = false;
  std::string label;
  Vec3 offset;
  Ref<SceneObject> target;
  Ref<ContentProbe> peer;
  std::vector<Ref<SceneObject>> squad;
  Template spawn;

  void Awake() override { ++awakened; }
  static inline int awakened = 0;
};

// A behaviour with a content contract: once armed, it needs a template to spawn.
class ContractProbe : public Behaviour {
  SKY_COMPONENT(ContractProbe)
 public:
  bool armed = false;
  Template spawn;

  std::optional<std::string> ContentFault() const;
};

// Registers the test's types, as each folder of game code does for its own.
void RegisterContentTestTypes();

}  // namespace sky::test
