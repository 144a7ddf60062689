#include "game/classic_gui/classic_entry.h"

#include <vector>

#include "platform/reflect.h"
#include "platform/runtime.h"
#include "platform/ui.h"

namespace sky {

void ClassicEntry::Start() {
  if (reopen) Open();
}

void ClassicEntry::Open() {
  reopen = true;
  if (menu) menu->SetActive(false);
  if (!classic && screens) Make();
  if (classic) classic->SetActive(true);
}

bool ClassicEntry::Has(const SceneObject& object, const std::string& method) {
  for (Component* c : object.components())
    if (c->type().FindMethod(method)) return true;
  return false;
}

void ClassicEntry::Make() {
  SceneObject* made = Instantiate(screens);
  if (!made) return;
  made->SetName("Classic");
  if (parent) made->transform().SetParent(parent.get(), false);
  std::vector<SceneObject*> open = {made};
  while (!open.empty()) {
    SceneObject* o = open.back();
    open.pop_back();
    if (auto* button = o->GetComponent<Button>())
      for (ButtonAction* action : {&button->onClick, &button->onPress, &button->onRelease})
        if (!action->target && !action->method.empty())
          action->target = Has(*made, action->method) ? made : &gameObject();
    for (SceneObject* child : o->transform().children()) open.push_back(child);
  }
  classic = made;
}

void ClassicEntry::Close() {
  reopen = false;
  if (classic) classic->SetActive(false);
  if (menu) menu->SetActive(true);
  Time::SetTimeScale(1);
}

void ClassicEntry::Describe(TypeInfo<ClassicEntry>& t) {
  t.Field("classic", &ClassicEntry::classic)
      .Field("screens", &ClassicEntry::screens)
      .Field("parent", &ClassicEntry::parent)
      .Field("menu", &ClassicEntry::menu)
      .Method("Open", &ClassicEntry::Open)
      .Method("Close", &ClassicEntry::Close);
}

}  // namespace sky
