#pragma once
// Real-money purchases on the game server: the notice of a completed store purchase, the order id of a
// carrier payment, and the push that the server has credited a purchase.
#include <cstdint>
#include <string>
#include <string_view>

#include "charge.pb.h"
#include "rank.pb.h"
#include "world/protocol/protoData/MessageBasics.h"

namespace protoData {

// A store price in US dollars (the recharge table's `usd`, fractional) as whole cents, the form the
// unsigned `chargedprice` field carries: 0.99 is 99, 5 is 500; negatives read as 0.
std::uint32_t priceInCents(double usd);

// gsErrChargeNTF (ChargeNTFReq): the store's order id and product id, its purchase time in milliseconds
// since 1970 (sent as decimal text), the product's price and the leaves it gives.
OutgoingMessage chargeNTFReq(std::string_view orderid, std::string_view productid,
                             std::uint64_t purchaseTimeMs, double usd, std::uint32_t leaves);

// rankNotifyRecharge_R (NotifyRecharge): the recharge row bought and how many of it the player has
// bought; `goldnum` and `orderid` are not read.
struct RechargeNotice {
    std::uint32_t chargeid = 0;
    std::uint32_t chargenum = 0;

    // A once-only row (its `limit` is 1) joins the limited-purchase list only with a count above 0.
    bool addsLimitedEntry(bool rowIsLimited) const { return rowIsLimited && chargenum > 0; }
};
RechargeNotice readNotifyRecharge(const rankproto::NotifyRecharge& push);

// What the phone tells about itself for an order; a fact it does not supply is the empty text.
struct OrderDevice {
    std::string uuid{};
    std::string macAddress{};
    std::string ipAddress{};
    std::string appVersion{};
    std::string brand{};
    std::string model{};
};

// A price as order requests write it: decimal text with up to 14 significant digits, without trailing
// zeros or a trailing point (5 is "5", 0.99 is "0.99").
std::string orderPriceText(double usd);

// chargeGetOrderId (GetOrderIdReq): the carrier's pay channel name, the recharge row of the pack and its
// price; `equipment` is the brand directly followed by the model.
OutgoingMessage getOrderIdReq(std::string_view channel, std::uint32_t rechargeId, double usd,
                              const OrderDevice& device);
// chargeGetOrderId_R (GetOrderIdRsp): the order id (empty when the reply lacks it).
std::string readGetOrderIdRsp(const PbCharge::GetOrderIdRsp& reply);

}  // namespace protoData
