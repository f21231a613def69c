/*
 * Keeps items_, the ordered list, in step with the children of the scroll view's inner container.
 * The insert and remove calls change items_ first and the container second, then end in
 * refreshView, which drops strays, sizes the container and places what is left. Touches arrive
 * either on the list itself or through a widget inside it. Both routes set selected_ and send a
 * start event, and selecting_ remembers that an end event is still owed.
 */
#include "platform/ui/ListView.h"

#include <algorithm>
#include <cmath>

namespace platform::ui {

namespace {

// The absolute scale keeps a mirrored item (negative scale) at a positive size: width 50 at scale
// -2 takes 100. Rotation is not counted.
Size boxSize(const Node& node) {
    Size s = node.getContentSize();
    return {s.width * std::fabs(node.getScaleX()), s.height * std::fabs(node.getScaleY())};
}

}  // namespace

ListView::ListView() {
    setDirection(ScrollDirection::Vertical);
}

void ListView::pushBackCustomItem(const RefPtr<Widget>& item) {
    insertCustomItem(item, items_.size());
}

void ListView::insertCustomItem(const RefPtr<Widget>& item, std::size_t index) {
    if (!item || item->getParent() != nullptr) {
        return;
    }
    // The item enters items_ before it becomes a child, so onContentChildAdded finds it by
    // getIndex and does not append it a second time at the end.
    index = std::min(index, items_.size());
    items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(index), item);
    getInnerContainer()->addChild(item);
    refreshView();
}

void ListView::removeItem(std::size_t index) {
    if (index >= items_.size()) {
        return;
    }
    // This reference keeps the widget alive once its entry is erased, so the pointer given to
    // removeChild stays valid.
    RefPtr<Widget> item = items_[index];
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
    getInnerContainer()->removeChild(item.get(), true);
    if (selected_ >= static_cast<long>(items_.size())) {
        selected_ = -1;
    }
    refreshView();
}

void ListView::removeLastItem() {
    if (!items_.empty()) {
        removeItem(items_.size() - 1);
    }
}

void ListView::removeAllItems() {
    // Emptying items_ up front lets the loop run over a private copy, which a refreshView during
    // the removals cannot change, and which keeps the widgets alive until the end.
    std::vector<RefPtr<Widget>> items = std::exchange(items_, {});
    for (const RefPtr<Widget>& item : items) {
        getInnerContainer()->removeChild(item.get(), true);
    }
    selected_ = -1;
    refreshView();
}

Widget* ListView::getItem(std::size_t index) const {
    return index < items_.size() ? items_[index].get() : nullptr;
}

long ListView::getIndex(const Widget* item) const {
    for (std::size_t i = 0; i < items_.size(); ++i) {
        if (items_[i].get() == item) {
            return static_cast<long>(i);
        }
    }
    return -1;
}

void ListView::setItemsMargin(float margin) {
    margin_ = margin;
    refreshView();
}

void ListView::setGravity(ListViewGravity gravity) {
    gravity_ = gravity;
    refreshView();
}

void ListView::setDirection(ScrollDirection direction) {
    ScrollView::setDirection(direction);
    refreshView();
}

void ListView::refreshView() {
    Layout* inner = getInnerContainer();
    // Items taken out behind the list's back (removeFromParent) leave the list too.
    std::erase_if(items_, [&](const RefPtr<Widget>& item) { return item->getParent() != inner; });
    bool horizontal = getDirection() == ScrollDirection::Horizontal;
    Size view = getContentSize();
    float total = 0;
    for (const RefPtr<Widget>& item : items_) {
        Size box = boxSize(*item);
        total += horizontal ? box.width : box.height;
    }
    // There is one gap fewer than there are items. The test matters because size() is unsigned, so
    // size() - 1 on an empty list would wrap to a huge number.
    if (!items_.empty()) {
        total += margin_ * static_cast<float>(items_.size() - 1);
    }
    setInnerContainerSize(horizontal ? Size{total, view.height} : Size{view.width, total});
    // Read back after the call, so the items are placed by the size the container really has, not
    // by the one asked for.
    Size area = getInnerContainerSize();
    // Y grows upwards, so a vertical list starts at the top edge and works down. With heights 30
    // and 50, margin 10 and an area 90 high, the first item's lower edge is at 60, the cursor
    // drops to 50 and the second item's lower edge is at 0.
    float cursor = horizontal ? 0 : area.height;
    for (const RefPtr<Widget>& item : items_) {
        Size box = boxSize(*item);
        Vec2 anchor = item->getAnchorPoint();
        // setPosition places the anchor point, so this shift turns the lower left corner worked
        // out below into the anchor's place.
        Vec2 offset{anchor.x * box.width, anchor.y * box.height};
        if (horizontal) {
            float y = (area.height - box.height) / 2;
            if (gravity_ == ListViewGravity::Top) {
                y = area.height - box.height;
            } else if (gravity_ == ListViewGravity::Bottom) {
                y = 0;
            }
            item->setPosition(cursor + offset.x, y + offset.y);
            cursor += box.width + margin_;
        } else {
            float x = (area.width - box.width) / 2;
            if (gravity_ == ListViewGravity::Left) {
                x = 0;
            } else if (gravity_ == ListViewGravity::Right) {
                x = area.width - box.width;
            }
            item->setPosition(x + offset.x, cursor - box.height + offset.y);
            cursor -= box.height + margin_;
        }
    }
}

