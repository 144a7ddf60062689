#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/name_index.h"
#include "engine/core/scheduler.h"
#include "platform/scene.h"

namespace sky {

struct MethodCall;

// Every scene object of a run and the rules of their lives: activation, the moments of their
// behaviours, look-ups and deferred destruction. The runtime drives it frame by frame.
class World {
 public:
  explicit World(Clock& clock);
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  Clock& clock() { return clock_; }
  Scheduler& scheduler() { return scheduler_; }

  // A new active object at the root; its components run their creation rules as they are added.
  SceneObject* CreateObject(std::string name);
  // An object outside the world: no rule runs and no look-up sees it until Place().
  SceneObject* CreateStaged(std::string name);
  // Puts a staged hierarchy into the world (under `parent`, or at the root), then runs the
  // creation and enable rules of everything in it that is active.
  void Place(SceneObject* stagedRoot, SceneObject* parent = nullptr);
  void PlaceAll(std::span<SceneObject* const> stagedRoots, SceneObject* parent = nullptr);
  // Throws away a staged hierarchy without running any rule.
  void DiscardStaged(SceneObject* stagedRoot);
  bool IsStaged(const SceneObject& o) const { return !o.placed_; }

  Component* AddComponent(SceneObject& owner, const TypeDesc& type);
  void SetActive(SceneObject& object, bool active);
  void SetEnabled(Component& component, bool enabled);
  void SetParent(SceneObject& child, SceneObject* parent, bool worldPositionStays);
  void Retag(SceneObject& object, std::string tag);
  void Rename(SceneObject& object, std::string name);

  void Destroy(Object* object, float delay);
  void MarkPersistent(SceneObject& root);
  // Destroys every object not kept across scene loads (their disable and destroy rules run).
  void DestroyScene();
  // The run is over: every object goes, with its disable and destroy rules, which may still
  // use the world.
  void DestroyEverything();
  // Removes what was destroyed this frame and what came due; returns how many objects went.
  int FlushDestroyed();
  // Moves delayed destructions that have come due into this frame's list.
  void CollectDueDestructions();

  // Frame passes.
  void RunStarts();
  void RunList(MomentList list);
  // Calls `call` for each live behaviour of `receiver` that takes part in `moment` (a Moment
  // bit), re-checking after each call because a handler may switch off or destroy things.
  void Dispatch(SceneObject& receiver, uint32_t moment,
                const std::function<void(Behaviour&)>& call);

  // Look-ups (active objects only).
  SceneObject* Find(std::string_view nameOrPath) const;
  SceneObject* FindWithTag(std::string_view tag) const;
  std::vector<SceneObject*> FindAllWithTag(std::string_view tag) const;
  std::vector<Component*> FindComponents(const TypeDesc& type) const;
  std::span<SceneObject* const> roots() const { return roots_; }
  size_t objectCount() const { return all_.size(); }

  // Placements followed by an engine system (the physics), so that it looks only at what
  // changed. A watched object is listed once when it, an ancestor or its layer changes, and
  // stays listed until the list is taken; Watch lists it at once. Watches are counted.
  void Watch(SceneObject& object);
  void Unwatch(SceneObject& object);
  // Lists the object if it is watched and not listed yet.
  void Report(SceneObject& object) {
    Transform& t = object.transform_;
    if (t.watchers_ && !t.reported_) {
      t.reported_ = true;
      changed_.push_back(object.handle());
    }
  }
  // Calls `f` for each listed object still alive and watched, with its world placement worked
  // out, and empties the list. Objects listed while `f` runs wait for the next call.
  template <class F>
  void TakeChanged(F&& f) {
    if (changed_.empty()) return;
    taking_.swap(changed_);
    for (Handle h : taking_) {
      auto* o = static_cast<SceneObject*>(Object::Resolve(h));
      if (!o) continue;
      o->transform_.reported_ = false;
      // Cleans it and its ancestors, which keeps the promise of a dirty transform above.
      o->transform_.UpdateWorld();
      if (o->transform_.watchers_) f(*o);
    }
    taking_.clear();
  }
  bool anyChanged() const { return !changed_.empty(); }

  // Calls a method by name on one component.
  MethodCall Call(Component& target, std::string_view method, const Value& argument);
  int SendMessage(SceneObject& target, std::string_view method, const Value& argument);

 private:
  void Activate(Component& c);
  void Deactivate(Component& c);
  void PropagateActive(SceneObject& root);
  void Register(Behaviour& b);
  void Unregister(Behaviour& b);
  void Compact(MomentList list);
  void DestroyNow(SceneObject& object);
  void DestroyComponentNow(Component& c);
  void DeleteTree(SceneObject* object);
  void Unplace(SceneObject& object);
  static void Collect(SceneObject& root, std::vector<SceneObject*>& out);
  void Index(Component& c);
  void Unindex(Component& c);
  const std::vector<const TypeDesc*>& KindsOf(const TypeDesc& type) const;

  Clock& clock_;
  Scheduler scheduler_;
  std::vector<SceneObject*> all_;     // placed objects, owned
  std::unordered_map<const SceneObject*, size_t> allSlot_;  // where each stands in all_
  std::vector<SceneObject*> roots_;   // placed objects without a parent
  std::unordered_set<SceneObject*> staged_;  // staged roots, owned until placed or discarded
  NameIndex byName_;
  NameIndex byTag_;
  std::vector<Behaviour*> lists_[static_cast<int>(MomentList::kCount)];
  int holes_[static_cast<int>(MomentList::kCount)] = {};
  int iterating_[static_cast<int>(MomentList::kCount)] = {};
  std::vector<Ref<Behaviour>> pendingStart_;
  std::vector<Handle> pendingDestroy_;
  struct Delayed {
    Handle object;
    double time;
  };
  std::vector<Delayed> delayedDestroy_;
  // The components of placed objects by their own type, so that a look-up by type visits only
  // components of that type and the types derived from it; and those types, per type asked for.
  std::unordered_map<const TypeDesc*, std::vector<Component*>> byType_;
  mutable std::unordered_map<const TypeDesc*, std::vector<const TypeDesc*>> kinds_;
  std::vector<Handle> changed_;  // watched objects changed since the list was last taken
  std::vector<Handle> taking_;
};

}  // namespace sky
