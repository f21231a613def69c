#pragma once
// A move-only callable holder like std::function, that keeps any callable of up to `Room` bytes in itself
// (std::function keeps only trivially copied ones of two words, so a handler holding a weak handle
// allocates); bigger ones go to the heap. Handlers set again and again in play (an armature's event
// handlers) use it so that setting one allocates nothing.
#include <cstddef>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

namespace platform {

namespace inlinefunction {
template <typename T>
inline constexpr bool isStdFunction = false;
template <typename S>
inline constexpr bool isStdFunction<std::function<S>> = true;
}  // namespace inlinefunction

template <typename Signature, std::size_t Room = 48>
class InlineFunction;

template <typename R, typename... Args, std::size_t Room>
class InlineFunction<R(Args...), Room> {
  public:
    InlineFunction() noexcept = default;
    InlineFunction(std::nullptr_t) noexcept {}
    template <typename F>
    requires(!std::is_same_v<std::decay_t<F>, InlineFunction> &&
             std::is_invocable_r_v<R, std::decay_t<F>&, Args...>) InlineFunction(F&& fn) {
        using Fn = std::decay_t<F>;
        if constexpr (std::is_pointer_v<Fn> || std::is_member_pointer_v<Fn> || isStdFunction<Fn>) {
            if (!fn) {
                return;
            }
        }
        if constexpr (fitsInside<Fn>) {
            ::new (static_cast<void*>(room_)) Fn(std::forward<F>(fn));
            ops_ = &kInsideOps<Fn>;
        } else {
            ::new (static_cast<void*>(room_)) Fn*(new Fn(std::forward<F>(fn)));
            ops_ = &kOutsideOps<Fn>;
        }
    }
    InlineFunction(InlineFunction&& other) noexcept { takeFrom(other); }
    InlineFunction& operator=(InlineFunction&& other) noexcept {
        if (this != &other) {
            reset();
            takeFrom(other);
        }
        return *this;
    }
    InlineFunction& operator=(std::nullptr_t) noexcept {
        reset();
        return *this;
    }
    InlineFunction(const InlineFunction&) = delete;
    InlineFunction& operator=(const InlineFunction&) = delete;
    ~InlineFunction() { reset(); }

    explicit operator bool() const noexcept { return ops_ != nullptr; }

    // Calls the callable; throws std::bad_function_call when there is none.
    R operator()(Args... args) const {
        if (ops_ == nullptr) {
            throw std::bad_function_call();
        }
        return ops_->call(const_cast<unsigned char*>(room_), std::forward<Args>(args)...);
    }

  private:
    struct Ops {
        R (*call)(void* room, Args&&... args);
        void (*move)(void* to, void* from) noexcept;  // moves into `to` and ends the one in `from`
        void (*destroy)(void* room) noexcept;
    };

    template <typename T>
    static constexpr bool isStdFunction = inlinefunction::isStdFunction<T>;

    template <typename Fn>
    static constexpr bool fitsInside =
        sizeof(Fn) <= Room &&
        alignof(Fn) <= alignof(std::max_align_t) && std::is_nothrow_move_constructible_v<Fn>;

    template <typename Fn>
    static constexpr Ops kInsideOps{
        [](void* room, Args&&... args) -> R {
            return std::invoke(*static_cast<Fn*>(room), std::forward<Args>(args)...);
        },
        [](void* to, void* from) noexcept {
            ::new (to) Fn(std::move(*static_cast<Fn*>(from)));
            static_cast<Fn*>(from)->~Fn();
        },
        [](void* room) noexcept { static_cast<Fn*>(room)->~Fn(); },
    };

    template <typename Fn>
    static constexpr Ops kOutsideOps{
        [](void* room, Args&&... args) -> R {
            return std::invoke(**static_cast<Fn**>(room), std::forward<Args>(args)...);
        },
        [](void* to, void* from) noexcept { ::new (to) Fn*(*static_cast<Fn**>(from)); },
        [](void* room) noexcept { delete *static_cast<Fn**>(room); },
    };

    void takeFrom(InlineFunction& other) noexcept {
        if (other.ops_ != nullptr) {
            other.ops_->move(room_, other.room_);
            ops_ = std::exchange(other.ops_, nullptr);
        }
    }
    void reset() noexcept {
        if (ops_ != nullptr) {
            std::exchange(ops_, nullptr)->destroy(room_);
        }
    }

    alignas(std::max_align_t) unsigned char room_[Room];
    const Ops* ops_ = nullptr;
};

}  // namespace platform
