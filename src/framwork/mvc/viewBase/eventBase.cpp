#include "framwork/mvc/viewBase/eventBase.h"

#include <utility>

#include "framwork/utils/assert.h"

eventBase::eventBase(WidgetEventKind type, Callback handler)
    : callback(std::move(handler)), _eventType(type) {
    fwAssert(static_cast<bool>(callback), "call back function can't be nil");
}

eventBase::eventBase(WidgetEventKind type, ObjCallback handler, platform::Value firstArgument)
    : objCallback(std::move(handler)), obj(std::move(firstArgument)), _eventType(type) {
    fwAssert(static_cast<bool>(objCallback), "call back function can't be nil");
}

void eventBase::onEvent(platform::ui::Widget* widget, WidgetEventKind kind) const {
    if (kind != _eventType) {
        return;
    }
    if (objCallback) {
        objCallback(obj.truthy() ? obj : platform::Value(), widget, kind);
    } else {
        callback(widget, kind);
    }
}
