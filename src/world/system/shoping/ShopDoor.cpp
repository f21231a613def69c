// The shop's screens as the door makes them for the other systems.
#include "world/system/ScreenDoor.h"
#include "world/system/shoping/ShopBuyMoneyUI.h"
#include "world/system/shoping/ShopBuyPropMenuUI.h"
#include "world/system/shoping/ShopUI.h"
#include "world/system/shoping/ShopUnlockStageUI.h"

namespace door {

// The isStarGame flag is passed on unchanged.
DoorScreen energyShop(platform::Node* parent, bool isStarGame) {
    return ShopUI::create(parent, isStarGame);
}

DoorScreen rechargeFromMap(uiBase* map) {
    return ShopBuyMoneyUI::create(map, true, true);
}

DoorScreen chapterUnlockOffer(platform::Node* parent, int stageId) {
    return ShopUnlockStageUI::create(parent, stageId);
}

DoorScreen endlessTicketOffer(platform::Node* parent, int stageId) {
    return ShopUnlockEndlessStageUI::create(parent, stageId);
}

// Leaving out the third argument keeps isShowFaildBuy false, so this door opens the offer for
// leaves and not the real-money pack.
DoorScreen propOffer(platform::Node* parent, std::int64_t propType) {
    return ShopBuyPropMenuUI::create(parent, propType);
}

// Shares the purchase logic of propOffer through the base class; the explicit false again selects
// leaves, while the subclass supplies its own layout prefix and the discount.
DoorScreen giftOffer(platform::Node* parent, std::int64_t gift) {
    return ShopAdvertisementUI::create(parent, gift, false);
}

}  // namespace door
