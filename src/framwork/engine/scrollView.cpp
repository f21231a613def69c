/*
 * Plays an entrance: lays the children out, shifts them left and animates them back. The view and
 * the children are held weakly, and those already gone are skipped.
 */
#include "framwork/engine/scrollView.h"

#include "framwork/utils/assert.h"
#include "platform/scene/Actions.h"
#include "platform/ui/ListView.h"

scrollView::scrollView(platform::ui::ScrollView* scv) : _scv(scv) {
    fwAssert(scv != nullptr, "can't be nil");
}

void scrollView::addChild(const platform::RefPtr<platform::Node>& child) {
    _child_container.emplace_back(child.get());
    if (platform::ui::ScrollView* view = _scv.get()) {
        view->addChild(child);
    }
}

void scrollView::runAction() {
    platform::ui::ScrollView* view = _scv.get();
    if (view == nullptr) {
        return;
    }
    // Layout has to come first, because the positions read below become the slide targets.
    if (auto* list = dynamic_cast<platform::ui::ListView*>(view)) {
        list->refreshView();
    } else {
        view->getInnerContainer()->doLayout();
    }
    float index = 1;
    for (const auto& weak : _child_container) {
        if (platform::Node* child = weak.get()) {
            const platform::Vec2 home = child->getPosition();
            // For width 100 and home x 30, the first child starts at -170 and the second at -270.
            child->setPosition(home.x - child->getContentSize().width * (index + 1), home.y);
            child->runAction(platform::MoveTo::create(kSlideSeconds, home));
        }
        // Counts dead children too, so the later ones keep their offsets.
        ++index;
    }
}
