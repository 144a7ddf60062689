/*
 * Checks the scene queries (raycasts, linecasts, sphere overlaps) against a fixed row of boxes
 * along +z, so each expected name and distance follows from the row's geometry. The fixture builds
 * the row afresh for each test, and layer masks, the trigger flag or an accept function then
 * choose which boxes a ray may report. Most queries run without a frame in between, so they answer
 * from the scene as it was just built or changed. Simulation frames are run where a body has to
 * move or fall. The last test has no physics system at all and uses its own runtime.
 */
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "physics_fixture.h"
#include "platform/log.h"
#include "platform/reflect.h"

namespace sky::test {
namespace {

constexpr int kNear = 0, kGate = 1, kFar = 8, kCraft = 9;

// Along +z from the origin: a wall on layer 0 at z = 5, a trigger on layer 1 at z = 7, a wall on
// layer 8 at z = 10, and a kinematic drone whose hull (a child object on layer 9) floats at z = 15.
class QueryTest : public TestWorld {
 protected:
  // Each box is 1 deep, so the ray from the origin meets it half a unit before its centre: 4.5,
  // 6.5, 9.5 and 14.5. The distances expected in the tests rest on these positions and sizes.
  QueryTest() {
    StaticBox("Near", {0, 0, 5}, {4, 4, 1})->SetLayer(kNear);
    SceneObject* gate = StaticBox("Gate", {0, 0, 7}, {4, 4, 1});
    gate->GetComponent<BoxCollider>()->isTrigger = true;
    gate->SetLayer(kGate);
    StaticBox("Far", {0, 0, 10}, {4, 4, 1})->SetLayer(kFar);
    SceneObject* drone = Make("Drone", {0, 0, 15});
    drone->AddComponent<Rigidbody>()->isKinematic = true;
    SceneObject* hull = Make("Hull", {0, 0, 15});
    // Parenting keeps the hull's world position, so it stays at z = 15 with a local offset of
    // zero. Having no body of its own, its collider belongs to the drone's.
    hull->transform().SetParent(drone);
    hull->SetLayer(kCraft);
    hull->AddComponent<BoxCollider>();
  }
  // Queries take a mask with one bit per layer, not a layer number: Bit(kFar) is 1 << 8 = 256, and
  // ~Bit(kNear) takes every layer but 0.
  static int Bit(int layer) { return 1 << layer; }
};

TEST_F(QueryTest, RaycastHonoursLayerMaskAndTriggers) {
  struct Case {
    int mask;
    bool triggers;
    const char* expected;  // nullptr: nothing hit
    float distance;
  };
  const Case cases[] = {
      {Physics::kAllLayers, true, "Near", 4.5f},
      {~Bit(kNear), true, "Gate", 6.5f},
      {~Bit(kNear), false, "Far", 9.5f},
      {Bit(kCraft), true, "Hull", 14.5f},
      {Bit(kFar) | Bit(kCraft), true, "Far", 9.5f},
      {Bit(20), true, nullptr, 0},
  };
  for (const Case& c : cases) {
    RaycastHit hit;
    const bool found = Physics::Raycast({0, 0, 0}, {0, 0, 1}, &hit, 100, c.mask, c.triggers);
    ASSERT_EQ(found, c.expected != nullptr) << c.mask;
    if (!found) continue;
    EXPECT_EQ(hit.collider->name(), c.expected) << c.mask;
    EXPECT_NEAR(hit.distance, c.distance, 1e-3f) << c.mask;
    // The ray starts at the origin and runs along unit +z, so the hit point's z equals the
    // distance.
    EXPECT_NEAR(hit.point.z, c.distance, 1e-3f) << c.mask;
    EXPECT_NEAR(hit.normal.z, -1, 1e-4f) << c.mask;
  }
  // The nearest face is at 4.5, beyond the limit of 4. The null hit pointer also covers callers
  // that only want a yes or no.
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, nullptr, 4));  // stops short
}

TEST_F(QueryTest, HitsOnABodysChildNameTheColliderAndTheBody) {
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, &hit, 100, Bit(kCraft)));
  EXPECT_EQ(hit.collider->name(), "Hull");
  EXPECT_EQ(hit.gameObject->name(), "Drone");
  ASSERT_NE(hit.rigidbody, nullptr);
  // gameObject is the object that holds the body, while collider stays on the child that was
  // struck.
  EXPECT_EQ(&hit.rigidbody->gameObject(), hit.gameObject);
  EXPECT_EQ(hit.collider->attachedRigidbody(), hit.rigidbody);
}

