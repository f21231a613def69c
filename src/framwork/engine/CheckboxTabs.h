#pragma once
// A tab strip made of check boxes: each tab names the screen it shows in one panel. Selecting a tab
// makes its box selected and untouchable, releases the others and replaces the panel's content with a
// new instance of the tab's screen. No screen of the game uses it.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/Ref.h"
#include "platform/base/Value.h"
#include "platform/scene/Node.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Widget.h"

class CheckboxTabs {
  public:
    // Called after a tab's screen was shown, with the tab's position (from 1) and the screen.
    using TabCallback = std::function<void(int position, platform::Node* screen)>;
    // Makes a tab screen from the strip's extra arguments.
    using ScreenFactory = std::function<platform::RefPtr<platform::Node>(const platform::Value& args)>;

    // Screen classes by module path (`objpath` + "." + the tab's screen name, or the name alone when
    // the path is empty).
    static void registerScreen(std::string modulePath, ScreenFactory factory);

    // `panel` shows the selected tab's screen; `tabParameter` goes to every tab screen.
    CheckboxTabs(platform::ui::Widget* panel, std::string objpath, platform::Value tabParameter = {});

    // Appends a tab. Its box becoming selected selects the tab with `tabcall`; becoming unselected does
    // nothing.
    void addTab(platform::ui::CheckBox* checkBox, std::string uiName, TabCallback tabcall = {});
    // Selects the tab at `position` (from 1): see the class comment. `callback` runs afterwards when
    // given, else the tab's own callback. A screen name that names no registered class stops.
    void setDefaultSelect(int position, const TabCallback& callback = {});
    // The screen shown, while it lives.
    platform::Node* getCurChild() const { return curChild.get(); }

  private:
    struct Tab {
        platform::WeakRef<platform::ui::CheckBox> checkBox;
        std::string uiName;
        TabCallback tabcall;
    };

    std::vector<Tab> tabData;
    platform::WeakRef<platform::ui::Widget> fatherPanel;
    platform::Value tabParameter;
    std::string objpath;
    platform::WeakRef<platform::Node> curChild;
    // Box listeners that outlive the strip do nothing.
    std::shared_ptr<char> alive_ = std::make_shared<char>();

    static inline std::map<std::string, ScreenFactory, std::less<>> screens_;
};
