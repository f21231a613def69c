// The game server's goods and purchases: the shop, the continue offer, dropping items, gift codes,
// carrier orders and their notices, and ad rewards.
#include <algorithm>
#include <charconv>

#include "charge.pb.h"
#include "gs.pb.h"
#include "gs_err.pb.h"
#include "rank.pb.h"
#include "tools/devserver/GameCommands.h"
#include "tools/devserver/GameRequests.h"
#include "tools/devserver/GameService.h"

namespace devserver {

using namespace gamecmd;

namespace {

// The gift codes the server knows, with what each gives once per role.
const std::map<std::string, std::vector<Goods>, std::less<>>& giftCodes() {
    // Keys must be written in upper case and be at most 64 characters long, because giftCode cuts
    // and upper-cases what the player typed before it looks here. A key such as "Props" would
    // never match.
    static const std::map<std::string, std::vector<Goods>, std::less<>> codes = {
        {"HEXPOP", {{2001, 100}}},
        {"PROPS", {{145, 2}, {146, 2}, {147, 2}}},
    };
    return codes;
}

}  // namespace

// Shared by buyItem and buyRevive, which sell from the same offer table. On false the refusal has
// already been sent, so a caller just returns and must not answer again. The price and the goods
// are gathered in the same `changes`, which the caller pushes after its own reply.
bool GameService::purchase(Request& r, std::uint32_t offerId, Changes& changes) {
    const auto offer = tables_.purchases.find(offerId);
    if (offer == tables_.purchases.end()) {
        refuse(r, ERR_PURCHASE_ITEM_NOT_EXIST);
        return false;
    }
    // The price is taken before the goods are given, so a role that cannot pay leaves here with
    // nothing granted.
    if (!spend(r.role, offer->second.price, changes)) {
        refuse(r, ERR_PURCHASE_MONEY_NOT_ENOUGH);
        return false;
    }
    grant(r.role, offer->second.goods, changes);
    return true;
}

void GameService::buyItem(Request& r) {
    gsproto::BuyItemReq req;
    if (!parse(r, req)) {
        return;
    }
    Changes changes;
    if (!purchase(r, req.id(), changes)) {
        return;
    }
    // The answer carries no data. The new balance and the bought goods reach the game through the
    // push that follows.
    r.out.sendEmpty(r.conn, CMD_BUY_ITEM_RSP);
    pushChanges(r.role, changes, r.out);
}

// The reply is sent on success alone, hence the fixed `succ`. An unknown offer or a lack of money
// is answered inside purchase with an error code.
void GameService::buyRevive(Request& r) {
    gserrproto::BuyReviveReq req;
    if (!parse(r, req)) {
        return;
    }
    Changes changes;
    if (!purchase(r, req.id(), changes)) {
        return;
    }
    gserrproto::BuyReviveRsp rsp;
    rsp.set_succ(true);
    reply(r, CMD_BUYREVIVE_RSP, rsp);
    pushChanges(r.role, changes, r.out);
}

// Takes away what the game reports as used up. There is no reply of its own: the item list pushed
// at the end tells the game what it now holds.
void GameService::deleteItem(Request& r) {
    gsproto::DeleteItemReq req;
    if (!parse(r, req)) {
        return;
    }
    for (const auto& used : req.itemlist().items()) {
        if (used.id() == kTicketItem) {
            // The tickets held are one figure, the one the ticket state and the item lists name.
            const std::int64_t held = store_.value(r.role, "ticketnum", kStartTickets);
            // The difference is signed, so using more than is held goes below zero and is raised
            // to 0: 2 held and 5 used gives -3, stored as 0.
            store_.setValue(r.role, "ticketnum", std::max<std::int64_t>(0, held - used.num()));
            continue;
        }
        const std::uint32_t held = store_.item(r.role, used.id());
        // Both figures are compared before subtracting because `held` is unsigned and would wrap
        // round to a huge count. With 5 held and 2 used, 3 remain; with 3 held and 5 used, 0
        // remain.
        store_.setItem(r.role, used.id(), held > used.num() ? held - used.num() : 0);
    }
    pushItems(r.role, r.out);
}

void GameService::giftCode(Request& r) {
    gserrproto::GetCDKeyAwardReq req;
    if (!parse(r, req)) {
        return;
    }
    std::string code = req.cdkey().substr(0, 64);
    // Typing "hexpop" finds HEXPOP. The lambda takes an unsigned char because std::toupper is
    // undefined for negative values, which a plain char can hold for bytes outside ASCII.
    std::transform(code.begin(), code.end(), code.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    const auto& codes = giftCodes();
    const auto it = codes.find(code);
    if (it == codes.end()) {
        refuse(r, ERR_CDKEY_NOT_EXIST);
        return;
    }
    // The use is recorded under the upper-cased code, so the same code in another letter case
    // counts as used too.
    if (store_.giftCodeUsed(r.role, code)) {
        refuse(r, ERR_CDKEY_HAD_USED);
        return;
    }
    store_.markGiftCodeUsed(r.role, code);
    Changes changes;
    grant(r.role, it->second, changes);
    gserrproto::GetCDKeyAwardRsq rsp;
    // The reply lists what the code gives, for display, while pushChanges below reports what the
    // grant changed.
    fillItems(it->second, *rsp.mutable_award());
    reply(r, CMD_GET_CDKEY_AWARD_RSP, rsp);
    pushChanges(r.role, changes, r.out);
}

void GameService::chargeNotice(Request& r) {
    gserrproto::ChargeNTFReq req;
    if (!parse(r, req)) {
        return;
    }
    // The table is keyed by recharge id, but the notice names the product code, so the rows are
    // searched one by one.
    const auto product =
        std::find_if(tables_.recharges.begin(), tables_.recharges.end(),
                     [&](const auto& row) { return row.second.productCode == req.productid(); });
    // What an order gives comes from the product, never from the amount the client names.
    if (product == tables_.recharges.end()) {
        r.out.note("order of an unknown product: nothing credited");
        return;
    }
    if (req.orderid().empty()) {
        r.out.note("order without an id");
        return;
    }
    // Recording the order comes before the grant and decides whether it happens: a false result
    // ends the method with no goods given. The `pay` command in command() records its orders
    // through the same call, so one settled there is not granted again by a later notice.
    if (!store_.creditOrder(req.orderid().substr(0, 128), r.role, req.productid(), now_())) {
        // A notice sent again: the balance is pushed once more, so the game learns the order is settled.
        r.out.note("order already credited");
        pushMoney(r.role, r.out);
        return;
    }
    Changes changes;
    grant(r.role, {product->second.goods}, changes);
    // Charges are counted for limited products alone, under the recharge id and not the product
    // code.
    if (product->second.limited) {
        store_.addCharge(r.role, product->first);
    }
    pushChanges(r.role, changes, r.out);
}

void GameService::adAward(Request& r) {
    gserrproto::GetADAwardReq req;
    if (!parse(r, req)) {
        return;
    }
    // Each ad id has its own counter for the day, so using up one ad's plays leaves those of the
    // others.
    const std::string name = "ad" + std::to_string(req.adid());
    std::int64_t count = store_.dailyCount(r.role, day(), name);
    gserrproto::GetADAwardRsp rsp;
    rsp.set_adid(req.adid());
    Changes changes;
    // The reply's count includes the play just rewarded. The last play below kAdPlaysPerDay raises
    // the count to the limit and pays; the next request gets flag 1, the same count and no leaves.
    if (count < kAdPlaysPerDay) {
        ++count;
        store_.setDailyCount(r.role, day(), name, count);
        grant(r.role, {{kMoneyItem, kAdAwardLeaves}}, changes);
        rsp.set_flag(0);
    } else {
        rsp.set_flag(1);
    }
    rsp.set_count(static_cast<std::uint32_t>(count));
    reply(r, CMD_GETADAWARD_RSP, rsp);
    pushChanges(r.role, changes, r.out);
}

void GameService::orderId(Request& r) {
    PbCharge::GetOrderIdReq req;
    if (!parse(r, req)) {
        return;
    }
    std::uint32_t goodsid = 0;
    // The id arrives as text. from_chars reads the leading digits and leaves `goodsid` at 0 if
    // there are none or the number does not fit, and the table lookup below then decides on that
    // value.
    std::from_chars(req.goodsid().data(), req.goodsid().data() + req.goodsid().size(), goodsid);
    const auto product = tables_.recharges.find(goodsid);
    if (product == tables_.recharges.end()) {
        refuse(r, ERR_PURCHASE_ITEM_NOT_EXIST);
        return;
    }
    // The running number keeps two orders apart when one role asks twice at the same time value.
    // Role 7 at time 1000 with the counter reaching 3 gets "dev-7-1000-3".
    const std::string order =
        "dev-" + std::to_string(r.role) + "-" + std::to_string(now_()) + "-" + std::to_string(++orders_);
    PbCharge::GetOrderIdRsp rsp;
    rsp.set_orderid(order);
    reply(r, CMD_GETORDERID_RSP, rsp);
    // Paid only when the carrier's back end says so (the control line `pay ORDER`), never on asking.
    pendingOrders_[order] = {r.role, goodsid};
}

// True means that the line was recognised, even when `reply` holds an error; false means that no
// handler here took it. The handlers are tried in turn, and `pay` comes last.
bool GameService::command(const std::string& line, Answer& out, std::string& reply) {
    if (noticeCommand(line, out, reply) || prepareCommand(line, out, reply)) {
        return true;
    }
    constexpr std::string_view kPay = "pay ";
    if (mailCommand(line, out, reply)) {
        return true;
    }
    if (line.rfind(kPay, 0) != 0) {
        return false;
    }
    // The rest of the line is the order id exactly as written, so a trailing space would make the
    // lookup fail.
    const std::string order = line.substr(kPay.size());
    const auto pending = pendingOrders_.find(order);
    if (pending == pendingOrders_.end()) {
        reply = "error no unpaid order " + order;
        return true;
    }
    // Copied before the erase, which invalidates the iterator. The order leaves the pending list
    // before it is credited, so a second `pay` for it is answered with "no unpaid order".
    const PendingOrder o = pending->second;
    pendingOrders_.erase(pending);
    const auto product = tables_.recharges.find(o.rechargeId);
    if (product == tables_.recharges.end() ||
        !store_.creditOrder(order, o.role, product->second.productCode, now_())) {
        reply = "error order " + order + " cannot be credited";
        return true;
    }
    Changes changes;
    grant(o.role, {product->second.goods}, changes);
    if (product->second.limited) {
        store_.addCharge(o.role, product->first);
    }
    rankproto::NotifyRecharge paid;
    // The gold figure is filled in when the product's goods are the money item; for other goods it
    // is 0, and pushChanges reports them.
    paid.set_goldnum(product->second.goods.item == kMoneyItem ? product->second.goods.count : 0);
    paid.set_chargeid(product->first);
    // Read after addCharge, so for a limited product the number includes this purchase.
    paid.set_chargenum(store_.charges(o.role)[product->first]);
    paid.set_orderid(order);
    pushTo(o.role, CMD_NOTIFY_RECHARGE, paid, out);
    pushChanges(o.role, changes, out);
    out.note("order " + order + " paid");
    reply = "ok pay " + order;
    return true;
}

}  // namespace devserver