void ListView::onSizeChanged() {
    ScrollView::onSizeChanged();
    refreshView();
}

void ListView::onContentChildAdded(Node* child) {
    auto* widget = dynamic_cast<Widget*>(child);
    // Takes in a widget added straight to the inner container, at the end of the list. Children
    // that are not widgets stay out of items_ and get no place in the layout.
    if (widget != nullptr && getIndex(widget) < 0 && widget->getParent() == getInnerContainer()) {
        items_.emplace_back(widget);
    }
    refreshView();
}

void ListView::onContentChildRemoved(Node*) {
    refreshView();
}

// ---- selection ----

long ListView::itemContaining(const Node* node) const {
    const Node* inner = getInnerContainer();
    for (const Node* n = node; n != nullptr; n = n->getParent()) {
        if (n->getParent() == inner) {
            return getIndex(dynamic_cast<const Widget*>(n));
        }
    }
    return -1;
}

void ListView::selectItem(long index, ListViewEventType type) {
    // Stored before the event goes out, so a handler that calls getCurSelectedIndex sees the new
    // item.
    selected_ = index;
    dispatchEvent(static_cast<int>(type));
}

bool ListView::onTouchBegan(Touch& touch, TouchEvent& event) {
    if (!ScrollView::onTouchBegan(touch, event)) {
        return false;
    }
    for (std::size_t i = 0; i < items_.size(); ++i) {
        if (items_[i]->isVisible() && items_[i]->hitTest(touch.getLocation())) {
            selecting_ = true;
            selectItem(static_cast<long>(i), ListViewEventType::OnSelectedItemStart);
            break;
        }
    }
    return true;
}

void ListView::onTouchEnded(Touch& touch, TouchEvent& event) {
    // Holds the list until the method returns, because a handler run below may drop the last other
    // reference to it.
    RefPtr<ListView> keep(this);
    ScrollView::onTouchEnded(touch, event);
    // The flag is cleared before the event is sent, so one start cannot yield two end events, even
    // if the handler leads back here.
    if (std::exchange(selecting_, false)) {
        selectItem(selected_, ListViewEventType::OnSelectedItemEnd);
    }
}

void ListView::onTouchCancelled(Touch& touch, TouchEvent& event) {
    RefPtr<ListView> keep(this);
    ScrollView::onTouchCancelled(touch, event);
    if (std::exchange(selecting_, false)) {
        selectItem(selected_, ListViewEventType::OnSelectedItemEnd);
    }
}

// Handles touches that began on a widget inside the list, with sender as that widget. The base
// class gets the touch in every case, even when the list is disabled.
void ListView::interceptTouchEvent(TouchEventType type, Widget* sender, Touch& touch) {
    RefPtr<ListView> keep(this);
    if (isTouchEnabled() && isEnabled()) {
        if (type == TouchEventType::Began) {
            long index = itemContaining(sender);
            if (index >= 0) {
                selecting_ = true;
                selectItem(index, ListViewEventType::OnSelectedItemStart);
            }
        } else if (type != TouchEventType::Moved && std::exchange(selecting_, false)) {
            selectItem(selected_, ListViewEventType::OnSelectedItemEnd);
        }
    }
    ScrollView::interceptTouchEvent(type, sender, touch);
}

}  // namespace platform::ui
