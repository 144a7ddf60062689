#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/object_desc.h"
#include "engine/core/scene_list.h"
#include "engine/core/world.h"

namespace sky {

// A service plugged into the frame: physics, input, audio, rendering. Each hook runs at its
// place in the frame order; the runtime itself knows none of them.
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  // After the clocks advance: read input.
  virtual void BeginFrame() {}
  // One physics step of Clock::kFixedStep, after the behaviours' physics-step rules; contact
  // and trigger reports go out from here, after the step.
  virtual void PhysicsStep(float /*dt*/) {}
  // Before the frame rules: pointer enter and leave.
  virtual void BeforeUpdate() {}
  // After the after-frame rules: draw the cameras.
  virtual void Render() {}
  // The screen UI and immediate-mode GUI pass; `drawBehaviours` runs the behaviours' GUI rules
  // at the point where the system wants them.
  virtual void Gui(const std::function<void()>& drawBehaviours) { drawBehaviours(); }
  // After deferred destruction.
  virtual void EndFrame() {}
  // A scene load has been built and is about to replace the scene, or the runtime ends: the
  // scene going is still whole.
  virtual void SceneEnding() {}
  // The scene going has been destroyed and `buildIndex` is active; its objects are placed
  // (woken) right after this.
  virtual void SceneStarting(int /*buildIndex*/) {}
};

// Loads the scene file of a scene-list entry into staged objects. Returns an error text that
// names the file, the place in it and the reason; on error nothing has been placed.
using SceneLoader = std::function<std::optional<std::string>(const SceneEntry&, World&,
                                                             std::vector<SceneObject*>& roots)>;

// Drives every scene the same way, windowed or headless: one frame at a time, in a fixed order.
class Runtime {
 public:
  Runtime();
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  // The runtime that free functions (Time::time(), FindObject...) work on: the newest alive.
  static Runtime& Current();
  static bool HasCurrent();

  World& world() { return *world_; }
  Clock& clock() { return clock_; }
  SceneList& scenes() { return scenes_; }

  void SetSceneLoader(SceneLoader loader) { loader_ = std::move(loader); }
  // Where copies made at run time find the templates their fields name.
  void SetTemplateLookup(TemplateLookup lookup) { templates_ = std::move(lookup); }
  const TemplateLookup& templateLookup() const { return templates_; }
  // Loads a scene now (not deferred); used at start-up. Returns the loader's error.
  std::optional<std::string> LoadSceneNow(int buildIndex);
  // Asks for a scene load at the start of the next frame.
  bool RequestLoad(int buildIndex);
  bool loadPending() const { return pendingLoad_ >= 0; }
  // The error of the last deferred load, if it failed.
  const std::optional<std::string>& lastLoadError() const { return lastLoadError_; }

  template <class S>
  S* AddSystem(std::unique_ptr<S> system) {
    S* raw = system.get();
    systems_.push_back(std::move(system));
    found_.clear();
    return raw;
  }
  // The first system that is an S. Rules ask for systems many times a frame (every GUI call
  // does), so each answer is remembered until the next system joins.
  template <class S>
  S* System() const {
    const std::type_info* key = &typeid(S);
    for (const auto& [type, system] : found_)
      if (type == key) return static_cast<S*>(system);
    S* found = nullptr;
    for (const auto& s : systems_)
      if ((found = dynamic_cast<S*>(s.get()))) break;
    found_.emplace_back(key, found);
    return found;
  }

  // One frame of `realDelta` seconds of real time.
  void RunFrame(float realDelta);
  // Physics steps due at the current game time (part of RunFrame; exposed for tests).
  void RunPhysicsSteps();

 private:
  void ApplyPendingLoad();

  Clock clock_;
  std::unique_ptr<World> world_;
  SceneList scenes_;
  SceneLoader loader_;
  TemplateLookup templates_;
  std::vector<std::unique_ptr<EngineSystem>> systems_;
  mutable std::vector<std::pair<const std::type_info*, void*>> found_;  // System<S>() answers
  int pendingLoad_ = -1;
  std::optional<std::string> lastLoadError_;
  Runtime* previous_ = nullptr;
};

}  // namespace sky
