#pragma once

#include <optional>
#include <string>

#include "platform/reflect.h"

namespace sky {

// Where the input steps of a scripted session go. The input service implements it next to
// EngineSystem; a session finds it among the runtime's systems. Input steps fire after the
// frame's input has been read and before the frame rules run.
class ScriptInputSink {
 public:
  virtual ~ScriptInputSink() = default;
  // Applies the step's "input" value; an error text when it cannot.
  virtual std::optional<std::string> ApplyScriptInput(const Value& input) = 0;
};

}  // namespace sky
