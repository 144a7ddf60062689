/*
 * Swaps the menu page and the classic screens by switching two scene objects on and off. A static
 * flag remembers the choice across scene loads, so a newly loaded menu reopens the classic side in
 * Start.
 */
#include "game/classic_gui/classic_entry.h"

#include "platform/reflect.h"
#include "platform/runtime.h"

namespace sky {

void ClassicEntry::Start() {
  if (reopen) Open();
}

void ClassicEntry::Open() {
  reopen = true;
  if (menu) menu->SetActive(false);
  if (classic) classic->SetActive(true);
}

void ClassicEntry::Close() {
  reopen = false;
  if (classic) classic->SetActive(false);
  if (menu) menu->SetActive(true);
  Time::SetTimeScale(1);
}

void ClassicEntry::Describe(TypeInfo<ClassicEntry>& t) {
  t.Field("classic", &ClassicEntry::classic)
      .Field("menu", &ClassicEntry::menu)
      .Method("Open", &ClassicEntry::Open)
      .Method("Close", &ClassicEntry::Close);
}

}  // namespace sky
