/*
 * Owns the scene objects and drives their components through waking, enabling, starting, per-frame
 * rules and destruction. An object begins staged, outside every index, and placing it lists it and
 * then switches on its active components. Rules can change almost anything while they run, so
 * loops work on handles or snapshots, per-frame lists get holes instead of being shortened, and
 * destruction is queued until FlushDestroyed. The indexes hold raw pointers, so an object must
 * leave them before it is deleted.
 */
#include "engine/core/world.h"

#include <algorithm>

#include "platform/log.h"
#include "platform/reflect.h"

namespace sky {
namespace {

constexpr int kListCount = static_cast<int>(MomentList::kCount);

// kCount gives 0, a bit that matches no type's moments.
uint32_t MomentBit(MomentList list) {
  switch (list) {
    case MomentList::FixedUpdate:
      return kMomentFixedUpdate;
    case MomentList::Update:
      return kMomentUpdate;
    case MomentList::LateUpdate:
      return kMomentLateUpdate;
    case MomentList::GUI:
      return kMomentGUI;
    case MomentList::kCount:
      break;
  }
  return 0;
}

void RunMoment(Behaviour& b, MomentList list) {
  switch (list) {
    case MomentList::FixedUpdate:
      b.FixedUpdate();
      break;
    case MomentList::Update:
      b.Update();
      break;
    case MomentList::LateUpdate:
      b.LateUpdate();
      break;
    case MomentList::GUI:
      b.OnGUI();
      break;
    case MomentList::kCount:
      break;
  }
}

// A copy of the component list that rules may outlive: a component destroyed after it was taken
// reads back as null, and one added later is not in it.
std::vector<Ref<Component>> Snapshot(const SceneObject& o) {
  std::vector<Ref<Component>> out;
  out.reserve(o.components().size());
  for (Component* c : o.components()) out.emplace_back(c);
  return out;
}

}  // namespace

World::World(Clock& clock) : clock_(clock), scheduler_(clock) {}

World::~World() { DestroyEverything(); }

void World::DestroyEverything() {
  // Destroy rules may destroy more; the flush goes on until nothing is left.
  while (!roots_.empty()) {
    // Taking the whole list empties roots_, so the loop goes round again only if a rule has made
    // new roots.
    std::vector<SceneObject*> going;
    going.swap(roots_);
    for (SceneObject* root : going) Destroy(root, 0);
    FlushDestroyed();
  }
  // Walks a copy, because DiscardStaged erases from staged_.
  for (SceneObject* s : std::vector<SceneObject*>(staged_.begin(), staged_.end()))
    DiscardStaged(s);
}

// The raw pointer belongs to staged_ until the object is placed or discarded.
SceneObject* World::CreateStaged(std::string name) {
  auto* o = new SceneObject(*this, std::move(name));
  staged_.insert(o);
  return o;
}

SceneObject* World::CreateObject(std::string name) {
  SceneObject* o = CreateStaged(std::move(name));
  Place(o);
  return o;
}

// Appends the tree breadth first, so a parent always comes before its children: a root with A and
// B, where A holds C, gives root, A, B, C. Callers rely on that order. Starting at the last entry
// keeps anything already in out from being expanded.
void World::Collect(SceneObject& root, std::vector<SceneObject*>& out) {
  out.push_back(&root);
  for (size_t i = out.size() - 1; i < out.size(); ++i)
    for (SceneObject* c : out[i]->transform_.children_) out.push_back(c);
}

void World::Place(SceneObject* stagedRoot, SceneObject* parent) {
  SceneObject* one[] = {stagedRoot};
  PlaceAll(one, parent);
}

void World::PlaceAll(std::span<SceneObject* const> stagedRoots, SceneObject* parent) {
  std::vector<SceneObject*> placed;
  for (SceneObject* stagedRoot : stagedRoots) {
    // Skips an object that is not a staged root, including one listed twice in the same call.
    if (staged_.erase(stagedRoot) == 0) continue;
    std::vector<SceneObject*> tree;
    Collect(*stagedRoot, tree);
    for (SceneObject* o : tree) {
      o->placed_ = true;
      // Remembers the position in all_, so that Unplace can remove the object without a search.
      allSlot_[o] = all_.size();
      all_.push_back(o);
      for (Component* c : o->componentView_) Index(*c);
      byName_.Add(o->name_, o);
      byTag_.Add(o->tag_, o);
    }
    if (parent) {
      stagedRoot->transform_.parent_ = parent;
      parent->transform_.children_.push_back(stagedRoot);
      stagedRoot->transform_.MarkDirty();
    } else {
      roots_.push_back(stagedRoot);
    }
    placed.push_back(stagedRoot);
  }
  // Every object is in place before the first creation rule runs, so rules can find each other.
  std::vector<Handle> handles;
  // Handles, because a creation rule of one tree may remove another before its turn comes.
  for (SceneObject* o : placed) handles.push_back(o->handle());
  for (Handle h : handles)
    if (auto* o = static_cast<SceneObject*>(Object::Resolve(h))) PropagateActive(*o);
}

// Deletes the tree without running any rule, and does nothing for an object that is not staged.
void World::DiscardStaged(SceneObject* stagedRoot) {
  if (staged_.erase(stagedRoot) == 0) return;
  DeleteTree(stagedRoot);
}

// Children go before their parent, whose list is being walked. Placed objects must have been
// through Unplace first.
void World::DeleteTree(SceneObject* object) {
  for (SceneObject* c : object->transform_.children_) DeleteTree(c);
  delete object;
}

Component* World::AddComponent(SceneObject& owner, const TypeDesc& type) {
  if (!type.create) {
    LogError("cannot add " + type.name + " to " + owner.name() + ": the type is abstract");
    return nullptr;
  }
  Component* c = owner.Attach(type.create(), type);
  // On a staged or inactive object the component is only stored; PropagateActive wakes it once the
  // object becomes active.
  if (owner.placed_) Index(*c);
  if (owner.placed_ && owner.activeInHierarchy_) Activate(*c);
  return c;
}

void World::Index(Component& c) {
  auto [list, added] = byType_.try_emplace(c.type_);
  if (added) kinds_.clear();  // a type not seen before may belong to any type asked for
  c.typeSlot_ = static_cast<int>(list->second.size());
  list->second.push_back(&c);
}

// Fills the gap with the last component, so removal costs the same at any list length: [A, B, C]
// without A becomes [C, B]. A slot of -1 makes a second call do nothing.
void World::Unindex(Component& c) {
  if (c.typeSlot_ < 0) return;
  std::vector<Component*>& list = byType_[c.type_];
  Component* last = list.back();
  list[c.typeSlot_] = last;
  last->typeSlot_ = c.typeSlot_;
  list.pop_back();
  c.typeSlot_ = -1;
}

// Lists the indexed types that are, or derive from, the one asked for. The answer is cached, even
// when empty, until Index meets a new type.
const std::vector<const TypeDesc*>& World::KindsOf(const TypeDesc& type) const {
  auto [kinds, added] = kinds_.try_emplace(&type);
  if (added)
    for (const auto& [kind, list] : byType_)
      if (kind->IsA(type)) kinds->second.push_back(kind);
  return kinds->second;
}

void World::Activate(Component& c) {
  if (!c.awoken_) {
    // Set before the call, so Awake runs once even if it switches the component off and on. Awake
    // also runs for a component that is disabled.
    c.awoken_ = true;
    c.Awake();
    if (!Object::Resolve(c.handle()) || !c.owner_->activeInHierarchy_) return;
  }
  // Awake may already have enabled the component by another route, disabled it or asked for its
  // destruction.
  if (c.live_ || !c.enabled_ || c.destroyRequested()) return;
  c.live_ = true;
  c.OnEnable();
  if (!c.live_) return;  // switched off again by its own enable rule
  if (auto* b = dynamic_cast<Behaviour*>(&c)) {
    if (!c.started_) {
      // Not registered yet: RunStarts does that, so no per-frame rule runs before Start. A
      // behaviour switched off and on before then is queued twice, and RunStarts skips the second
      // entry.
      pendingStart_.emplace_back(b);
    } else {
      Register(*b);
    }
  }
}

void World::Deactivate(Component& c) {
  if (!c.live_) return;
  // Cleared before OnDisable, so a rule that switches the component off again ends at the check
  // above. A component that is not live gets no disable rule.
  c.live_ = false;
  if (auto* b = dynamic_cast<Behaviour*>(&c)) Unregister(*b);
  c.OnDisable();
}

void World::PropagateActive(SceneObject& root) {
  std::vector<SceneObject*> tree;
  Collect(root, tree);
  std::vector<Handle> handles;
  handles.reserve(tree.size());
  for (SceneObject* o : tree) handles.push_back(o->handle());
  for (Handle h : handles) {
    auto* o = static_cast<SceneObject*>(Object::Resolve(h));
    if (!o || !o->placed_) continue;
    SceneObject* p = o->transform_.parent_;
    // Collect lists parents first, so the parent's state is settled by now. Switching off a root
    // therefore reaches a child whose own flag is still on, and switching it on leaves a child off
    // whose own flag is off.
    const bool should = o->activeSelf_ && (!p || p->activeInHierarchy_);
    if (should == o->activeInHierarchy_) continue;
    o->activeInHierarchy_ = should;
    // Sequences end when their object goes inactive and are not resumed later; delayed calls are
    // left alone.
    if (!should) scheduler_.StopAllOn(*o);
    for (const Ref<Component>& ref : Snapshot(*o)) {
      Component* c = ref.get();
      if (!c) continue;
      if (o->activeInHierarchy_ != should) break;  // a rule switched it back meanwhile
      if (should)
        Activate(*c);
      else
        Deactivate(*c);
    }
  }
}

void World::SetActive(SceneObject& object, bool active) {
  if (object.activeSelf_ == active) return;
  object.activeSelf_ = active;
  // On a staged object only the flag changes, and placing it applies the flag.
  if (object.placed_) PropagateActive(object);
}

void World::SetEnabled(Component& component, bool enabled) {
  if (component.enabled_ == enabled) return;
  component.enabled_ = enabled;
  // On an inactive object the flag is enough, since Activate reads it when the object comes on.
  if (!component.owner_->placed_ || !component.owner_->activeInHierarchy_) return;
  if (enabled)
    Activate(component);
  else
    Deactivate(component);
}

void World::Register(Behaviour& b) {
  for (int i = 0; i < kListCount; ++i) {
    auto list = static_cast<MomentList>(i);
    // A slot of 0 or more means the behaviour is in that list already, so registering twice adds
    // nothing.
    if (!(b.type_->moments & MomentBit(list)) || b.slots_[i] >= 0) continue;
    b.slots_[i] = static_cast<int>(lists_[i].size());
    lists_[i].push_back(&b);
  }
}

void World::Unregister(Behaviour& b) {
  for (int i = 0; i < kListCount; ++i) {
    if (b.slots_[i] < 0) continue;
    // Leaves a hole instead of erasing, because RunList may be walking this list by index.
    lists_[i][b.slots_[i]] = nullptr;
    b.slots_[i] = -1;
    ++holes_[i];
  }
}

// Closes the holes and keeps the order: [A, null, B] becomes [A, B], and B's slot goes from 2 to
// 1. It waits while the list is being run, even by an outer pass.
void World::Compact(MomentList list) {
  const int i = static_cast<int>(list);
  if (iterating_[i] > 0 || holes_[i] == 0) return;
  auto& l = lists_[i];
  size_t w = 0;
  for (size_t r = 0; r < l.size(); ++r) {
    if (!l[r]) continue;
    l[r]->slots_[i] = static_cast<int>(w);
    l[w++] = l[r];
  }
  l.resize(w);
  holes_[i] = 0;
}

void World::RunStarts() {
  // A Start rule may bring in more behaviours, which form the next batch, until none are left.
  while (!pendingStart_.empty()) {
    std::vector<Ref<Behaviour>> batch;
    batch.swap(pendingStart_);
    std::stable_sort(batch.begin(), batch.end(),
                     [](const Ref<Behaviour>& a, const Ref<Behaviour>& b) {
                       const Behaviour* pa = a.get();
                       const Behaviour* pb = b.get();
                       // Behaviours that are gone sort last, which keeps the comparison
                       // consistent. The stable sort leaves equal start orders in the order they
                       // were enabled.
                       if (!pa || !pb) return pa != nullptr && pb == nullptr;
                       return pa->type_->startOrder < pb->type_->startOrder;
                     });
    for (const Ref<Behaviour>& ref : batch) {
      Behaviour* b = ref.get();
      // One that is switched off now is dropped from the queue, and Activate queues it again when
      // it comes back on.
      if (!b || b->started_ || !b->live_) continue;
      b->started_ = true;
      // Registered before Start runs, so that a behaviour which disables itself in Start is taken
      // off the lists again.
      Register(*b);
      b->Start();
    }
  }
}

void World::RunList(MomentList list) {
  const int i = static_cast<int>(list);
  ++iterating_[i];
  // Behaviours registered during the pass land beyond n and first run in the next one. The list is
  // read afresh each turn, since it may reallocate.
  const size_t n = lists_[i].size();
  for (size_t k = 0; k < n; ++k) {
    Behaviour* b = lists_[i][k];
    if (b) RunMoment(*b, list);
  }
  --iterating_[i];
  Compact(list);
}

// Calls each live behaviour on the object whose type declares the given moment.
void World::Dispatch(SceneObject& receiver, uint32_t moment,
                     const std::function<void(Behaviour&)>& call) {
  const Handle self = receiver.handle();
  for (const Ref<Component>& ref : Snapshot(receiver)) {
    auto* o = static_cast<SceneObject*>(Object::Resolve(self));
    if (!o || !o->activeInHierarchy_) return;  // an earlier report switched it off or removed it
    auto* b = dynamic_cast<Behaviour*>(ref.get());
    if (b && b->live_ && (b->type_->moments & moment)) call(*b);
  }
}

void World::SetParent(SceneObject& child, SceneObject* parent, bool worldPositionStays) {
  if (child.transform_.parent_ == parent) return;
  // Walking up from the new parent finds the child if the move would close a loop, which would
  // make every walk up the chain endless.
  for (SceneObject* p = parent; p; p = p->transform_.parent_)
    if (p == &child) {
      LogError("cannot put " + child.name() + " under its own descendant " + parent->name());
      return;
    }
  // Read before the links change. Reading also cleans the cached pose, so the MarkDirty after the
  // move takes effect.
  const Vec3 pos = child.transform_.position();
  const Quat rot = child.transform_.rotation();
  const Vec3 scale = child.transform_.lossyScale();
  // An object sits in one of three places: its parent's children, the world's roots, or the staged
  // set.
  if (SceneObject* old = child.transform_.parent_) {
    auto& siblings = old->transform_.children_;
    siblings.erase(std::find(siblings.begin(), siblings.end(), &child));
  } else if (child.placed_) {
    roots_.erase(std::find(roots_.begin(), roots_.end(), &child));
  } else {
    staged_.erase(&child);
  }
  child.transform_.parent_ = parent;
  if (parent) {
    parent->transform_.children_.push_back(&child);
  } else if (child.placed_) {
    roots_.push_back(&child);
  } else {
    staged_.insert(&child);
  }
  child.transform_.MarkDirty();
  if (worldPositionStays) {
    child.transform_.SetPositionAndRotation(pos, rot);
    const Vec3 ps = parent ? parent->transform_.lossyScale() : Vec3::one();
    // Divides out the parent's scale by axis: a world scale of 6 under a parent of 3 gives a local
    // 2. Where the parent's scale is 0, the world scale is used as it is.
    child.transform_.SetLocalScale({ps.x != 0 ? scale.x / ps.x : scale.x,
                                    ps.y != 0 ? scale.y / ps.y : scale.y,
                                    ps.z != 0 ? scale.z / ps.z : scale.z});
  }
  std::vector<SceneObject*> tree;
  Collect(child, tree);
  for (SceneObject* o : tree)
    for (Component* c : o->components()) c->OnParentChanged();
  // The new parent may be inactive where the old one was not, or the other way round.
  if (child.placed_) PropagateActive(child);
}

// The index entry is filed under the old tag, so it must be removed before the tag changes. Rename
// follows the same order.
void World::Retag(SceneObject& object, std::string tag) {
  if (object.placed_) byTag_.Remove(object.tag_, &object);
  object.tag_ = std::move(tag);
  if (object.placed_) byTag_.Add(object.tag_, &object);
}

void World::Rename(SceneObject& object, std::string name) {
  if (object.placed_) byName_.Remove(object.name_, &object);
  object.name_ = std::move(name);
  if (object.placed_) byName_.Add(object.name_, &object);
}

void World::Destroy(Object* object, float delay) {
  if (!object) return;
  if (delay > 0) {
    const double when = clock_.time() + delay;
    // A second request can only bring the end forward: 5 seconds followed by 2 leaves 2, and 2
    // followed by 5 still leaves 2.
    for (auto& d : delayedDestroy_)
      if (d.object == object->handle()) {
        d.time = std::min(d.time, when);
        return;
      }
    delayedDestroy_.push_back({object->handle(), when});
    return;
  }
  // Queues an object once. It stays alive until FlushDestroyed, so the rule that asked can go on
  // using it.
  if (object->destroyRequested_) return;
  object->destroyRequested_ = true;
  pendingDestroy_.push_back(object->handle());
}

// Only moves entries whose time has come into the pending queue; FlushDestroyed does the rest.
// Handles of objects already gone resolve to null, which Destroy ignores.
void World::CollectDueDestructions() {
  const double now = clock_.time();
  std::vector<Handle> due;
  std::erase_if(delayedDestroy_, [&](const Delayed& d) {
    if (d.time > now) return false;
    due.push_back(d.object);
    return true;
  });
  for (Handle h : due) Destroy(Object::Resolve(h), 0);
}

void World::MarkPersistent(SceneObject& root) {
  // The mark goes on the topmost object, because DestroyScene looks at roots only. The whole tree
  // is kept with it.
  SceneObject* r = &root.transform_.root();
  r->persistent_ = true;
}

void World::DestroyScene() {
  // The roots leave the list together rather than one by one, which would cost the length of
  // the list each.
  std::vector<SceneObject*> going;
  std::erase_if(roots_, [&](SceneObject* root) {
    if (root->persistent_) return false;
    going.push_back(root);
    return true;
  });
  for (SceneObject* root : going) Destroy(root, 0);
  FlushDestroyed();
}

// Returns how many objects were removed, counting each tree as it stands before its rules run;
// lone components are not counted. Rules may queue more, so it goes on until the queue stays
// empty.
int World::FlushDestroyed() {
  int removed = 0;
  while (!pendingDestroy_.empty()) {
    std::vector<Handle> batch;
    batch.swap(pendingDestroy_);
    for (Handle h : batch) {
      Object* o = Object::Resolve(h);
      // An object queued along with its parent is already gone when its own turn comes.
      if (!o) continue;
      if (auto* so = dynamic_cast<SceneObject*>(o)) {
        std::vector<SceneObject*> tree;
        Collect(*so, tree);
        removed += static_cast<int>(tree.size());
        DestroyNow(*so);
      } else if (auto* c = dynamic_cast<Component*>(o)) {
        DestroyComponentNow(*c);
      }
    }
  }
  return removed;
}

void World::DestroyNow(SceneObject& object) {
  std::vector<SceneObject*> tree;
  Collect(object, tree);
  std::vector<Handle> handles;
  for (SceneObject* o : tree) handles.push_back(o->handle());
  // Disable rules first, then destroy rules, each object before its children.
  for (Handle h : handles)
    if (auto* o = static_cast<SceneObject*>(Object::Resolve(h))) {
      scheduler_.StopAllOn(*o);
      for (const Ref<Component>& ref : Snapshot(*o))
        if (Component* c = ref.get()) Deactivate(*c);
    }
  for (Handle h : handles)
    if (auto* o = static_cast<SceneObject*>(Object::Resolve(h)))
      for (const Ref<Component>& ref : Snapshot(*o)) {
        Component* c = ref.get();
        // Only a component that has woken gets a destroy rule, and clearing the flag first keeps
        // it to one run.
        if (c && c->awoken_) {
          c->awoken_ = false;
          c->OnDestroy();
        }
      }
  if (!Object::Resolve(handles.front())) return;
  // A destroy rule may have moved the object; detach it from wherever it is now.
  if (SceneObject* p = object.transform_.parent_) {
    auto& siblings = p->transform_.children_;
    siblings.erase(std::find(siblings.begin(), siblings.end(), &object));
    object.transform_.parent_ = nullptr;
  } else if (object.placed_) {
    // The root may be missing here, since DestroyScene and DestroyEverything take roots off the
    // list beforehand.
    if (auto it = std::find(roots_.begin(), roots_.end(), &object); it != roots_.end())
      roots_.erase(it);
  }
  tree.clear();
  // Collected again, because the rules may have added or moved objects since the first time. The
  // whole tree leaves the indexes before any of it is deleted.
  Collect(object, tree);
  for (SceneObject* o : tree) Unplace(*o);
  DeleteTree(&object);
}

void World::Unplace(SceneObject& o) {
  if (!o.placed_) return;
  o.placed_ = false;
  byName_.Remove(o.name_, &o);
  byTag_.Remove(o.tag_, &o);
  if (auto slot = allSlot_.find(&o); slot != allSlot_.end()) {
    const size_t at = slot->second;
    allSlot_.erase(slot);
    // The last object fills the gap: [A, B, C] without A becomes [C, B], with C now in slot 0.
    // When the object is itself the last, this step is skipped, as it would put the object back
    // into allSlot_.
    if (at + 1 != all_.size()) {
      all_[at] = all_.back();
      allSlot_[all_[at]] = at;
    }
    all_.pop_back();
  }
  for (Component* c : o.components()) Unindex(*c);
  for (Component* c : o.components())
    if (auto* b = dynamic_cast<Behaviour*>(c)) {
      // A rule may have switched a behaviour on again after the disable pass, so it can still be
      // in the per-frame lists.
      Unregister(*b);
      scheduler_.CancelAll(*b);
    }
}

void World::DestroyComponentNow(Component& c) {
  Deactivate(c);
  if (c.awoken_) {
    c.awoken_ = false;
    c.OnDestroy();
  }
  if (!Object::Resolve(c.handle())) return;
  if (auto* b = dynamic_cast<Behaviour*>(&c)) {
    Unregister(*b);
    scheduler_.StopAll(*b);
    scheduler_.CancelAll(*b);
  }
  Unindex(c);
  SceneObject& o = *c.owner_;
  auto& view = o.componentView_;
  view.erase(std::find(view.begin(), view.end(), &c));
  // This frees the component, so it comes after every index and list has let go of it.
  std::erase_if(o.components_, [&](const std::unique_ptr<Component>& p) { return p.get() == &c; });
}

// A plain name gives the first active object so called. "A/B" tries every active A until one has
// an active B below it, and a leading slash, as in "/A/B", accepts only an A without a parent.
SceneObject* World::Find(std::string_view nameOrPath) const {
  const size_t slash = nameOrPath.find('/');
  if (slash == std::string_view::npos) {
    if (const auto* group = byName_.Get(nameOrPath))
      for (SceneObject* o : *group)
        if (o && o->activeInHierarchy_) return o;
    return nullptr;
  }
  std::string_view first = nameOrPath.substr(0, slash);
  std::string_view rest = nameOrPath.substr(slash + 1);
  const bool rooted = first.empty();
  if (rooted) {
    // For "/A/B" the first part was empty, so the split is made again: first becomes A and rest
    // becomes B.
    const size_t next = rest.find('/');
    first = rest.substr(0, next);
    rest = next == std::string_view::npos ? std::string_view() : rest.substr(next + 1);
  }
  if (const auto* group = byName_.Get(first))
    for (SceneObject* o : *group) {
      if (!o || !o->activeInHierarchy_ || (rooted && o->transform_.parent_)) continue;
      SceneObject* found = rest.empty() ? o : o->transform_.Find(rest);
      if (found && found->activeInHierarchy_) return found;
    }
  return nullptr;
}

SceneObject* World::FindWithTag(std::string_view tag) const {
  if (const auto* group = byTag_.Get(tag))
    for (SceneObject* o : *group)
      if (o && o->activeInHierarchy_) return o;
  return nullptr;
}

std::vector<SceneObject*> World::FindAllWithTag(std::string_view tag) const {
  std::vector<SceneObject*> out;
  if (const auto* group = byTag_.Get(tag)) {
    out.reserve(group->size());
    for (SceneObject* o : *group)
      if (o && o->activeInHierarchy_) out.push_back(o);
  }
  return out;
}

// Watches are counted, so each needs its own Unwatch. The object is reported at once, even if it
// has not moved.
void World::Watch(SceneObject& object) {
  ++object.transform_.watchers_;
  Report(object);
}

void World::Unwatch(SceneObject& object) {
  if (object.transform_.watchers_ > 0) --object.transform_.watchers_;
}

std::vector<Component*> World::FindComponents(const TypeDesc& type) const {
  std::vector<Component*> out;
  // The lookup cannot fail, because Unindex may empty a type's list but leaves its entry in the
  // map.
  for (const TypeDesc* kind : KindsOf(type))
    for (Component* c : byType_.find(kind)->second)
      if (c->owner_->activeInHierarchy_) out.push_back(c);
  if (out.size() < 2) return out;
  // In the order of the world's objects, then of each object's components, as always.
  std::vector<std::pair<std::pair<size_t, size_t>, Component*>> keyed;
  keyed.reserve(out.size());
  for (Component* c : out) {
    const auto& view = c->owner_->componentView_;
    const size_t at = static_cast<size_t>(std::find(view.begin(), view.end(), c) - view.begin());
    // The key is the object's slot in all_, then the component's place on that object. The sort is
    // needed because Unindex shuffles the lists by type.
    keyed.push_back({{allSlot_.at(c->owner_), at}, c});
  }
  std::sort(keyed.begin(), keyed.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  for (size_t i = 0; i < keyed.size(); ++i) out[i] = keyed[i].second;
  return out;
}

MethodCall World::Call(Component& target, std::string_view method, const Value& argument) {
  MethodCall result;
  const MethodDesc* m = target.type().FindMethod(method);
  if (!m) {
    result.error = target.type().name + " has no method " + std::string(method);
    return result;
  }
  // A null argument counts as none, so it is accepted for methods of any arity.
  if (m->arity == 0 && !argument.isNull()) {
    result.error = std::string(method) + " takes no argument";
    return result;
  }
  result = m->call(target, argument);
  // A method that returned a sequence has it started under the method's name, which lets
  // Scheduler::Stop find it by that name. On a component that is not a behaviour the sequence is
  // dropped.
  if (result.routine.valid()) {
    if (auto* b = dynamic_cast<Behaviour*>(&target))
      scheduler_.Start(*b, std::move(result.routine), std::string(method));
    result.routine = Routine();
  }
  return result;
}

// Returns how many behaviours had the method, including those whose call ended in an error, which
// is logged without stopping the rest.
int World::SendMessage(SceneObject& target, std::string_view method, const Value& argument) {
  int handled = 0;
  for (const Ref<Component>& ref : Snapshot(target)) {
    Component* c = ref.get();
    if (!c || !dynamic_cast<Behaviour*>(c) || !c->type().FindMethod(method)) continue;
    ++handled;
    MethodCall r = Call(*c, method, argument);
    if (r.error)
      LogError("message " + std::string(method) + " to " + target.name() + ": " + *r.error);
  }
  return handled;
}

}  // namespace sky
