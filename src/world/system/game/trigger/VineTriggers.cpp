/*
 * Marks the cells of a layout's vines, groups touching marked cells into numbered chains by a
 * depth-first walk, and gives the branch bubbles their stems. The chains in `_divideList` and the
 * cell index `_allList` describe the layout and stay as built, while `cores_` and `dissolved_`
 * follow what happens in play. When a core is eliminated or falls, it is first released from its
 * cell, then the chain's remaining cores are counted, and a count of 0 dissolves the chain.
 * `initAllVine` has to run first, since it supplies the board and clears the previous layout's
 * records.
 */
#include "world/system/game/trigger/VineTriggers.h"

#include <array>
#include <string>

#include "config/GameNumbers.h"
#include "config/constName.h"
#include "platform/anim/ArmaturePool.h"
#include "platform/scene/Actions.h"

namespace {

constexpr const char* kArmature = "Element_Vine_Ani";
constexpr const char* kCoreDispel = "Vine_Center_Dispel_Ani";
constexpr const char* kBranchDispel = "Vine_Branch_Diepel_Ani";
constexpr int kDispelZ = 1002;
// The opposite of direction value v (1 to 6) is entry v.
constexpr std::array<int, 7> kOpposite = {0, 4, 5, 6, 1, 2, 3};

}  // namespace

void vineController::initAllVine(MapData& mapData, const std::vector<MapProperty>& vines) {
    mapData_ = &mapData;
    _hasvine = vines.empty() ? 0 : 1;
    _divideList.clear();
    _allList.clear();
    _count = 0;
    cores_.clear();
    dissolved_.clear();
    initAllAni(vines);
}

// The marks must all be on the board before the division starts, because the walk in `enter` only
// steps onto neighbours that `marked` accepts.
void vineController::initAllAni(const std::vector<MapProperty>& vines) {
    MapData* board = mapData_.get();
    if (_hasvine == 0 || board == nullptr) {
        return;
    }
    for (const MapProperty& entry : vines) {
        // Layout entries count from 0 and board cells from 1, so entry {0, 3} is cell (1, 4).
        platform::RefPtr<Bubble> bubble = board->getDataAt(entry.row + 1, entry.col + 1);
        if (!bubble) {
            continue;
        }
        if (entry.id == CellMark::VineCore) {
            bubble->turnToCore();
            cores_[{bubble->_row, bubble->_col}] = platform::WeakRef<Bubble>(bubble.get());
        } else {
            bubble->turnToVine();
        }
    }
    divideAllVines(vines);
}

bool vineController::marked(int row, int col) const {
    const platform::RefPtr<Bubble> bubble = mapData_ ? mapData_->getDataAt(row, col) : nullptr;
    return bubble && (bubble->_iscore || bubble->_isvine);
}

// Each entry not yet visited opens a new chain, and `enter` then visits everything connected to
// it. With entries A, B and C, where A touches B and C stands apart, A opens chain 1 and takes B
// along, B is skipped, and C opens chain 2.
void vineController::divideAllVines(const std::vector<MapProperty>& vines) {
    std::set<MapPos> visited;
    for (const MapProperty& entry : vines) {
        const MapPos cell{entry.row + 1, entry.col + 1};
        if (visited.count(cell) != 0) {
            continue;
        }
        ++_count;
        _divideList[_count];
        enter(_count, cell, std::nullopt, 0, visited);
    }
    // Stems wait until the division is complete: a node's `afterpos` and `isnearcore` are still
    // being filled in while its successors are entered.
    addAllPithPic();
}

