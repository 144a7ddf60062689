/*
 * Holds a scene object's name, tag, layer and components, and passes on to its World the changes
 * that the World's indexes or rules depend on. AddComponent goes through the World, which calls
 * back into Attach to store the new component.
 */
#include "engine/core/world.h"
#include "platform/reflect.h"
#include "platform/scene.h"

namespace sky {

SceneObject::SceneObject(World& world, std::string name)
    : world_(world), name_(std::move(name)), transform_(*this) {}

SceneObject::~SceneObject() = default;

void SceneObject::SetName(std::string name) {
  world_.Rename(*this, std::move(name));
}
void SceneObject::SetTag(std::string tag) {
  world_.Retag(*this, std::move(tag));
}
void SceneObject::SetLayer(int layer) {
  if (layer_ == layer) return;
  layer_ = layer;
  world_.Report(*this);
}
void SceneObject::SetActive(bool active) {
  world_.SetActive(*this, active);
}

Component* SceneObject::AddComponent(const TypeDesc& type) {
  return world_.AddComponent(*this, type);
}

// Owner and type are set before the component is listed, so both are known wherever it is found.
// components_ owns it, and componentView_ holds the same pointers in the same order.
Component* SceneObject::Attach(std::unique_ptr<Component> component, const TypeDesc& type) {
  Component* c = component.get();
  c->owner_ = this;
  c->type_ = &type;
  components_.push_back(std::move(component));
  componentView_.push_back(c);
  return c;
}

int SceneObject::SendMessage(std::string_view method) {
  return world_.SendMessage(*this, method, Value());
}

int SceneObject::SendMessageValue(std::string_view method, const Value& argument) {
  return world_.SendMessage(*this, method, argument);
}

}  // namespace sky
