/*
 * The list's own item count is the only progress kept: a page adds rows from that count on, and
 * fill() schedules further pages just when the first was not enough.
 */
#include "world/system/friend/PagedRows.h"

#include <utility>

void PagedRows::fill(platform::Node* owner, platform::ui::ListView* list, std::function<std::size_t()> wanted,
                     std::function<void(std::size_t)> make) {
    owner_ = platform::WeakRef<platform::Node>(owner);
    list_ = platform::WeakRef<platform::ui::ListView>(list);
    wanted_ = std::move(wanted);
    make_ = std::move(make);
    page();
    // A running schedule is kept, as it reads the new list and callbacks; a second would double
    // the rows per frame.
    if (!done() && filling_ == 0) {
        filling_ = owner->schedule([this](float) {
            page();
            if (done()) {
                stop();
            }
        });
    }
}

void PagedRows::stop() {
    if (filling_ == 0) {
        return;
    }
    if (platform::Node* owner = owner_.get()) {
        owner->unschedule(filling_);
    }
    filling_ = 0;
}

void PagedRows::page() {
    platform::ui::ListView* list = list_.get();
    if (list == nullptr) {
        return;
    }
    for (std::size_t made = 0; made < perFrame_ && list->getItems().size() < wanted_(); ++made) {
        make_(list->getItems().size());
    }
}

bool PagedRows::done() const {
    const platform::ui::ListView* list = list_.get();
    // A list that has gone counts as done, which ends the schedule.
    return list == nullptr || list->getItems().size() >= wanted_();
}
