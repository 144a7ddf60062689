#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/runtime.h"
#include "platform/runtime.h"

namespace sky::test {

// A headless runtime stepped at 60 frames per second.
class CoreTest : public ::testing::Test {
 protected:
  void Frames(int n = 1) {
    for (int i = 0; i < n; ++i) runtime.RunFrame(1.0f / 60.0f);
  }
  Runtime runtime;
};

// Every moment a recorder sees goes into one shared journal, as "name:moment".
inline std::vector<std::string>& Journal() {
  static std::vector<std::string> j;
  return j;
}

}  // namespace sky::test
