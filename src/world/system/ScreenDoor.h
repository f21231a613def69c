#pragma once
// The one door through which a system opens a screen of another system. Each screen that opens from
// elsewhere is declared here and defined beside that screen by the system that owns it, so the opener
// includes this header, never the owner's, and no two systems include each other for a screen. The
// door only makes the screen: where it goes, with which tag and entrance, stays with the opener.
#include <cstdint>

#include "framwork/mvc/uiBase.h"

// A screen the door made and the opener now holds: its node and the screen it is.
struct DoorScreen {
    DoorScreen() = default;
    template <class T>
    DoorScreen(const NodePtr<T>& made) : node(made), screen(made.get()) {}

    explicit operator bool() const { return node != nullptr; }
    uiBase* operator->() const { return screen; }

    platform::RefPtr<platform::ui::Widget> node;
    uiBase* screen = nullptr;
};

namespace door {

// ---- The shop's screens ----
// The energy shop over `parent`; `isStarGame` when it opens because a stage could not start.
DoorScreen energyShop(platform::Node* parent, bool isStarGame = false);
// The recharge screen opened from the map's own leaves button.
DoorScreen rechargeFromMap(uiBase* map);
// The chapter unlock offer for the chapter after `stageId`.
DoorScreen chapterUnlockOffer(platform::Node* parent, int stageId);
// The endless ticket offer for stage `stageId`.
DoorScreen endlessTicketOffer(platform::Node* parent, int stageId);
// The offer of one prop, as a start panel shows it for a prop the player has none of.
DoorScreen propOffer(platform::Node* parent, std::int64_t propType);
// The gift-pack offer the map's prompt queue shows for the selected stage.
DoorScreen giftOffer(platform::Node* parent, std::int64_t gift);

}  // namespace door
