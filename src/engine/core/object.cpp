#include "platform/object.h"

#include <vector>

namespace sky {
namespace {

// Slots of live objects. A freed slot is reused with the next generation, so old handles fail.
struct Slot {
  Object* object = nullptr;
  uint32_t generation = 1;
};

struct HandleTable {
  std::vector<Slot> slots{Slot{}};  // slot 0 is never used: a zero handle means none
  std::vector<uint32_t> free;
};

// Never destroyed: objects held by other function-local statics may go after it at exit.
HandleTable& Table() {
  static HandleTable* table = new HandleTable;
  return *table;
}

}  // namespace

Object::Object() {
  HandleTable& t = Table();
  uint32_t index;
  if (!t.free.empty()) {
    index = t.free.back();
    t.free.pop_back();
  } else {
    index = static_cast<uint32_t>(t.slots.size());
    t.slots.push_back(Slot{});
  }
  t.slots[index].object = this;
  handle_ = Handle{index, t.slots[index].generation};
}

Object::~Object() {
  HandleTable& t = Table();
  Slot& s = t.slots[handle_.index];
  s.object = nullptr;
  ++s.generation;
  t.free.push_back(handle_.index);
}

Object* Object::Resolve(Handle h) {
  if (h.index == 0) return nullptr;
  const HandleTable& t = Table();
  if (h.index >= t.slots.size()) return nullptr;
  const Slot& s = t.slots[h.index];
  return s.generation == h.generation ? s.object : nullptr;
}

}  // namespace sky
