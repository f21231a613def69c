/*
 * Builds the two purchase requests and reads their answers from the server. The same dollar price
 * leaves in two forms: chargeNTFReq() sends whole cents through priceInCents(), getOrderIdReq()
 * sends decimal text through orderPriceText(). Neither form can stand in for the other, so a
 * change to one helper touches one request.
 */
#include "world/protocol/protoData/ChargeMessages.h"

#include <fmt/format.h>

#include <cmath>
#include <limits>

namespace protoData {

using platform::Value;

std::uint32_t priceInCents(double usd) {
    // The finite test is needed besides the sign test, because NaN compares false with 0 and would
    // pass it. Infinity also ends here as 0, not at the upper limit below.
    if (!std::isfinite(usd) || usd <= 0) {
        return 0;
    }
    // Rounding comes before the cast because the cast truncates: 0.29 * 100 is slightly below 29
    // in binary and would be sent as 28.
    const double cents = std::round(usd * 100.0);
    // The limit is tested while the value is still a double, since converting one that does not
    // fit the integer is undefined.
    if (cents >= static_cast<double>(std::numeric_limits<std::uint32_t>::max())) {
        return std::numeric_limits<std::uint32_t>::max();
    }
    return static_cast<std::uint32_t>(cents);
}

OutgoingMessage chargeNTFReq(std::string_view orderid, std::string_view productid,
                             std::uint64_t purchaseTimeMs, double usd, std::uint32_t leaves) {
    return {"gsErrChargeNTF", Value::record({
                                  {"orderid", orderid},
                                  {"productid", productid},
                                  {"purchasetime", std::to_string(purchaseTimeMs)},
                                  {"chargedprice", priceInCents(usd)},
                                  {"goldamount", leaves},
                              })};
}

RechargeNotice readNotifyRecharge(const rankproto::NotifyRecharge& push) {
    // Filled by position: both members have the same type, so swapping them here or in the struct
    // would still compile.
    return {push.chargeid(), push.chargenum()};
}

// Fourteen digits hide binary rounding noise: the sum 0.1 + 0.2 is written as "0.3".
std::string orderPriceText(double usd) {
    // %g drops trailing zeros and a trailing point by itself.
    return fmt::format("{:.14g}", usd);
}

OutgoingMessage getOrderIdReq(std::string_view channel, std::uint32_t rechargeId, double usd,
                              const OrderDevice& device) {
    return {"chargeGetOrderId", Value::record({
                                    {"channel", channel},
                                    {"goodsid", std::to_string(rechargeId)},
                                    {"chargeprice", orderPriceText(usd)},
                                    {"uuid", device.uuid},
                                    {"macaddr", device.macAddress},
                                    {"ipaddr", device.ipAddress},
                                    {"appversion", device.appVersion},
                                    {"equipment", device.brand + device.model},
                                })};
}

std::string readGetOrderIdRsp(const PbCharge::GetOrderIdRsp& reply) {
    return reply.orderid();
}

}  // namespace protoData