// `predecessor` is an index rather than a pointer because each `push_back` on the chain may move
// its nodes. `pending` is the direction value from the predecessor to this cell, 0 for the first
// cell of a chain.
void vineController::enter(int chain, MapPos cell, std::optional<std::size_t> predecessor, int pending,
                           std::set<MapPos>& visited) {
    visited.insert(cell);
    std::vector<VineNode>& nodes = _divideList[chain];
    nodes.push_back({chain, cell.row, cell.col, pending, {}, 0});
    const std::size_t index = nodes.size() - 1;
    _allList[cell] = {chain, index};
    const auto holdsCore = [this](int row, int col) {
        const platform::RefPtr<Bubble> bubble = mapData_->getDataAt(row, col);
        return bubble && bubble->_iscore;
    };
    if (predecessor) {
        VineNode& before = nodes[*predecessor];
        // The predecessor records the way back from this cell. If this cell was reached with value
        // 2, it keeps 2 as `beforepos` and the predecessor gets `kOpposite[2]`, which is 5.
        before.afterpos.push_back(kOpposite[static_cast<std::size_t>(pending)]);
        if (holdsCore(before.row, before.col)) {
            nodes[index].isnearcore = 1;
        }
        if (holdsCore(cell.row, cell.col)) {
            before.isnearcore = 1;
        }
    }
    // Neighbours are collected first and checked again before entering, because the recursion
    // through one may already have taken another. When A, B and C all touch, A collects B and C, B
    // enters C, and A must then pass over C or it would get a second node.
    std::vector<std::pair<MapPos, int>> next;
    mapData_->getHelper().forEachNeighboor(cell.row, cell.col, [&](int row, int col, int direction) {
        if (visited.count({row, col}) == 0 && marked(row, col)) {
            next.push_back({{row, col}, direction + 1});
        }
    });
    for (const auto& [neighbour, direction] : next) {
        if (visited.count(neighbour) == 0) {
            enter(chain, neighbour, index, direction, visited);
        }
    }
}

void vineController::addAllPithPic() {
    for (const auto& [chain, nodes] : _divideList) {
        for (const VineNode& node : nodes) {
            platform::RefPtr<Bubble> bubble = mapData_ ? mapData_->getDataAt(node.row, node.col) : nullptr;
            if (bubble && bubble->_isvine && !bubble->_iscore) {
                bubble->addPithPic(node.beforepos, node.afterpos, node.isnearcore);
            }
        }
    }
}

// The pointer leads into a chain's vector, so it holds only until the chains are built again.
const vineController::VineNode* vineController::nodeAt(int row, int col) const {
    const auto it = _allList.find({row, col});
    if (it == _allList.end()) {
        return nullptr;
    }
    return &_divideList.at(it->second.first)[it->second.second];
}

void vineController::turnToAVine(Bubble& bubble) {
    const VineNode* node = nodeAt(bubble._row, bubble._col);
    if (node == nullptr || dissolved_.count(node->key) != 0 || bubble._iscore || bubble._isvine) {
        return;
    }
    const MapPos cell{bubble._row, bubble._col};
    // A cell keeps its `cores_` entry until `release` or `dissolve` erases it. While the entry
    // exists, a newcomer takes over the core; after that it joins as a branch.
    if (const auto core = cores_.find(cell); core != cores_.end()) {
        // The core was replaced in its cell, not removed: the new bubble holds it now.
        bubble.turnToCore();
        core->second = platform::WeakRef<Bubble>(&bubble);
        return;
    }
    bubble.turnToVine();
    bubble.addPithPic(node->beforepos, node->afterpos, node->isnearcore);
}

// The cell's entry must point to this very bubble, so a bubble whose core was handed on to its
// replacement fails here and costs the vine nothing. `chain` is written only on success.
bool vineController::release(Bubble& bubble, int& chain) {
    const MapPos cell{bubble._row, bubble._col};
    const auto core = cores_.find(cell);
    const VineNode* node = nodeAt(cell.row, cell.col);
    if (core == cores_.end() || core->second.get() != &bubble || node == nullptr) {
        return false;
    }
    // The entry goes before the caller counts, so `remainingCores` no longer sees this core.
    cores_.erase(core);
    chain = node->key;
    // The cell is emptied only while it still holds this bubble; another one standing there by now
    // stays.
    if (mapData_ && mapData_->getDataAt(cell.row, cell.col).get() == &bubble) {
        mapData_->setDataAt(cell.row, cell.col, nullptr);
    }
    return true;
}

// An entry in `cores_` is not enough: the bubble must still exist, carry the core mark, stand in
// its cell and not be falling. Cores that are already dropping therefore do not keep a vine alive.
int vineController::remainingCores(int chain) const {
    int cores = 0;
    for (const VineNode& node : _divideList.at(chain)) {
        const auto held = cores_.find({node.row, node.col});
        if (held == cores_.end()) {
            continue;
        }
        const Bubble* core = held->second.get();
        if (core != nullptr && core->_iscore && core->_state != Bubble::State::fall && mapData_ &&
            mapData_->getDataAt(node.row, node.col).get() == core) {
            ++cores;
        }
    }
    return cores;
}

