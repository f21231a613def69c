#pragma once
// A group of exclusive options made of check boxes: selecting one unselects the one selected before and
// calls its callback, and touching the selected one again leaves it selected, so a chosen option cannot
// be turned off. No screen of the game uses it.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Ref.h"
#include "platform/ui/CheckBox.h"

class uiBase;

class radioButton {
  public:
    // Called when its box becomes the selected option.
    using Callback = std::function<void(platform::ui::CheckBox* box)>;

    // `widgetRoot` is the screen in which widgets given by name are looked up; it may be null when every
    // box is given as a widget.
    explicit radioButton(uiBase* widgetRoot = nullptr);

    // Adds a box, held under `name`; without a name it is appended to the unnamed list.
    void addChild(platform::ui::CheckBox* child, std::string_view name = {}, Callback cb = {});
    // The same for the box of that widget name in the screen (required: assertion); without a name it
    // is held under the widget name.
    void addChild(std::string_view widgetName, std::string_view name = {}, Callback cb = {});
    // Selects the box held under `select` (unselecting the one before, without its callback); nothing
    // happens for a name that holds no box.
    void setDefaultSelect(std::string_view select);
    // The selected box, while it lives.
    platform::ui::CheckBox* getSelect() const { return _last_selected.get(); }

  private:
    void listen(platform::ui::CheckBox* box, Callback cb);

    uiBase* _parent;
    std::map<std::string, platform::WeakRef<platform::ui::CheckBox>, std::less<>> _children;
    std::vector<platform::WeakRef<platform::ui::CheckBox>> unnamed_;
    platform::WeakRef<platform::ui::CheckBox> _last_selected;
    std::shared_ptr<char> alive_ = std::make_shared<char>();
};
