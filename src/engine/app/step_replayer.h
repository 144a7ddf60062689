#pragma once

#include "engine/core/runtime.h"

namespace sky {

class ReplaySystem;
class TemplateLibrary;

// Plays back what a scripted session did during each frame of a recorded fight beside its
// input (a button pressed by a call, a field or a class-wide value set, a stored key, the time
// scale): the steps noted in the frame are done again, in the same order and at the same place
// in the frame as the session did them, after the other services and before the frame rules
// (so it is added after them, where the session's player was). Scripted input needs nothing:
// the recording holds the input it made.
class StepReplayer final : public EngineSystem {
 public:
  StepReplayer(ReplaySystem& replay, Runtime& runtime, TemplateLibrary& templates)
      : replay_(replay), runtime_(runtime), templates_(templates) {}

  void BeforeUpdate() override;

 private:
  ReplaySystem& replay_;
  Runtime& runtime_;
  TemplateLibrary& templates_;
};

}  // namespace sky
