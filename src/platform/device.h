#pragma once

#include <string_view>

namespace sky {

namespace Device {
// Opens an address in the desktop's browser. Only https addresses are opened; anything else is
// refused with a log line. Returns whether it was handed to the opener.
bool OpenURL(std::string_view url);
// How many addresses could not be opened so far: refused, the opener not started, or the opener
// ending in failure (nothing on this computer opens web pages), which comes a moment later.
int failedURLs();
// Ends the game at the end of this frame (progress is saved on the way out).
void Quit();
bool quitRequested();
// The frame rate the game asks for; 0 means as fast as the display allows.
void SetTargetFrameRate(int fps);
int targetFrameRate();
// A spinning busy indicator over the screen.
void ShowBusyIndicator();
void HideBusyIndicator();
bool busyIndicatorShown();
}  // namespace Device

}  // namespace sky
