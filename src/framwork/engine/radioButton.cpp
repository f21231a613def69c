/*
 * Turns separate check boxes into an exclusive choice by listening to the selection events of each
 * one. The boxes are held weakly, so the group does not keep them alive and tests for one that is
 * gone. The listeners and setDefaultSelect share _last_selected, the record of the current choice.
 */
#include "framwork/engine/radioButton.h"

#include <utility>

#include "framwork/mvc/uiBase.h"
#include "framwork/utils/assert.h"

radioButton::radioButton(uiBase* widgetRoot) : _parent(widgetRoot) {}

void radioButton::addChild(platform::ui::CheckBox* child, std::string_view name, Callback cb) {
    fwAssert(child != nullptr, "radioButton: addChild needs a check box");
    // An unnamed box takes part in the exclusion like the others, but setDefaultSelect searches
    // _children and cannot reach it.
    if (name.empty()) {
        unnamed_.emplace_back(child);
    } else {
        // Reusing a name replaces the entry only; the earlier box keeps its listener and stays in
        // the group.
        _children.insert_or_assign(std::string(name), platform::WeakRef<platform::ui::CheckBox>(child));
    }
    listen(child, std::move(cb));
}

void radioButton::addChild(std::string_view widgetName, std::string_view name, Callback cb) {
    fwAssert(_parent != nullptr, "radioButton: a widget given by name ({}) needs the parent screen",
             widgetName);
    auto* box = _parent->seekWidgetByName<platform::ui::CheckBox>(widgetName);
    _children.insert_or_assign(std::string(name.empty() ? widgetName : name),
                               platform::WeakRef<platform::ui::CheckBox>(box));
    listen(box, std::move(cb));
}

void radioButton::listen(platform::ui::CheckBox* box, Callback cb) {
    platform::WeakRef<platform::ui::CheckBox> weak(box);
    // A box may outlive the group, so the listener tests the alive_ token, which expires with the
    // group, before it touches a member through `this`.
    box->addEventListener([this, alive = std::weak_ptr<char>(alive_), weak, cb](platform::Ref*, int type) {
        platform::ui::CheckBox* self = weak.get();
        if (alive.expired() || self == nullptr) {
            return;
        }
        if (type == static_cast<int>(platform::ui::CheckBoxEventType::Selected)) {
            // With A selected and B touched, A is cleared, B's callback runs, and only then is B
            // recorded, so getSelect() inside the callback still returns A. This relies on
            // setSelected raising no event: A's listener would still find A in _last_selected and
            // select it again.
            platform::ui::CheckBox* previous = _last_selected.get();
            if (previous != nullptr && previous != self) {
                previous->setSelected(false);
            }
            if (cb) {
                cb(self);
            }
            _last_selected = weak;
        } else if (_last_selected.get() == self) {
            self->setSelected(true);
        }
    });
}

void radioButton::setDefaultSelect(std::string_view select) {
    auto it = _children.find(select);
    // An unknown name or a dead box leaves the current selection as it was.
    if (it == _children.end() || it->second.get() == nullptr) {
        return;
    }
    platform::ui::CheckBox* box = it->second.get();
    if (platform::ui::CheckBox* previous = _last_selected.get(); previous != nullptr && previous != box) {
        previous->setSelected(false);
    }
    box->setSelected(true);
    _last_selected = it->second;
}
