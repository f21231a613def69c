#pragma once
// A scroll view that lays its items out in one column (vertical) or one row (horizontal), in order,
// with a margin between them, and grows its inner container to hold them. A touch that begins on an
// item (or on a widget inside one) reports that item as selected.
#include <vector>

#include "platform/ui/ScrollView.h"

namespace platform::ui {

// Placement across the list: Left/Right for vertical lists, Top/Bottom for horizontal ones; anything
// else (and Center) centres the items.
enum class ListViewGravity { Left, Right, Top, Bottom, Center };

class ListView : public ScrollView {
  public:
    static RefPtr<ListView> create() { return makeRef<ListView>(); }
    ListView();

    WidgetKind getKind() const override { return WidgetKind::ListView; }

    void pushBackCustomItem(const RefPtr<Widget>& item);
    // Before the item now at `index` (at the end when index >= the count).
    void insertCustomItem(const RefPtr<Widget>& item, std::size_t index);
    void removeItem(std::size_t index);
    void removeLastItem();
    void removeAllItems();
    const std::vector<RefPtr<Widget>>& getItems() const { return items_; }
    // Null when out of range.
    Widget* getItem(std::size_t index) const;
    // The item's position in the list, or -1.
    long getIndex(const Widget* item) const;

    void setItemsMargin(float margin);
    float getItemsMargin() const { return margin_; }
    void setGravity(ListViewGravity gravity);
    void setDirection(ScrollDirection direction) override;
    ListViewGravity getGravity() const { return gravity_; }

    // Lays the items out again (after an item changed size). Runs on its own when items come or go and
    // when the margin, gravity, direction or size changes.
    void refreshView();

    // The item of the latest touch, or -1.
    long getCurSelectedIndex() const { return selected_; }

  protected:
    bool onTouchBegan(Touch& touch, TouchEvent& event) override;
    void onTouchEnded(Touch& touch, TouchEvent& event) override;
    void onTouchCancelled(Touch& touch, TouchEvent& event) override;
    void interceptTouchEvent(TouchEventType type, Widget* sender, Touch& touch) override;
    void onSizeChanged() override;
    void onContentChildAdded(Node* child) override;
    void onContentChildRemoved(Node* child) override;

  private:
    long itemContaining(const Node* node) const;
    void selectItem(long index, ListViewEventType type);

    std::vector<RefPtr<Widget>> items_;
    float margin_ = 0;
    ListViewGravity gravity_ = ListViewGravity::Center;
    long selected_ = -1;
    bool selecting_ = false;  // a touch that selected an item is down
};

}  // namespace platform::ui
