#pragma once
// An event record kept by the place that sends it and filled again for every send, so that sending
// allocates nothing once the record holds its fields. A send from inside a listener of the same event
// (the kept record is still being read) gets a record of its own. After a send the record's handles are
// let go, so a kept record holds no object alive between sends.
#include <string_view>
#include <utility>

#include "framwork/components/EventProtocol.h"
#include "platform/base/Ref.h"
#include "platform/base/Value.h"

class KeptEvent {
  public:
    explicit KeptEvent(std::string_view name) : name_(name), record_(fresh()) {}

    // Sets the fields with `fill(record)` and dispatches the record through `center`.
    template <typename Fill>
    void send(EventProtocol& center, Fill&& fill) {
        if (sending_) {
            platform::Value own = fresh();
            fill(own);
            center.dispatchEvent(own);
            return;
        }
        sending_ = true;
        const Release release{*this};
        fill(record_);
        center.dispatchEvent(record_);
    }

  private:
    // Ends a send, also one a listener's exception cut short.
    struct Release {
        KeptEvent& event;
        ~Release() {
            for (auto& [field, value] : event.record_.fields()) {
                if (value.isHandle()) {
                    value = platform::Value(platform::RefPtr<platform::Ref>());
                }
            }
            event.sending_ = false;
        }
    };

    platform::Value fresh() const { return platform::Value::record({{"name", name_}}); }

    std::string_view name_;
    platform::Value record_;
    bool sending_ = false;
};
