/*
 * Checks that after registration the registry finds the listed physics types by name, with the
 * listed fields. It also tells the concrete types, which can be created, from the base Collider,
 * which cannot.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/register_physics_types.h"
#include "platform/physics.h"
#include "platform/reflect.h"

namespace sky::test {
namespace {

// Scene files name the types and set their fields by these names.
TEST(RegisterPhysicsTypes, EveryTypeIsFoundByNameWithItsFileFields) {
  RegisterPhysicsTypes();
  struct Case {
    const char* type;
    std::vector<const char*> fields;
  };
  const Case cases[] = {
      {"Rigidbody",
       {"mass", "drag", "angularDrag", "useGravity", "isKinematic", "freezeRotation",
        "freezePositionY", "freezeRotationZ", "continuous"}},
      {"BoxCollider", {"isTrigger", "center", "size"}},
      {"SphereCollider", {"isTrigger", "center", "radius"}},
      {"CapsuleCollider", {"isTrigger", "center", "radius", "height", "direction"}},
      {"TerrainCollider", {"isTrigger", "samplesX", "heights", "cellSize"}},
  };
  const TypeDesc* collider = TypeRegistry::Find("Collider");
  ASSERT_NE(collider, nullptr);
  EXPECT_FALSE(collider->create);  // only its kinds are made
  for (const Case& c : cases) {
    const TypeDesc* t = TypeRegistry::Find(c.type);
    // Ends the whole test when a type is absent, since the checks below dereference t.
    ASSERT_NE(t, nullptr) << c.type;
    EXPECT_TRUE(t->create) << c.type;
    // Rigidbody must not descend from Collider and the four collider rows must; the std::string
    // makes this a comparison of text, not of pointers.
    EXPECT_EQ(t->IsA(*collider), std::string(c.type) != "Rigidbody") << c.type;
    for (const char* f : c.fields) EXPECT_NE(t->FindField(f), nullptr) << c.type << "." << f;
  }
}

}  // namespace
}  // namespace sky::test
