#pragma once

// What the result and pause panels do when they open and close.
namespace sky::panel_steps {

// The banners of an open panel (top and bottom-left, each a fresh one), and an interstitial
// when asked for. Nothing happens without an ad facade.
void OpenAds(bool interstitial);
// Takes the panel's banners off the screen.
void CloseAds();
// A won mission (offset 0) or boss fight (offset 20): the next one opens when `number` was the
// newest open one, the second helicopter may be chosen from number 3 on, and the progress is
// saved.
void RecordWin(int number, int offset);

}  // namespace sky::panel_steps
