/*
 * Makes the recorder's methods callable by name, which button actions rely on; the GUI host
 * exposes nothing by name.
 */
#include "ui_fixture.h"

#include "platform/reflect.h"

namespace sky::test {

void Recorder::Describe(TypeInfo<Recorder>& t) {
  t.Method("Pressed", &Recorder::Pressed)
      .Method("Released", &Recorder::Released)
      .Method("Clicked", &Recorder::Clicked)
      .Method("Say", &Recorder::Say);
}

void GuiHost::Describe(TypeInfo<GuiHost>&) {}

}  // namespace sky::test
