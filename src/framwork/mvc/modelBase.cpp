/*
 * Stores keyed values, announces each change as an event, and renders values as text for
 * diagnostics. setValue compares the new value with the stored one through sameValue, updates the
 * container and only then dispatches. toString and renderValue each start a fresh Renderer, which
 * walks nested values recursively and remembers the containers it is inside of.
 */
#include "framwork/mvc/modelBase.h"

#include <fmt/format.h>
#include <fmt/printf.h>

#include <utility>
#include <vector>

#include "framwork/components/EventRecord.h"
#include "framwork/fw.h"
#include "framwork/mvc/modelMap.h"

namespace {

// Renders values as the diagnostics show them; `path` holds the containers being rendered, so a
// container inside itself is cut short.
class Renderer {
  public:
    // Plain values are written directly, containers go through guarded and handles through object,
    // which may come back here. The recursion has to stay on one Renderer, because path_ is what
    // ends a cycle.
    std::string value(const platform::Value& v) {
        using Type = platform::Value::Type;
        switch (v.type()) {
            case Type::Nil:
                return "nil";
            case Type::Boolean:
                return v.asBool() ? "true" : "false";
            case Type::Integer:
                return std::to_string(v.asInt());
            case Type::Number:
                // Fourteen significant digits hide binary rounding: 0.1 + 0.2 shows as 0.3.
                return fmt::sprintf("%.14g", v.asNumber());
            case Type::Text:
                // Texts get no quotes, so the text 1 and the number 1 look the same in the output.
                return v.textRef();
            case Type::List:
                return guarded(&v.items(), [&] {
                    std::string out = "{";
                    for (std::size_t i = 0; i < v.size(); ++i) {
                        // List positions are shown from 1, so a list of 5 and 6 becomes "{1:5,
                        // 2:6, }".
                        out += std::to_string(i + 1) + ":" + value(v.at(i)) + ", ";
                    }
                    return out + "}";
                });
            case Type::Record:
                return guarded(&v.fields(), [&] {
                    std::string out = "{";
                    for (const auto& [key, field] : v.fields()) {
                        out += key + ":" + value(field) + ", ";
                    }
                    return out + "}";
                });
            case Type::Handle:
                return object(v.asHandle().get());
        }
        return {};
    }

    std::string model(const modelBase& m) {
        return guarded(&m, [&] {
            std::string out = "{";
            for (const auto& [key, field] : m.container()) {
                out += key + ":" + value(field) + ", ";
            }
            return out + "}";
        });
    }

  private:
    // The test for GameObject follows the one for modelBase because a model is a GameObject too
    // and would otherwise show only its textForm. A null handle fails every cast and ends at the
    // last line.
    std::string object(platform::Ref* ref) {
        if (auto* m = dynamic_cast<modelBase*>(ref)) {
            return model(*m);
        }
        if (auto* map = dynamic_cast<modelMap*>(ref)) {
            return guarded(map, [&] {
                std::string out = "{";
                for (const auto& [key, member] : map->iterator()) {
                    out += value(key) + ":" + value(member) + ", ";
                }
                return out + "}";
            });
        }
        if (auto* o = dynamic_cast<GameObject*>(ref)) {
            return o->textForm();
        }
        return fmt::format("object: {}", fmt::ptr(ref));
    }

    // The address identifies the container. It is on path_ only while its contents are being
    // rendered, so a list that appears twice side by side is written out both times and only one
    // nested in itself becomes "{...}".
    template <typename F>
    std::string guarded(const void* container, F render) {
        for (const void* open : path_) {
            if (open == container) {
                return "{...}";
            }
        }
        path_.push_back(container);
        std::string out = render();
        path_.pop_back();
        return out;
    }

    std::vector<const void*> path_;
};

}  // namespace

modelBase::modelBase(std::string name) : _name(std::move(name)) {
    fw(this)->addComponent("com_event")->exportMethods();
}

platform::RefPtr<modelBase> modelBase::create(std::string name) {
    return platform::makeRef<modelBase>(std::move(name));
}

platform::Value modelBase::getValue(std::string_view key) const {
    auto it = _container.find(key);
    return it == _container.end() ? platform::Value() : it->second;
}

modelBase* modelBase::setValue(std::string_view key, platform::Value value) {
    platform::Value oldValue = getValue(key);
    // Setting nil on an absent key also ends here, as both sides are nil. A nil that gets past
    // this line therefore belongs to a stored key, and the erase below always receives a valid
    // iterator.
    if (sameValue(oldValue, value)) {
        return this;
    }
    if (value.isNil()) {
        _container.erase(_container.find(key));
    } else {
        _container.insert_or_assign(std::string(key), value);
    }
    // Listeners that call getValue already see the new value. `name` holds the changed key, not
    // the model's own name.
    dispatchEvent(platform::Value::record({{"name", key}, {"value", value}, {"oldValue", oldValue}}));
    return this;
}

// Lists and records count as the same only when they are one object. Changing a stored list in
// place and setting it again thus sends no event, while setting a separate list with equal
// contents does.
bool modelBase::sameValue(const platform::Value& a, const platform::Value& b) {
    if ((a.isList() && b.isList()) || (a.isRecord() && b.isRecord())) {
        return a.sameObject(b);
    }
    return a == b;
}

bool modelBase::isTypeModelBase(const platform::Value& value) {
    // The handle test comes first; an object that is not a GameObject turns into null in the cast,
    // and the other overload answers false for null.
    return value.isHandle() && isTypeModelBase(dynamic_cast<const GameObject*>(value.asHandle().get()));
}

bool modelBase::isTypeModelBase(const GameObject* object) {
    return dynamic_cast<const modelBase*>(object) != nullptr ||
           dynamic_cast<const modelMap*>(object) != nullptr;
}

std::string modelBase::renderValue(const platform::Value& value) {
    return Renderer().value(value);
}

std::string modelBase::toString() const {
    return Renderer().model(*this);
}