TEST_F(QueryTest, RaycastAllLinecastAndOverlapSphereHonourLayerMask) {
  auto names = [](const std::vector<RaycastHit>& hits) {
    std::vector<std::string> out;
    for (const RaycastHit& h : hits) out.push_back(h.collider->name());
    return out;
  };
  EXPECT_EQ(names(Physics::RaycastAll({0, 0, 0}, {0, 0, 1})),
            (std::vector<std::string>{"Near", "Gate", "Far", "Hull"}));
  // The mask removes Near and the false flag removes the trigger Gate, leaving the other two in
  // order of distance.
  EXPECT_EQ(names(Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 100, ~Bit(kNear), false)),
            (std::vector<std::string>{"Far", "Hull"}));

  RaycastHit hit;
  // Far's front face is at 9.5, so a segment ending at z = 8 falls short of it and one ending at
  // 11 crosses it.
  EXPECT_FALSE(Physics::Linecast({0, 0, 0}, {0, 0, 8}, &hit, Bit(kFar)));
  ASSERT_TRUE(Physics::Linecast({0, 0, 0}, {0, 0, 11}, &hit, Bit(kFar)));
  EXPECT_EQ(hit.collider->name(), "Far");

  auto overlapping = [](int mask) {
    std::vector<std::string> out;
    for (Collider* c : Physics::OverlapSphere({0, 0, 8.5f}, 2, mask)) out.push_back(c->name());
    // Sorted so that the comparison doesn't depend on the order in which the overlap query returns
    // colliders.
    std::sort(out.begin(), out.end());
    return out;
  };
  // The sphere spans z = 6.5 to 10.5 on the axis. Near ends at 5.5 and Hull starts at 14.5, so
  // both stay outside whatever the mask.
  EXPECT_EQ(overlapping(Physics::kAllLayers), (std::vector<std::string>{"Far", "Gate"}));
  EXPECT_EQ(overlapping(Bit(kFar)), std::vector<std::string>{"Far"});
  EXPECT_TRUE(overlapping(Bit(kNear) | Bit(kCraft)).empty());
}

// The nearest hit a probe takes is RaycastAll's first one it takes, however many it looks
// through, whether it takes the near ones or only the far ones.
TEST_F(QueryTest, RaycastFirstFindsTheNearestHitTheProbeTakes) {
  struct Case {
    std::vector<std::string> refused;
    int mask;
    const char* expected;  // nullptr: nothing taken
  };
  const Case cases[] = {
      {{}, Physics::kAllLayers, "Near"},
      {{"Near"}, Physics::kAllLayers, "Gate"},
      {{"Near", "Gate"}, Physics::kAllLayers, "Far"},
      {{"Near", "Gate", "Far"}, Physics::kAllLayers, "Hull"},
      {{"Near", "Gate", "Far", "Hull"}, Physics::kAllLayers, nullptr},
      {{"Gate"}, ~Bit(kNear), "Far"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected ? c.expected : "nothing");
    auto accept = [&](const Collider& collider) {
      return std::find(c.refused.begin(), c.refused.end(), collider.name()) == c.refused.end();
    };
    const RaycastHit* first = nullptr;
    // The full list, nearest first, is the reference answer. It must outlive first, which points
    // into it.
    const std::vector<RaycastHit> all = Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 100, c.mask);
    for (const RaycastHit& h : all)
      if (accept(*h.collider)) {
        first = &h;
        break;
      }
    RaycastHit hit;
    const bool found = Physics::RaycastFirst({0, 0, 0}, {0, 0, 1}, &hit, 100, accept, c.mask);
    ASSERT_EQ(found, c.expected != nullptr);
    ASSERT_EQ(first != nullptr, found);
    if (!found) continue;
    EXPECT_EQ(hit.collider->name(), c.expected);
    EXPECT_EQ(hit.collider, first->collider);
    EXPECT_EQ(hit.gameObject, first->gameObject);
    EXPECT_FLOAT_EQ(hit.distance, first->distance);
    EXPECT_EQ(hit.point, first->point);
  }
}

