/*
 * Checks that a rotor turns about its own forward axis, and at the right rate, whether its craft
 * is level or tilted, by comparing its axes before and after a few frames.
 */
#include "game/enemies/drone_propeller_rotate.h"

#include <gtest/gtest.h>

#include "engine/core/runtime.h"
#include "platform/reflect.h"
#include "platform/runtime.h"

namespace sky {
namespace {

TEST(DronePropellerRotateTest, SpinsAboutItsOwnShaftWhateverItsCraftDoes) {
  struct Case {
    const char* what;
    Quat craft;
  };
  const Case cases[] = {{"level", Quat::identity()},
                        {"turned and banked", Quat::Euler(15, 120, 30)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Runtime runtime;
    SceneObject* craft = CreateObject("Drone");
    craft->transform().SetRotation(c.craft);
    SceneObject* rotor = CreateObject("Rotor");
    rotor->transform().SetParent(craft);
    rotor->transform().SetLocalRotation(Quat::Euler(-90, 0, 0));  // the shaft points up
    rotor->AddComponent<DronePropellerRotate>();
    const Vec3 shaft = rotor->transform().forward();
    const Vec3 blade = rotor->transform().right();
    // Six steps of 0.1 s make 0.6 s, so 300 degrees means 500 degrees per second. Turning the
    // other way would end 120 degrees off, so the check also proves the sense.
    for (int i = 0; i < 6; ++i) runtime.RunFrame(0.1f);
    EXPECT_LT(Angle(rotor->transform().forward(), shaft), 0.05f) << "the shaft stays put";
    // 300 degrees of the turn in 0.6 s, in the negative sense about the shaft.
    const Vec3 turned = Quat::AngleAxis(-300, shaft) * blade;
    EXPECT_LT(Angle(rotor->transform().right(), turned), 0.05f);
  }
}

}  // namespace
}  // namespace sky
