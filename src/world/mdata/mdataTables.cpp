/*
 * Adds extra lookup indexes to the Bubble and c_recharge tables, alike for both ways of
 * constructing them.
 */
#include "world/mdata/mdataTables.h"

namespace mdata {

BubbleContainer::BubbleContainer(const std::string& path) : mdataContainerBase<Bubble>(path, columns_Bubble) {
    createIndex("typeAndColor", "type", "color");
}

BubbleContainer::BubbleContainer(const std::string& path, std::string_view text)
    : mdataContainerBase<Bubble>(path, columns_Bubble, text) {
    // Must match the other constructor, or a lookup through this index would depend on how the
    // table was built.
    createIndex("typeAndColor", "type", "color");
}

c_rechargeContainer::c_rechargeContainer(const std::string& path)
    : mdataContainerBase<c_recharge>(path, columns_c_recharge) {
    // The key joins both columns, so rows sharing a type stay distinct by order.
    createIndex("typeAndOrder", "type", "order");
    createIndex("ProductCode", "productCode");
}

c_rechargeContainer::c_rechargeContainer(const std::string& path, std::string_view text)
    : mdataContainerBase<c_recharge>(path, columns_c_recharge, text) {
    createIndex("typeAndOrder", "type", "order");
    createIndex("ProductCode", "productCode");
}

}  // namespace mdata
