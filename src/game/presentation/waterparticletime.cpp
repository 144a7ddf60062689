#include "game/presentation/waterparticletime.h"

#include "platform/reflect.h"
#include "platform/runtime.h"

namespace sky {

// Asked again every frame; the earliest request decides, so the splash lasts one second.
void waterparticletime::Update() { Destroy(&gameObject(), 1); }

void waterparticletime::Describe(TypeInfo<waterparticletime>&) {}

}  // namespace sky
