/*
 * Forwards the Device calls to one shared DeviceState, where requests wait as plain values until
 * something reads them.
 */
#include "engine/device/device_state.h"

#include "platform/device.h"

namespace sky {

DeviceState& DeviceState::Shared() {
  static DeviceState state;
  return state;
}

namespace Device {
// Only sets a flag; nothing stops here.
void Quit() {
  DeviceState::Shared().RequestQuit();
}
bool quitRequested() {
  return DeviceState::Shared().quitRequested();
}
void SetTargetFrameRate(int fps) {
  DeviceState::Shared().SetTargetFrameRate(fps);
}
int targetFrameRate() {
  return DeviceState::Shared().targetFrameRate();
}
// A flag, not a count: one hide undoes several shows.
void ShowBusyIndicator() {
  DeviceState::Shared().SetBusyIndicator(true);
}
void HideBusyIndicator() {
  DeviceState::Shared().SetBusyIndicator(false);
}
bool busyIndicatorShown() {
  return DeviceState::Shared().busyIndicatorShown();
}
}  // namespace Device

}  // namespace sky