// Between two queries of one frame the physics looks only at what the scene reports changed;
// each change here must still be seen by the very next query.
TEST_F(QueryTest, ChangesBetweenQueriesOfOneFrameAreSeenByTheNext) {
  // A crate on a rack (no body) beside the ray along +z, and the drone's hull below it.
  SceneObject* rack = Make("Rack", {3, 0, 3});
  // Made at the rack's own position, so its local offset is zero and moving the rack to {0, 0, 3}
  // centres the crate on the ray.
  SceneObject* crate = StaticBox("Crate", {3, 0, 3}, {1, 1, 1});
  crate->transform().SetParent(rack);
  SceneObject* drone = FindObject("Drone");
  SceneObject* hull = FindObject("Hull");
  SceneObject* near = FindObject("Near");
  // Gives the nearest hit as name@tenths of a unit, cut to a whole number, so 4.5 reads "Near@45";
  // "-" means no hit. Gate's layer is masked out, which is also how Near is hidden later.
  auto first = [](Vec3 origin) {
    RaycastHit hit;
    if (!Physics::Raycast(origin, {0, 0, 1}, &hit, 100, ~Bit(kGate))) return std::string("-");
    return hit.collider->name() + "@" + std::to_string(static_cast<int>(hit.distance * 10));
  };
  struct Case {
    const char* what;
    std::function<void()> change;
    Vec3 origin;
    const char* before;
    const char* after;
  };
  // The cases build on each other and must keep their order: each change stays in force, and each
  // before repeats the previous after. For example, scaling the rack by 3 makes the crate's half
  // depth 1.5, so its face moves from 2.5 to 1.5; the local offset of 5 then becomes 15 units up,
  // clear of the ray.
  const Case cases[] = {
      {"the rack moves the crate onto the ray", [&] { rack->transform().SetPosition({0, 0, 3}); },
       {0, 0, 0}, "Near@45", "Crate@25"},
      {"the rack grows the crate", [&] { rack->transform().SetLocalScale({3, 3, 3}); },
       {0, 0, 0}, "Crate@25", "Crate@15"},
      {"the crate's own move", [&] { crate->transform().SetLocalPosition({0, 5, 0}); },
       {0, 0, 0}, "Crate@15", "Near@45"},
      {"a layer left out of the mask", [&] { near->SetLayer(kGate); }, {0, 0, 0}, "Near@45",
       "Far@95"},
      {"switched off", [&] { FindObject("Far")->SetActive(false); }, {0, 0, 0}, "Far@95",
       "Hull@145"},
      {"the hull moves on its body", [&] { hull->transform().SetLocalPosition({0, 0, -2}); },
       {0, 0, 0}, "Hull@145", "Hull@125"},
      {"the body is placed", [&] { drone->transform().SetPosition({0, 0, 20}); }, {0, 0, 0},
       "Hull@125", "Hull@175"},
      // A move is the body's, at the next step; its transform follows then.
      {"the body is moved", [&] { drone->GetComponent<Rigidbody>()->MovePosition({0, 0, 30}); },
       {0, 0, 0}, "Hull@175", "Hull@175"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(first(c.origin), c.before) << c.what;
    c.change();
    EXPECT_EQ(first(c.origin), c.after) << c.what;
  }
  // The pending move needs a physics step. The drone then stands at 30 and the hull, still offset
  // by -2, at 28 with its face at 27.5.
  RunFrames(2);
  EXPECT_EQ(first({0, 0, 0}), "Hull@275");
}

TEST_F(QueryTest, IgnoredPairsAndSeparatedLayersPassThrough) {
  SceneObject* ball = Ball("Ball", {30, 3, 0});
  SceneObject* floor = StaticBox("Floor", {30, 0, 0}, {4, 1, 4});
  Physics::IgnoreCollision(*ball->GetComponent<Collider>(), *floor->GetComponent<Collider>());
  SceneObject* ball2 = Ball("Ball2", {40, 3, 0});
  ball2->SetLayer(kCraft);
  StaticBox("Floor2", {40, 0, 0}, {4, 1, 4})->SetLayer(kFar);
  Physics::SetLayersCollide(kCraft, kFar, false);
  // A ball that landed would rest at y = 1, floor top 0.5 plus radius 0.5, so a height below zero
  // shows it went through.
  RunFrames(60);
  EXPECT_LT(ball->transform().position().y, 0.0f);
  EXPECT_LT(ball2->transform().position().y, 0.0f);
  EXPECT_TRUE(Rec(floor).hits.empty());
}

TEST(PhysicsWithoutSystem, QueriesHitNothingAndSaySo) {
  Runtime runtime;
  std::vector<std::string> lines;
  LogSink previous = SetLogSink([&](LogLevel, std::string_view l) { lines.emplace_back(l); });
  SceneObject* wall = CreateObject("Wall");
  wall->AddComponent<BoxCollider>();
  RaycastHit hit;
  EXPECT_FALSE(Physics::Raycast({0, 0, -5}, {0, 0, 1}, &hit));
  EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, 2).empty());
  // The sink writes into a local vector by reference, so the previous one goes back before that
  // vector is destroyed.
  SetLogSink(previous);
  // Two queries were made but one line is expected: the notice isn't repeated for each query.
  EXPECT_EQ(lines.size(), 1u);
}

}  // namespace
}  // namespace sky::test
