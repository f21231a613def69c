/*
 * Runs a queue of opening effects by callback rather than by loop. A battle calls init, adds its
 * props and calls showPropEffect once; that starts one effect and returns, and the effect calls it
 * again to move on. The queue and the running flag together tell whether the opening is still
 * under way.
 */
#include "world/system/game/logic/PropSeqLogic.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {

struct Order {
    int propId;
    int order;
};

// Only the comparison of the order values counts, so gaps between them have no effect. A prop
// missing here is ignored by addProp.
constexpr std::array<Order, 7> kOrderTable{{
    {PropSeqLogic::kFreePropReward, 1},
    {161, 11},
    {149, 12},
    {150, 13},
    {164, 21},
    {165, 22},
    {166, 23},
}};

// Props whose opening runs only while the figures hold them in force.
bool needsInForce(int propId) {
    return propId == 164 || propId == 165 || propId == 166;
}

}  // namespace

std::optional<int> PropSeqLogic::orderOf(int propId) {
    for (const Order& entry : kOrderTable) {
        if (entry.propId == propId) {
            return entry.order;
        }
    }
    return std::nullopt;
}

void PropSeqLogic::init(Effects effects) {
    _showProplist.clear();
    _running = false;
    _paraList = std::move(effects);
}

void PropSeqLogic::addProp(int id) {
    if (const std::optional<int> order = orderOf(id)) {
        _showProplist.push_back({id, *order});
    }
}

void PropSeqLogic::sortSeq() {
    std::stable_sort(_showProplist.begin(), _showProplist.end(),
                     [](const Entry& a, const Entry& b) { return a.value < b.value; });
}

void PropSeqLogic::showPropEffect() {
    sortSeq();
    // A call means the previous effect is over. Clearing the flag before the empty test lets
    // underWay turn false after the last effect.
    _running = false;
    if (_showProplist.empty()) {
        return;
    }
    const int propId = _showProplist.front().key;
    // Removed before its effect starts, so a nested call from that effect finds the next prop and
    // not this one again.
    _showProplist.erase(_showProplist.begin());
    // Without an isUseProp callback these props count as not in force.
    if (needsInForce(propId) && !(_paraList.isUseProp && _paraList.isUseProp(propId))) {
        return;
    }
    if (_paraList.start) {
        // Set before the call because an effect with nothing to show may ask for the next one
        // inside start; setting it afterwards would overwrite the state that nested call left.
        _running = true;
        // A copy: the effect may end the battle and clear this sequence while it runs.
        const auto start = _paraList.start;
        start(propId);
    }
}

void PropSeqLogic::clear() {
    _showProplist.clear();
    _running = false;
    _paraList = {};
}

std::vector<int> PropSeqLogic::waitingProps() const {
    std::vector<int> props;
    for (const Entry& entry : _showProplist) {
        if (entry.key != kFreePropReward) {
            props.push_back(entry.key);
        }
    }
    return props;
}
