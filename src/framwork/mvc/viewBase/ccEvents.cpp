#include "framwork/mvc/viewBase/ccEvents.h"

std::shared_ptr<eventBase> fwEvent::create(std::string_view key, eventBase::Callback handler) {
#define FW_WIDGET_EVENT_MAKE(shortKey, cls, kind) \
    if (key == #shortKey) {                       \
        return cls::create(std::move(handler));   \
    }
    FW_WIDGET_EVENT_CLASSES(FW_WIDGET_EVENT_MAKE)
#undef FW_WIDGET_EVENT_MAKE
    return nullptr;
}
