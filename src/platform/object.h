#pragma once

#include <cstdint>
#include <type_traits>

namespace sky {

// Identifies a live engine object. The generation changes each time a slot is reused, so a
// handle to a destroyed object never resolves to its successor.
struct Handle {
  uint32_t index = 0;
  uint32_t generation = 0;
  bool operator==(const Handle&) const = default;
  // Both halves in one number, for keying tables by object.
  uint64_t key() const { return static_cast<uint64_t>(index) << 32 | generation; }
};

class TypeDesc;

// Anything that others may refer to weakly: scene objects and their components.
class Object {
 public:
  Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object();

  Handle handle() const { return handle_; }
  // Set once Destroy() has been asked for; the object lives on until the end of the frame.
  bool destroyRequested() const { return destroyRequested_; }

  // Resolves a handle; null when the object has been destroyed.
  static Object* Resolve(Handle h);

 private:
  friend class World;
  Handle handle_;
  bool destroyRequested_ = false;
};

// A weak reference. It turns false once the object it names has been destroyed (at the end of
// the frame in which Destroy was called), and never points at whatever took the object's place.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* object) : handle_(object ? object->handle() : Handle{}) {}
  template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
  Ref(const Ref<U>& other) : handle_(other.handle()) {}

  T* get() const { return static_cast<T*>(Object::Resolve(handle_)); }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  Handle handle() const { return handle_; }
  void reset() { handle_ = {}; }

  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
  friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

 private:
  Handle handle_;
};

}  // namespace sky
