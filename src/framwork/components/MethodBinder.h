#pragma once
// The method binder: an object and one of its operations turned into one callable, for listeners and
// timer callbacks. bindWeak is for objects that may die before the dispatcher or timer holding the
// callable: the call is then skipped.
#include <functional>
#include <utility>

#include "platform/base/Ref.h"

// Calls `method` on `obj`; the object must outlive the callable.
template <typename Obj, typename C, typename R, typename... A>
std::function<R(A...)> bindMethod(Obj* obj, R (C::*method)(A...)) {
    return [obj, method](A... args) -> R { return (obj->*method)(std::forward<A>(args)...); };
}

template <typename Obj, typename C, typename R, typename... A>
std::function<R(A...)> bindMethod(const Obj* obj, R (C::*method)(A...) const) {
    return [obj, method](A... args) -> R { return (obj->*method)(std::forward<A>(args)...); };
}

// Calls `method` on `obj` while it lives, else does nothing; the method's result is dropped.
template <typename Obj, typename C, typename R, typename... A>
std::function<void(A...)> bindWeak(Obj* obj, R (C::*method)(A...)) {
    platform::WeakRef<Obj> weak(obj);
    return [weak, method](A... args) {
        if (Obj* o = weak.get()) {
            (o->*method)(std::forward<A>(args)...);
        }
    };
}
