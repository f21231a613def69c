#pragma once
// Intrusive reference counting for scene-graph objects. A parent holds its children through RefPtr;
// code that must notice an object's death holds a WeakRef and checks it before use.
#include <cassert>
#include <cstdint>
#include <memory>
#include <utility>

namespace platform {

// The liveness flag shared by an object and its weak handles; outlives the object.
struct WeakControl {
    bool alive = true;
};

class Ref {
  public:
    Ref() = default;
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain() { ++refCount_; }
    // Drops one reference; deletes the object when none is left.
    void release();
    std::uint32_t referenceCount() const { return refCount_; }

    // The control block used by WeakRef; created on first request.
    const std::shared_ptr<WeakControl>& weakControl();

  private:
    std::uint32_t refCount_ = 0;
    std::shared_ptr<WeakControl> weak_;
};

// Owning handle: retains on copy, releases on destruction.
template <typename T>
class RefPtr {
  public:
    RefPtr() = default;
    RefPtr(std::nullptr_t) {}
    RefPtr(T* p) : p_(p) {
        if (p_) {
            p_->retain();
        }
    }
    RefPtr(const RefPtr& o) : RefPtr(o.p_) {}
    RefPtr(RefPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    RefPtr(const RefPtr<U>& o) : RefPtr(o.get()) {}
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    RefPtr(RefPtr<U>&& o) noexcept : p_(o.detach()) {}
    ~RefPtr() { reset(); }

    RefPtr& operator=(RefPtr o) noexcept {
        std::swap(p_, o.p_);
        return *this;
    }

    void reset() {
        if (T* p = std::exchange(p_, nullptr)) {
            p->release();
        }
    }
    // Gives up ownership without releasing.
    T* detach() { return std::exchange(p_, nullptr); }

    T* get() const { return p_; }
    T* operator->() const {
        assert(p_);
        return p_;
    }
    T& operator*() const {
        assert(p_);
        return *p_;
    }
    explicit operator bool() const { return p_ != nullptr; }

    friend bool operator==(const RefPtr& a, const RefPtr& b) { return a.p_ == b.p_; }
    friend bool operator==(const RefPtr& a, const T* b) { return a.p_ == b; }
    friend bool operator==(const RefPtr& a, std::nullptr_t) { return a.p_ == nullptr; }

  private:
    T* p_ = nullptr;
};

// Makes a new reference-counted object owned by the returned handle.
template <typename T, typename... Args>
RefPtr<T> makeRef(Args&&... args) {
    return RefPtr<T>(new T(std::forward<Args>(args)...));
}

// Non-owning handle that knows when its object has died.
template <typename T>
class WeakRef {
  public:
    WeakRef() = default;
    WeakRef(T* p) : p_(p) {
        if (p_) {
            control_ = static_cast<Ref*>(p_)->weakControl();
        }
    }
    WeakRef(const RefPtr<T>& p) : WeakRef(p.get()) {}

    // The object while it lives, else null.
    T* get() const { return (control_ && control_->alive) ? p_ : nullptr; }
    RefPtr<T> lock() const { return RefPtr<T>(get()); }
    bool expired() const { return get() == nullptr; }
    explicit operator bool() const { return get() != nullptr; }
    void reset() {
        p_ = nullptr;
        control_.reset();
    }

  private:
    T* p_ = nullptr;
    std::shared_ptr<WeakControl> control_;
};

}  // namespace platform
