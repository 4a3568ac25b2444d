// The roots of the engine's objects and the holders that own them.
//
// Every object lives in one block from the engine's allocator and remembers the application
// pointer it was made with. `_BASE_CLASS` objects have one owner (`Owned<T>`); `_REF_CLASS` objects
// are shared by reference (`Ref<T>`). Both are made by `Make<T>`, the one factory, which runs a
// class's fallible `Construct` step when it has one.
#pragma once

#include <atomic>
#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

#include "base/platform/memory.h"
#include "base/status.h"

namespace zq {

class _BASE_CLASS {
 public:
  _BASE_CLASS() = default;
  virtual ~_BASE_CLASS() = default;
  _BASE_CLASS(const _BASE_CLASS&) = delete;
  _BASE_CLASS& operator=(const _BASE_CLASS&) = delete;

  static void* alloc(void* app, size_t size) { return ext_alloc(app, size); }
  static void* operator new(size_t, void* place) noexcept { return place; }
  static void operator delete(void*) noexcept {}
  static void operator delete(void*, void*) noexcept {}

  void vorn_set_app(void* app) { app_ = app; }
  void* app() const { return app_; }

  /// Releases what the object owns beyond its members, which clean up by themselves.
  virtual void destruct() {}

  /// Runs `destruct`, then the destructor, then returns the block. Called by the holders.
  void delete_this(void* app) {
    destruct();
    this->~_BASE_CLASS();
    ext_free(app, this);
  }

 private:
  void* app_ = nullptr;
};

/// A shared object. The count is atomic; the release that reaches 0 deletes the object.
class _REF_CLASS : public _BASE_CLASS {
 public:
  int AddRef() { return count_.fetch_add(1, std::memory_order_relaxed) + 1; }

  /// Returns the new count; 0 when the object was deleted, -1 (and nothing freed) when it had none.
  int Release() {
    int count = count_.load(std::memory_order_relaxed);
    do {
      if (count <= 0) return -1;
    } while (!count_.compare_exchange_weak(count, count - 1, std::memory_order_acq_rel));
    if (count == 1) delete_this(app());
    return count - 1;
  }

  int RefCount() const { return count_.load(std::memory_order_relaxed); }

 private:
  std::atomic<int> count_{0};
};

/// Holds one reference to a `_REF_CLASS` object.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  /// Takes a new reference to `object`.
  explicit Ref(T* object) : object_(object) {
    if (object_) object_->AddRef();
  }
  Ref(const Ref& other) : Ref(other.object_) {}
  Ref(Ref&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
  template <class U>
  requires std::is_convertible_v<U*, T*> Ref(Ref<U>&& other)
  noexcept : object_(other.Detach()) {}
  template <class U>
  requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(other.get()) {}
  ~Ref() { reset(); }

  Ref& operator=(Ref other) noexcept {
    std::swap(object_, other.object_);
    return *this;
  }

  void reset() {
    if (T* object = std::exchange(object_, nullptr)) object->Release();
  }
  /// Gives up the reference without releasing it; the caller now holds it.
  [[nodiscard]] T* Detach() { return std::exchange(object_, nullptr); }
  /// Adopts a reference that the caller already holds.
  static Ref Adopt(T* object) {
    Ref ref;
    ref.object_ = object;
    return ref;
  }

  T* get() const { return object_; }
  T* operator->() const { return object_; }
  T& operator*() const { return *object_; }
  explicit operator bool() const { return object_ != nullptr; }
  bool operator==(const Ref& other) const { return object_ == other.object_; }

 private:
  T* object_ = nullptr;
};

/// The one owner of a `_BASE_CLASS` object.
template <class T>
class Owned {
 public:
  Owned() = default;
  Owned(std::nullptr_t) {}
  /// Takes ownership of `object`.
  explicit Owned(T* object) : object_(object) {}
  Owned(Owned&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
  template <class U>
  requires std::is_convertible_v<U*, T*> Owned(Owned<U>&& other)
  noexcept : object_(other.release()) {}
  Owned(const Owned&) = delete;
  ~Owned() { reset(); }

  Owned& operator=(Owned&& other) noexcept {
    if (this != &other) {
      reset();
      object_ = std::exchange(other.object_, nullptr);
    }
    return *this;
  }
  Owned& operator=(std::nullptr_t) {
    reset();
    return *this;
  }

  void reset() {
    if (T* object = std::exchange(object_, nullptr)) object->delete_this(object->app());
  }
  [[nodiscard]] T* release() { return std::exchange(object_, nullptr); }

  T* get() const { return object_; }
  T* operator->() const { return object_; }
  T& operator*() const { return *object_; }
  explicit operator bool() const { return object_ != nullptr; }

 private:
  T* object_ = nullptr;
};

/// The holder that `Make<T>` returns: `Ref<T>` for shared classes, `Owned<T>` for the others.
template <class T>
using Holder = std::conditional_t<std::is_base_of_v<_REF_CLASS, T>, Ref<T>, Owned<T>>;

/// The factory: allocates, constructs, binds `app`, then runs `T::Construct(args..., err)` when
/// the class has one. On any failure the half-made object is gone, the status says why and the
/// holder is empty; on success the status is 0.
template <class T, class... Args>
Holder<T> Make(void* app, int* err, Args&&... args) {
  static_assert(std::is_base_of_v<_BASE_CLASS, T>);
  void* block = ext_alloc(app, sizeof(T));
  if (!block) return Fail(err, ERR_NO_MEMORY, Holder<T>());
  T* object = ::new (block) T();
  object->vorn_set_app(app);
  Holder<T> held(object);
  *err = ERR_OK;
  if constexpr (requires { object->Construct(std::forward<Args>(args)..., err); }) {
    object->Construct(std::forward<Args>(args)..., err);
    if (*err) return Holder<T>();
  } else {
    static_assert(sizeof...(Args) == 0, "arguments need a Construct step to take them");
  }
  return held;
}

}  // namespace zq
