#pragma once
// A table of message listeners by event name: callables bound to an object, and plain callables. A
// callable is known by its identity (the shared handle), so registering one twice keeps one entry.
// No module of the game builds one; it is part of the framework's toolbox.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Ref.h"
#include "platform/base/Value.h"

// The name of this kind of listener table (unordered).
inline constexpr std::string_view g_name_disorder_listener = "disorder_listener";

class listener {
  public:
    using Callback = std::shared_ptr<std::function<void(const platform::Value& message)>>;
    using ObjCallback =
        std::shared_ptr<std::function<void(platform::Ref* obj, const platform::Value& message)>>;

    // Wraps a function into a callable with an identity of its own.
    static Callback makeCallback(std::function<void(const platform::Value&)> fn);
    static ObjCallback makeObjCallback(std::function<void(platform::Ref*, const platform::Value&)> fn);

    listener() = default;
    // Empties both tables.
    void dtor();

    void regListenerWithObj(std::string_view name, platform::Ref* obj, const ObjCallback& cb);
    void rmvListenerWithObj(std::string_view name, platform::Ref* obj, const ObjCallback& cb);
    void regListener(std::string_view name, const Callback& cb);
    void rmvListener(std::string_view name, const Callback& cb);

    // Calls the object-bound callables of the name (object by object, with their object), then the plain
    // ones; within each group in the order they were registered. An object that has died is skipped.
    void recvMessage(std::string_view name, const platform::Value& message = {});

    std::string_view getDescripe() const { return g_name_disorder_listener; }

  private:
    struct Bound {
        platform::WeakRef<platform::Ref> obj;
        platform::Ref* key;
        std::vector<ObjCallback> callbacks;
    };
    std::map<std::string, std::vector<Bound>, std::less<>> listenerWithObj_;
    std::map<std::string, std::vector<Callback>, std::less<>> listener_;
};
