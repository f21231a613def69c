/*
 * Lines the pages up side by side in the inner container and shows page i by moving that container
 * to x = -i * width. pages_ holds the order and current_ the page shown. Changes to the pages or
 * the size go through layoutPages, which ends by clamping current_ and jumping to it, while a
 * released drag goes through handleRelease and scrolls there over time.
 */
#include "platform/ui/PageView.h"

#include <algorithm>

namespace platform::ui {

PageView::PageView() {
    ScrollView::setDirection(ScrollDirection::Horizontal);
}

// The argument is ignored on purpose: the page offsets and the release test work on x alone.
void PageView::setDirection(ScrollDirection) {
    ScrollView::setDirection(ScrollDirection::Horizontal);
}

void PageView::addPage(const RefPtr<Widget>& page) {
    insertPage(page, pages_.size());
}

void PageView::insertPage(const RefPtr<Widget>& page, std::size_t index) {
    if (!page || page->getParent() != nullptr) {
        return;
    }
    index = std::min(index, pages_.size());
    // Listed before it becomes a child, so onContentChildAdded finds it and does not append it
    // again.
    pages_.insert(pages_.begin() + static_cast<std::ptrdiff_t>(index), page);
    getInnerContainer()->addChild(page);
    layoutPages();
}

void PageView::removePage(Widget* page) {
    for (std::size_t i = 0; i < pages_.size(); ++i) {
        if (pages_[i].get() == page) {
            removePageAtIndex(i);
            return;
        }
    }
}

void PageView::removePageAtIndex(std::size_t index) {
    if (index >= pages_.size()) {
        return;
    }
    RefPtr<Widget> page = pages_[index];
    pages_.erase(pages_.begin() + static_cast<std::ptrdiff_t>(index));
    getInnerContainer()->removeChild(page.get(), true);
    layoutPages();
}

void PageView::removeAllPages() {
    std::vector<RefPtr<Widget>> pages = std::exchange(pages_, {});
    for (const RefPtr<Widget>& page : pages) {
        getInnerContainer()->removeChild(page.get(), true);
    }
    layoutPages();
}

Widget* PageView::getPage(std::size_t index) const {
    return index < pages_.size() ? pages_[index].get() : nullptr;
}

long PageView::clampIndex(long index) const {
    // With no pages the upper bound would be -1, below the lower one, and std::clamp is undefined
    // for such a range.
    if (pages_.empty()) {
        return 0;
    }
    return std::clamp(index, 0L, static_cast<long>(pages_.size()) - 1);
}

void PageView::setCurrentPageIndex(long index) {
    current_ = clampIndex(index);
    setInnerContainerPosition({-static_cast<float>(current_) * getContentSize().width, 0});
}

void PageView::scrollToPage(long index, float time) {
    current_ = clampIndex(index);
    startAutoScroll({-static_cast<float>(current_) * getContentSize().width, 0}, time, true);
}

void PageView::layoutPages() {
    Layout* inner = getInnerContainer();
    // Drops pages that were detached from the container by other means than removePage.
    std::erase_if(pages_, [&](const RefPtr<Widget>& page) { return page->getParent() != inner; });
    Size view = getContentSize();
    for (std::size_t i = 0; i < pages_.size(); ++i) {
        Widget& page = *pages_[i];
        // A page's own size is overwritten with the view's on each layout.
        page.setContentSize(view);
        Vec2 anchor = page.getAnchorPoint();
        page.setPosition(static_cast<float>(i) * view.width + anchor.x * view.width, anchor.y * view.height);
    }
    setInnerContainerSize({static_cast<float>(pages_.size()) * view.width, view.height});
    // Clamps again as well as moving the container: if page 2 of three was showing and one is
    // removed, current_ becomes 1.
    setCurrentPageIndex(current_);
}

void PageView::handleRelease() {
    if (pages_.empty()) {
        ScrollView::handleRelease();
        return;
    }
    float width = getContentSize().width;
    float pageX = -static_cast<float>(current_) * width;
    float x = getInnerContainerPosition().x;
    long target = current_;
    // With width 400 and page 1 showing, pageX is -400 and the threshold 100: x below -500 turns
    // to page 2, x above -300 back to page 0, anything between stays. However far the drag went,
    // it turns one page at most.
    if (x < pageX - width * kTurnThreshold) {
        target = current_ + 1;
    } else if (x > pageX + width * kTurnThreshold) {
        target = current_ - 1;
    }
    target = clampIndex(target);
    // Compared after clamping, so a drag past the first or last page springs back without a
    // Turning event.
    bool turned = target != current_;
    RefPtr<PageView> keep(this);
    // Runs before the event, so a handler already reads the new index from getCurrentPageIndex.
    scrollToPage(target);
    if (turned) {
        dispatchEvent(static_cast<int>(PageViewEventType::Turning));
    }
}

void PageView::onSizeChanged() {
    ScrollView::onSizeChanged();
    layoutPages();
}

void PageView::onContentChildAdded(Node* child) {
    auto* widget = dynamic_cast<Widget*>(child);
    if (widget != nullptr && widget->getParent() == getInnerContainer() &&
        std::none_of(pages_.begin(), pages_.end(),
                     [&](const RefPtr<Widget>& p) { return p.get() == widget; })) {
        pages_.emplace_back(widget);
    }
    layoutPages();
}

void PageView::onContentChildRemoved(Node*) {
    layoutPages();
}

}  // namespace platform::ui
