/*
 * Keeps callables per event name and calls them directly from recvMessage. Object-bound callables
 * are grouped under their object, plain ones lie in a flat list, and the two tables are
 * independent of each other. Handles are compared by pointer, so removal needs the very handle
 * that was registered; wrapping the same function again gives a different one.
 */
#include "framwork/utils/listener.h"

#include <algorithm>

listener::Callback listener::makeCallback(std::function<void(const platform::Value&)> fn) {
    return std::make_shared<std::function<void(const platform::Value&)>>(std::move(fn));
}

listener::ObjCallback listener::makeObjCallback(
    std::function<void(platform::Ref*, const platform::Value&)> fn) {
    return std::make_shared<std::function<void(platform::Ref*, const platform::Value&)>>(std::move(fn));
}

void listener::dtor() {
    listenerWithObj_.clear();
    listener_.clear();
}

void listener::regListenerWithObj(std::string_view name, platform::Ref* obj, const ObjCallback& cb) {
    // Empty handles are kept out here because recvMessage calls through each stored handle without
    // checking it.
    if (obj == nullptr || !cb) {
        return;
    }
    auto& objects = listenerWithObj_[std::string(name)];
    auto it = std::find_if(objects.begin(), objects.end(), [obj](const Bound& b) { return b.key == obj; });
    if (it == objects.end()) {
        objects.push_back({platform::WeakRef<platform::Ref>(obj), obj, {}});
        // push_back may move the vector's elements, so the iterator is taken anew.
        it = objects.end() - 1;
    }
    if (std::find(it->callbacks.begin(), it->callbacks.end(), cb) == it->callbacks.end()) {
        it->callbacks.push_back(cb);
    }
}

void listener::rmvListenerWithObj(std::string_view name, platform::Ref* obj, const ObjCallback& cb) {
    auto found = listenerWithObj_.find(name);
    if (found == listenerWithObj_.end()) {
        return;
    }
    for (Bound& b : found->second) {
        if (b.key == obj) {
            // Only the handle goes. The object's entry stays even without callables, so a later
            // registration for it keeps its old place in the call order.
            std::erase(b.callbacks, cb);
        }
    }
}

void listener::regListener(std::string_view name, const Callback& cb) {
    if (!cb) {
        return;
    }
    auto& callbacks = listener_[std::string(name)];
    if (std::find(callbacks.begin(), callbacks.end(), cb) == callbacks.end()) {
        callbacks.push_back(cb);
    }
}

void listener::rmvListener(std::string_view name, const Callback& cb) {
    // Uses find because operator[] would create an empty list for an unknown name.
    if (auto found = listener_.find(name); found != listener_.end()) {
        std::erase(found->second, cb);
    }
}

void listener::recvMessage(std::string_view name, const platform::Value& message) {
    // Copies: a callable may register or remove listeners while the message goes round.
    if (auto found = listenerWithObj_.find(name); found != listenerWithObj_.end()) {
        // The copy fixes who is called in this round: a callable removed meanwhile still gets the
        // message, and one added to this table waits for the next.
        const std::vector<Bound> objects = found->second;
        for (const Bound& b : objects) {
            // Locked just before the object's own turn, so an object that died during an earlier
            // callable of this round is skipped as well.
            platform::RefPtr<platform::Ref> alive = b.obj.lock();
            if (!alive) {
                continue;
            }
            for (const ObjCallback& cb : b.callbacks) {
                (*cb)(alive.get(), message);
            }
        }
    }
    // Looked up after the object-bound callables have run, so a plain listener they register or
    // remove already counts for this message.
    if (auto found = listener_.find(name); found != listener_.end()) {
        const std::vector<Callback> callbacks = found->second;
        for (const Callback& cb : callbacks) {
            (*cb)(message);
        }
    }
}
