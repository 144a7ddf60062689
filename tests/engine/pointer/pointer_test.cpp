/*
 * Drives the pointer system through a headless world and checks what a component on a collider
 * hears. PointAt queues a mouse motion and runs one frame, so its effects can be checked as soon
 * as it returns. Hover, placed on the box, records enter and exit calls in order; the tests read
 * that list or ask the pointer system what is hovered.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/input_system.h"
#include "engine/physics/physics_system.h"
#include "engine/pointer/pointer_system.h"
#include "engine/render/register_render_types.h"
#include "platform/physics.h"
#include "platform/reflect.h"
#include "platform/render.h"
#include "platform/runtime.h"
#include "support/headless_world.h"

namespace sky {
namespace {

class Hover : public Behaviour {
  SKY_COMPONENT(Hover)
 public:
  std::vector<std::string> seen;
  void OnMouseEnter() override { seen.push_back("enter"); }
  void OnMouseExit() override { seen.push_back("exit"); }
};
void Hover::Describe(TypeInfo<Hover>&) {}

class PointerTest : public test::HeadlessWorld {
 protected:
  PointerTest() {
    RegisterRenderTypes();
    physics = runtime.AddSystem(std::make_unique<PhysicsSystem>());
    input = runtime.AddSystem(std::make_unique<InputSystem>());
    pointer = runtime.AddSystem(std::make_unique<PointerSystem>());
    SceneObject* cam = CreateObject("Main Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<Camera>();
    box = CreateObject("button box");
    box->transform().SetPosition({0, 0, 20});
    // Sides of 4 around a centre 20 units out keep the box small on screen, so pixel (10, 10)
    // misses it while the centre pixel hits.
    box->AddComponent<BoxCollider>()->size = {4, 4, 4};
    hover = box->AddComponent<Hover>();
  }
  void PointAt(Vec2 pixel) {
    input->Push(InputEvent::MouseMotion(pixel, {0, 0}));
    runtime.RunFrame(1.0f / 60);
  }
  // Not owned: the constructor hands each system to the runtime as a unique_ptr and keeps a plain
  // pointer here.
  PhysicsSystem* physics;
  InputSystem* input;
  PointerSystem* pointer;
  SceneObject* box;
  Hover* hover;
};

TEST_F(PointerTest, EnterAndLeaveFollowThePointerOverTheCollider) {
  PointAt({10, 10});
  EXPECT_TRUE(hover->seen.empty());
  PointAt({640, 360});  // the centre of the screen looks straight at the box
  PointAt({641, 361});
  EXPECT_EQ(hover->seen, std::vector<std::string>{"enter"})
      << "staying over it reports nothing new";
  PointAt({10, 10});
  EXPECT_EQ(hover->seen, (std::vector<std::string>{"enter", "exit"}));
}

TEST_F(PointerTest, AnObjectDestroyedUnderThePointerIsForgotten) {
  PointAt({640, 360});
  // Neither box nor hover is touched past this point, so the final check asks the pointer system.
  Destroy(box);
  runtime.RunFrame(1.0f / 60);
  PointAt({10, 10});
  EXPECT_EQ(pointer->hovered(), nullptr);
}

}  // namespace
}  // namespace sky
