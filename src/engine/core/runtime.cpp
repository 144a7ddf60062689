/*
 * Runs the frame loop and scene loads, and implements the free functions through which game code
 * reaches them. A frame applies a requested load, advances the clock, runs the physics steps due,
 * then the updates, scheduler, drawing and GUI, and ends with deferred destruction; systems get
 * their hooks in between. Functions that go through Runtime::Current() need a live Runtime. Copies
 * are made by an ObjectBuilder and placed in the world only after all their references are bound.
 */
#include "engine/core/runtime.h"

#include <map>

#include "engine/core/object_builder.h"
#include "platform/log.h"
#include "platform/reflect.h"
#include "platform/runtime.h"
#include "platform/scenes.h"

namespace sky {
namespace {
Runtime* g_current = nullptr;

// Setting a field by name from game code takes plain values only: references and templates
// are bound by scene files and scripts.
class PlainValueContext final : public LoadContext {
 public:
  // This call cannot return an error, so the refusal is remembered and SetField asks for it after
  // the assignment.
  void DeferReference(const Value&, Bind) override { refused_ = true; }
  std::optional<std::string> ResolveTemplate(const Value&, Template&) override {
    return "a template cannot be set this way";
  }
  bool refused() const { return refused_; }

 private:
  bool refused_ = false;
};
}  // namespace

// The newest runtime becomes the current one and remembers the one before it, which its destructor
// restores. Nested runtimes must therefore be destroyed in reverse order of creation, or g_current
// ends up pointing to a dead one. The world takes a reference to clock_, which has to stay
// declared before world_.
Runtime::Runtime() : world_(std::make_unique<World>(clock_)), previous_(g_current) {
  g_current = this;
}

Runtime::~Runtime() {
  // The run ends: its scene goes, as with a load.
  for (auto& s : systems_) s->SceneEnding();
  // Destroy rules may still ask for the world and the clock, so the world empties itself first.
  world_->DestroyEverything();
  // The world goes before the systems, so that they still exist while its remaining contents are
  // destroyed. g_current is restored last for the same reason.
  world_.reset();
  found_.clear();
  systems_.clear();
  g_current = previous_;
}

// There is no check here: with no runtime alive this dereferences null, so code that may run
// without one asks HasCurrent first.
Runtime& Runtime::Current() {
  return *g_current;
}
bool Runtime::HasCurrent() {
  return g_current != nullptr;
}

std::optional<std::string> Runtime::LoadSceneNow(int buildIndex) {
  const SceneEntry* entry = scenes_.ByIndex(buildIndex);
  if (!entry) return "no scene has the build index " + std::to_string(buildIndex);
  if (!loader_) return "no scene loader is installed";
  std::vector<SceneObject*> roots;
  // The new scene is built in full before the old one is touched, so a missing file or a bad
  // reference leaves the running scene as it was.
  if (auto error = loader_(*entry, *world_, roots)) return error;
  for (auto& s : systems_) s->SceneEnding();
  world_->DestroyScene();
  scenes_.SetActive(buildIndex);
  for (auto& s : systems_) s->SceneStarting(buildIndex);
  // Objects are placed last, when the old scene is gone and the active index and the systems
  // already belong to the new one.
  world_->PlaceAll(roots);
  return std::nullopt;
}

bool Runtime::RequestLoad(int buildIndex) {
  if (!scenes_.ByIndex(buildIndex)) {
    LogError("cannot load scene " + std::to_string(buildIndex) + ": not in the scene list");
    return false;
  }
  // Only the latest request counts: a second one in the same frame replaces the first. True means
  // the index is in the list, not that the load will succeed.
  pendingLoad_ = buildIndex;
  return true;
}

void Runtime::ApplyPendingLoad() {
  if (pendingLoad_ < 0) return;
  const int index = pendingLoad_;
  // Cleared before loading, so that a request made by the new scene's objects while they are
  // placed is kept for the next frame instead of being wiped.
  pendingLoad_ = -1;
  lastLoadError_ = LoadSceneNow(index);
  if (lastLoadError_) LogError(*lastLoadError_);
}

void Runtime::RunPhysicsSteps() {
  for (int steps = 0; clock_.StepDue(); ++steps) {
    // At most kMaxStepsPerFrame steps run in a frame. Any still due are dropped, since carrying
    // them over would make the next frame slower still and the backlog could keep growing.
    if (steps == Clock::kMaxStepsPerFrame) {
      clock_.DropDueSteps();
      break;
    }
    clock_.EnterStep();
    world_->RunStarts();
    world_->RunList(MomentList::FixedUpdate);
    for (auto& s : systems_) s->PhysicsStep(Clock::kFixedStep);
    clock_.LeaveStep();
  }
}

void Runtime::RunFrame(float realDelta) {
  // Loading comes before the clock advances and before any rule runs, so no frame is split between
  // two scenes.
  ApplyPendingLoad();
  clock_.BeginFrame(realDelta);
  for (auto& s : systems_) s->BeginFrame();
  world_->RunStarts();
  RunPhysicsSteps();
  for (auto& s : systems_) s->BeforeUpdate();
  world_->RunStarts();
  world_->RunList(MomentList::Update);
  world_->scheduler().ResumeDue();
  world_->scheduler().CallDue(*world_);
  world_->RunList(MomentList::LateUpdate);
  for (auto& s : systems_) s->Render();
  // Every system's Gui may call drawBehaviours, and the default one does. The flag lets only the
  // first call through, so the GUI rules run once however many systems there are, and the call
  // after the loop covers the case where no system asked.
  bool guiDrawn = false;
  auto drawBehaviours = [&] {
    if (guiDrawn) return;
    guiDrawn = true;
    world_->RunList(MomentList::GUI);
  };
  for (auto& s : systems_) s->Gui(drawBehaviours);
  drawBehaviours();
  // Destruction waits until after the drawing, so objects due to go stay available to the rules
  // and systems of this frame.
  world_->CollectDueDestructions();
  world_->FlushDestroyed();
  for (auto& s : systems_) s->EndFrame();
}

// ---- What game code reaches through the platform headers -------------------------------

namespace Time {
double time() {
  return Runtime::Current().clock().time();
}
float deltaTime() {
  return Runtime::Current().clock().deltaTime();
}
float unscaledDeltaTime() {
  return Runtime::Current().clock().unscaledDeltaTime();
}
double unscaledTime() {
  return Runtime::Current().clock().unscaledTime();
}
float fixedDeltaTime() {
  // A constant, so it is the one function here that works without a current runtime.
  return Clock::kFixedStep;
}
float timeScale() {
  return Runtime::Current().clock().timeScale();
}
void SetTimeScale(float scale) {
  Runtime::Current().clock().SetTimeScale(scale);
}
int frameCount() {
  return Runtime::Current().clock().frameCount();
}
}  // namespace Time

namespace {

SceneObject* BuildAndPlace(ObjectBuilder& builder, const ObjectDesc& desc, Vec3 position,
                           Quat rotation, std::string name, const SceneObject* original) {
  SceneObject* root = builder.Build(desc);
  if (original) {
    // References inside the original point at the copy's own parts.
    std::vector<std::pair<const SceneObject*, SceneObject*>> stack{{original, root}};
    // Walks both trees in step, pairing components and children by position. A reference from the
    // original's root to its third child thus ends at the copy's third child. This must happen
    // before Finish, which reads the map.
    while (!stack.empty()) {
      auto [from, to] = stack.back();
      stack.pop_back();
      builder.MapHandle(from->handle(), to);
      auto fc = from->components();
      auto tc = to->components();
      for (size_t i = 0; i < fc.size() && i < tc.size(); ++i)
        builder.MapHandle(fc[i]->handle(), tc[i]);
      auto fk = from->transform().children();
      auto tk = to->transform().children();
      for (size_t i = 0; i < fk.size() && i < tk.size(); ++i) stack.push_back({fk[i], tk[i]});
    }
  }
  // On failure the caller's builder goes out of scope unfinished, and its destructor discards the
  // staged root.
  if (auto error = builder.Finish()) {
    LogError("cannot make " + name + ": " + *error);
    return nullptr;
  }
  // Renaming waits until after Finish because paths are matched against root names:
  // "Missile/Flame" would not be found under a root already called "Missile(Clone)".
  root->SetName(std::move(name));
  root->transform().SetPositionAndRotation(position, rotation);
  // Placing comes last, so that the object wakes with its final name, position and references.
  Runtime::Current().world().Place(root);
  return root;
}

}  // namespace

SceneObject* Instantiate(const Template& original, Vec3 position, Quat rotation) {
  if (!original) {
    LogError("Instantiate: the template is missing");
    return nullptr;
  }
  ObjectBuilder builder(Runtime::Current().world(), Runtime::Current().templateLookup());
  return BuildAndPlace(builder, *original.desc(), position, rotation, original.name() + "(Clone)",
                       nullptr);
}

SceneObject* Instantiate(const Template& original) {
  // A missing template has no description to read a position from, so the other overload is left
  // to log it and return null.
  if (!original) return Instantiate(original, {}, {});
  return Instantiate(original, original.desc()->position, original.desc()->rotation);
}

SceneObject* Instantiate(const SceneObject& original, Vec3 position, Quat rotation) {
  ObjectBuilder builder(Runtime::Current().world(), Runtime::Current().templateLookup());
  return BuildAndPlace(builder, DescribeObject(original), position, rotation,
                       original.name() + "(Clone)", &original);
}

void Destroy(Object* object, float delay) {
  Runtime::Current().world().Destroy(object, delay);
}

void DontDestroyOnLoad(SceneObject* object) {
  if (object) Runtime::Current().world().MarkPersistent(*object);
}

SceneObject* FindObject(std::string_view nameOrPath) {
  return Runtime::Current().world().Find(nameOrPath);
}
SceneObject* FindWithTag(std::string_view tag) {
  return Runtime::Current().world().FindWithTag(tag);
}
std::vector<SceneObject*> FindObjectsWithTag(std::string_view tag) {
  return Runtime::Current().world().FindAllWithTag(tag);
}
std::vector<Component*> FindComponentsOfType(const TypeDesc& type) {
  return Runtime::Current().world().FindComponents(type);
}
// A component of a derived type also matches, and the first in component order is returned. An
// unknown type name gives null without a log entry.
Component* FindComponent(const SceneObject& object, std::string_view typeName) {
  const TypeDesc* type = TypeRegistry::Find(typeName);
  if (!type) return nullptr;
  for (Component* c : object.components())
    if (c->type().IsA(*type)) return c;
  return nullptr;
}
std::vector<Component*> FindComponentsOfType(std::string_view typeName) {
  const TypeDesc* type = TypeRegistry::Find(typeName);
  return type ? FindComponentsOfType(*type) : std::vector<Component*>{};
}
// Goes through the target's own world rather than that of the current runtime.
MethodCall CallMethod(Component& target, std::string_view method, const Value& argument) {
  return target.gameObject().world().Call(target, method, argument);
}
Value ReadField(const Component& target, std::string_view field) {
  const FieldDesc* f = target.type().FindField(field);
  return f ? f->read(target) : Value();
}
FieldError SetField(Component& target, std::string_view field, const Value& value) {
  const FieldDesc* f = target.type().FindField(field);
  if (!f) return target.type().name + " has no field " + std::string(field);
  PlainValueContext context;
  FieldError error = f->assign(target, value, context);
  // An error from the field itself takes precedence; the refusal is reported only when the
  // assignment seemed to succeed.
  if (!error && context.refused()) error = "a reference cannot be set this way";
  return error;
}
SceneObject* CreateObject(std::string name) {
  return Runtime::Current().world().CreateObject(std::move(name));
}

namespace Scenes {
int count() {
  return static_cast<int>(Runtime::Current().scenes().entries().size());
}
int activeIndex() {
  return Runtime::Current().scenes().activeIndex();
}
const std::string& activeName() {
  return Runtime::Current().scenes().activeName();
}
// The load happens at the start of the next frame, so until then activeIndex and activeName still
// describe the old scene.
bool Load(int buildIndex) {
  return Runtime::Current().RequestLoad(buildIndex);
}
bool Load(std::string_view name) {
  const SceneEntry* e = Runtime::Current().scenes().ByName(name);
  if (!e) {
    LogError("cannot load scene \"" + std::string(name) + "\": not in the scene list");
    return false;
  }
  return Runtime::Current().RequestLoad(e->index);
}
int IndexOf(std::string_view name) {
  const SceneEntry* e = Runtime::Current().scenes().ByName(name);
  return e ? e->index : -1;
}
}  // namespace Scenes

}  // namespace sky
