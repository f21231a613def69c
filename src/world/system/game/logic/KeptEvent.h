#pragma once
// An event record kept by the place that sends it and filled again for every send, so that sending
// allocates nothing once the record holds its fields. Listeners see what a record built for the send
// would show: a listener that keeps the record it got (a copy shares it) keeps it as it was, since the
// next send builds a record of its own; so does a send from inside a listener of the same event, and a
// send after a listener added, removed or renamed fields. A list field made with list() is kept too, with
// its room: when a listener kept the list (a copy shares it) the record is built anew at the next send.
// After a send the record's handles, its lists' too, are let go, so a kept record holds no object alive
// between sends.
#include <cstddef>
#include <string_view>

#include "framwork/components/EventProtocol.h"
#include "platform/base/Ref.h"
#include "platform/base/Value.h"

class KeptEvent {
  public:
    explicit KeptEvent(std::string_view name) : name_(name) {}

    // Sets the fields with `fill(record)` and dispatches the record through `center`.
    template <typename Fill>
    void send(EventProtocol& center, Fill&& fill) {
        if (sending_) {
            platform::Value own = fresh();
            fill(own);
            center.dispatchEvent(own);
            return;
        }
        if (!record_.isRecord()) {
            record_ = fresh();
        }
        sending_ = true;
        const Release release{*this};
        fill(record_);
        expected_ = ownFields(record_);
        center.dispatchEvent(record_);
    }

    // Makes the record with `fill` ahead of the first send (when the sender is bound), as a send leaves it,
    // so the first send allocates nothing either. `fill` sets the fields every send sets; the handles it
    // sets are let go at once. Does nothing once the record is made.
    template <typename Fill>
    void prepare(Fill&& fill) {
        if (sending_ || record_.isRecord()) {
            return;
        }
        record_ = fresh();
        fill(record_);
        record_.set("stop", false);  // the dispatch's stop mark, as a dispatch leaves it
        expected_ = ownFields(record_);
        letGo();
    }

    // The record's list field `field`, emptied for `fill` to push the send's items into; made when the
    // record has none yet (or the field holds something else).
    static platform::Value& list(platform::Value& record, std::string_view field) {
        auto& fields = record.fields();
        if (auto it = fields.find(field); it != fields.end() && it->second.isList()) {
            it->second.items().clear();
            return it->second;
        }
        record.set(field, platform::Value::list());
        return fields.find(field)->second;
    }

  private:
    // Ends a send, also one a listener's exception cut short.
    struct Release {
        KeptEvent& event;
        ~Release() {
            platform::Value& record = event.record_;
            if (!event.reusable()) {
                record = platform::Value();
            } else {
                event.letGo();
            }
            event.sending_ = false;
        }
    };

    // Lets go of the record's handles, its lists' too.
    void letGo() {
        for (auto& [field, value] : record_.fields()) {
            if (value.isHandle()) {
                value = platform::Value(platform::RefPtr<platform::Ref>());
            } else if (value.isList()) {
                value.items().clear();
            }
        }
    }

    // Whether the record after a send is as it was filled and held by nobody else, its lists included.
    bool reusable() const {
        const platform::Value& name = record_.get("name");
        if (record_.isShared() || ownFields(record_) != expected_ || !name.isText() ||
            name.textRef() != name_) {
            return false;
        }
        for (const auto& [field, value] : record_.fields()) {
            if ((value.isList() || value.isRecord()) && value.isShared()) {
                return false;
            }
        }
        return true;
    }

    // The fields but the dispatch's own (its target and stop mark, which it sets or clears itself).
    static std::size_t ownFields(const platform::Value& record) {
        return record.size() - (record.has("target") ? 1 : 0) - (record.has("stop") ? 1 : 0);
    }

    platform::Value fresh() const { return platform::Value::record({{"name", name_}}); }

    std::string_view name_;
    platform::Value record_;
    std::size_t expected_ = 0;
    bool sending_ = false;
};
