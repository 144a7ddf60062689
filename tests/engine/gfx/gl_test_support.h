#pragma once

// The offscreen driver and the pinned GL libraries now come with the offscreen window of the
// test support.
#include "support/offscreen_gl.h"
