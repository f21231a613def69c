#include "framwork/engine/CheckboxTabs.h"

#include <utility>

#include "framwork/utils/assert.h"

void CheckboxTabs::registerScreen(std::string modulePath, ScreenFactory factory) {
    screens_.insert_or_assign(std::move(modulePath), std::move(factory));
}

CheckboxTabs::CheckboxTabs(platform::ui::Widget* panel, std::string path, platform::Value parameter)
    : fatherPanel(panel), tabParameter(std::move(parameter)), objpath(std::move(path)) {}

void CheckboxTabs::addTab(platform::ui::CheckBox* checkBox, std::string uiName, TabCallback tabcall) {
    tabData.push_back(Tab{platform::WeakRef<platform::ui::CheckBox>(checkBox), std::move(uiName), tabcall});
    const int position = static_cast<int>(tabData.size());
    checkBox->addEventListener(
        [this, alive = std::weak_ptr<char>(alive_), position, tabcall](platform::Ref*, int type) {
            if (!alive.expired() && type == static_cast<int>(platform::ui::CheckBoxEventType::Selected)) {
                setDefaultSelect(position, tabcall);
            }
        });
}

void CheckboxTabs::setDefaultSelect(int position, const TabCallback& callback) {
    for (std::size_t i = 0; i < tabData.size(); ++i) {
        Tab& tab = tabData[i];
        platform::ui::CheckBox* box = tab.checkBox.get();
        if (static_cast<int>(i) + 1 != position) {
            if (box != nullptr) {
                box->setTouchEnabled(true);
                box->setSelected(false);
            }
            continue;
        }
        if (box != nullptr) {
            box->setSelected(true);
            box->setTouchEnabled(false);
        }
        const std::string path = objpath.empty() ? tab.uiName : objpath + "." + tab.uiName;
        auto it = screens_.find(path);
        fwAssert(it != screens_.end(), "CheckboxTabs: no screen class {}", path);
        platform::RefPtr<platform::Node> screen = it->second(tabParameter);
        curChild = platform::WeakRef<platform::Node>(screen.get());
        if (platform::ui::Widget* panel = fatherPanel.get()) {
            panel->removeAllChildren();
            panel->addChild(screen);
        }
        const TabCallback& call = callback ? callback : tab.tabcall;
        if (call) {
            call(position, screen.get());
        }
    }
}
