#pragma once

#include "support/headless_world.h"
#include "support/moment_recorder.h"

namespace sky::test {

// A headless runtime stepped at 60 frames per second; moments recorded go into Journal().
class CoreTest : public HeadlessWorld {};

}  // namespace sky::test
