#pragma once
// An event record kept by the place that sends it and filled again for every send, so that sending
// allocates nothing once the record holds its fields. Listeners see what a record built for the send
// would show: a listener that keeps the record it got (a copy shares it) keeps it as it was, since the
// next send builds a record of its own; so does a send from inside a listener of the same event, and a
// send after a listener added, removed or renamed fields. After a send the record's handles are let go,
// so a kept record holds no object alive between sends.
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

  private:
    // Ends a send, also one a listener's exception cut short.
    struct Release {
        KeptEvent& event;
        ~Release() {
            platform::Value& record = event.record_;
            const platform::Value& name = record.get("name");
            if (record.isShared() || ownFields(record) != event.expected_ || !name.isText() ||
                name.textRef() != event.name_) {
                record = platform::Value();
            } else {
                for (auto& [field, value] : record.fields()) {
                    if (value.isHandle()) {
                        value = platform::Value(platform::RefPtr<platform::Ref>());
                    }
                }
            }
            event.sending_ = false;
        }
    };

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
