/*
 * Carries out the shared steps of a unit's burning and death directly on the scene objects handed
 * in, keeping no state between calls. Behaviours are reached by type name, so the destroyers need
 * no headers of the enemy code. Missing objects, effects and behaviours are skipped, which lets a
 * partly built unit still go through its stages.
 */
#include "game/damage/destroyer_parts.h"

#include "game/state/mission_stats.h"
#include "game/state/wallet.h"
#include "platform/physics.h"
#include "platform/reflect.h"
#include "platform/runtime.h"

namespace sky::destroyer {

Component* Find(const SceneObject& object, std::string_view typeName) {
  const TypeDesc* type = TypeRegistry::Find(typeName);
  // A name the registry does not know ends like an absent behaviour, so a misspelt name switches
  // nothing off and reports nothing.
  if (!type) return nullptr;
  for (Component* c : object.components())
    if (c->type().IsA(*type)) return c;
  return nullptr;
}

void SwitchOff(const SceneObject* object, std::string_view typeName) {
  if (!object) return;
  if (Component* c = Find(*object, typeName)) c->SetEnabled(false);
}

void SwitchOffEach(const std::vector<Ref<SceneObject>>& objects, std::string_view typeName) {
  for (const Ref<SceneObject>& o : objects) SwitchOff(o.get(), typeName);
}

void SpawnAtPoints(const Template& effect, const std::vector<Ref<SceneObject>>& points,
                   SceneObject* attachTo, float lifetime) {
  if (!effect) return;
  for (const Ref<SceneObject>& point : points) {
    if (!point) continue;
    SceneObject* copy = Instantiate(effect, point->transform().position(), Quat::identity());
    // Without attachTo the copy stays where it was spawned and lifetime is ignored.
    if (!copy || !attachTo) continue;
    copy->transform().SetParent(attachTo);
    if (lifetime > 0) Destroy(copy, lifetime);
  }
}

void Burn(const std::vector<Ref<Renderer>>& renderers, const std::vector<Texture>& textures) {
  for (size_t i = 0; i < renderers.size() && i < textures.size(); ++i)
    if (Renderer* r = renderers[i].get()) r->mainTexture = textures[i];
}

namespace {
// An inactive child is skipped together with its whole subtree, even where a grandchild has a
// body.
void LoosenTree(SceneObject& object) {
  for (Rigidbody* body : object.GetComponents<Rigidbody>()) body->isKinematic = false;
  for (SceneObject* child : object.transform().children())
    if (child->activeInHierarchy()) LoosenTree(*child);
}
}  // namespace

void Loosen(SceneObject& object) {
  LoosenTree(object);
}

// Nothing here stops a second payment; the callers guard it with their done flag.
void PayReward(const SceneObject& unit, int reward) {
  Wallet::AddReward(reward);
  MissionStats::AddKill(unit.name(), reward, unit.transform().position(), Time::time());
}

}  // namespace sky::destroyer
