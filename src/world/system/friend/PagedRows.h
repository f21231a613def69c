#pragma once
// Makes a list view's rows a page per frame, so a long list never stalls a frame: a page at once, then a
// page each frame on the owner's schedule until the list holds the rows wanted.
#include <cstddef>
#include <functional>

#include "platform/base/Ref.h"
#include "platform/scene/Node.h"
#include "platform/ui/ListView.h"

class PagedRows {
  public:
    explicit PagedRows(std::size_t perFrame) : perFrame_(perFrame) {}

    // Makes the rows `list` lacks up to `wanted()` (asked again before each row); `make(i)` adds row i to
    // the list. A fill already on its way goes on with these.
    void fill(platform::Node* owner, platform::ui::ListView* list, std::function<std::size_t()> wanted,
              std::function<void(std::size_t)> make);
    // Stops a fill on its way.
    void stop();

  private:
    void page();
    bool done() const;

    std::size_t perFrame_;
    platform::WeakRef<platform::Node> owner_;
    platform::WeakRef<platform::ui::ListView> list_;
    std::function<std::size_t()> wanted_;
    std::function<void(std::size_t)> make_;
    platform::ScheduleId filling_ = 0;
};