void vineController::playOnce(Bubble& bubble, const char* movement) const {
    if (!bubble._view) {
        return;
    }
    auto armature = platform::ArmaturePool::instance().get(kArmature);
    bubble._view->addChild(armature, kDispelZ);
    if (armature->isEmpty()) {
        armature->removeFromParent();
        return;
    }
    armature->getAnimation()->setMovementEventCallFunc(
        [](platform::Armature* played, platform::MovementEventType type, const std::string&) {
            if (type == platform::MovementEventType::Complete) {
                played->getAnimation()->stop();
                played->runAction(platform::RemoveSelf::create());
            }
        });
    armature->getAnimation()->play(movement, -1, 0);
}

void vineController::dissolve(int chain) {
    // Recorded first, so that `turnToAVine` refuses bubbles that later come to stand in these
    // cells.
    dissolved_.insert(chain);
    BubbleList fillers;
    for (const VineNode& node : _divideList.at(chain)) {
        cores_.erase({node.row, node.col});
        platform::RefPtr<Bubble> bubble = mapData_->getDataAt(node.row, node.col);
        if (!bubble || !bubble->_isvine || bubble->_state == Bubble::State::disappear ||
            bubble->_state == Bubble::State::fall) {
            continue;
        }
        playOnce(*bubble, kBranchDispel);
        // Filler bubbles exist for the vine alone, so they leave the board with it and are
        // reported as eliminated. Other bubbles lose their vine state and stay where they are.
        if (bubble->_type == BubbleType::VineFillBubble) {
            mapData_->setDataAt(node.row, node.col, nullptr);
            if (bubble->_view) {
                bubble->_view->setVisible(false);
            }
            bubble->_isvortexeliminate = true;
            bubble->_isvine = false;
            fillers.push_back(bubble);
        } else {
            bubble->turnToNormal();
        }
    }
    // Without fillers no cell was emptied here, so no elimination pass is requested.
    if (fillers.empty()) {
        return;
    }
    services_.reportEliminate(nullptr, fillers);
    services_.dispatch(platform::Value::record({{"name", g_name_event_controller_do_eliminate_and_drop}}));
    services_.dispatch(platform::Value::record({{"name", g_name_event_ui_checktotalrow}}));
    services_.dispatch(platform::Value::record({{"name", g_name_event_controller_judgeStep}}));
}

// In a vine with two cores, the first elimination leaves a count of 1 and puts a filler in the
// cell; the second leaves 0 and dissolves the vine.
void vineController::delACore(Bubble& bubble) {
    int chain = 0;
    if (!mapData_ || !release(bubble, chain)) {
        return;
    }
    playOnce(bubble, kCoreDispel);
    if (remainingCores(chain) == 0) {
        dissolve(chain);
        return;
    }
    if (platform::RefPtr<Bubble> filler =
            services_.createBubbleAt(bubble._row, bubble._col, BubbleId::VineFillBubble)) {
        // `release` has erased the cell's core entry, so the filler joins as a branch with the
        // cell's stem instead of becoming a core.
        turnToAVine(*filler);
    }
}

// If the last two cores are both in the fall state, the call for the first already counts 0 and
// dissolves the vine. That erases the other entry, so the second call ends at `release` and
// nothing is reported twice.
void vineController::coreFell(Bubble& bubble) {
    int chain = 0;
    if (!mapData_ || !release(bubble, chain)) {
        return;
    }
    if (remainingCores(chain) == 0) {
        dissolve(chain);
    }
}

BubbleList vineController::getAllVines() const {
    BubbleList vines;
    if (!mapData_) {
        return vines;
    }
    for (const auto& [chain, nodes] : _divideList) {
        for (const VineNode& node : nodes) {
            platform::RefPtr<Bubble> bubble = mapData_->getDataAt(node.row, node.col);
            if (bubble && (bubble->_iscore || bubble->_isvine)) {
                vines.push_back(bubble);
            }
        }
    }
    return vines;
}
