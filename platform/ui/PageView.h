#pragma once
// A horizontal scroll view of pages, each sized to the view. A drag released far enough from the
// current page turns to the next or previous one; otherwise the view springs back to the page.
#include <vector>

#include "platform/ui/ScrollView.h"

namespace platform::ui {

class PageView : public ScrollView {
  public:
    // Seconds a turn takes.
    static constexpr float kTurnTime = 0.3f;
    // A release this share of the view's width past the current page turns it.
    static constexpr float kTurnThreshold = 0.25f;

    static RefPtr<PageView> create() { return makeRef<PageView>(); }
    PageView();

    WidgetKind getKind() const override { return WidgetKind::PageView; }

    void addPage(const RefPtr<Widget>& page);
    // Before the page now at `index` (at the end when index >= the count).
    void insertPage(const RefPtr<Widget>& page, std::size_t index);
    void removePage(Widget* page);
    void removePageAtIndex(std::size_t index);
    void removeAllPages();
    const std::vector<RefPtr<Widget>>& getPages() const { return pages_; }
    // Null when out of range.
    Widget* getPage(std::size_t index) const;

    long getCurrentPageIndex() const { return current_; }
    // Shows the page at once (clamped to the pages there are).
    void setCurrentPageIndex(long index);
    // Turns to the page over `time` seconds; the current index changes at once.
    void scrollToPage(long index, float time = kTurnTime);

    // Page views only scroll horizontally.
    void setDirection(ScrollDirection direction) override;

  protected:
    void handleRelease() override;
    void onSizeChanged() override;
    void onContentChildAdded(Node* child) override;
    void onContentChildRemoved(Node* child) override;

  private:
    void layoutPages();
    long clampIndex(long index) const;

    std::vector<RefPtr<Widget>> pages_;
    long current_ = 0;
};

}  // namespace platform::ui
