// The magic wand's selection, hosted by the turn driver: the kind picked (at random when the wand opens,
// then by touch), the marks on the bubbles it would change, kept up to date while the board changes, and
// the use or cancel that ends it.
#include <algorithm>
#include <set>

#include "config/GameNumbers.h"
#include "config/constName.h"
#include "platform/anim/Armature.h"
#include "platform/anim/ArmatureDataManager.h"
#include "resList.h"
#include "world/system/game/bullet/Bullet.h"
#include "world/system/game/bullet/BulletController.h"
#include "world/system/game/logic/BattleView.h"
#include "world/system/game/logic/MapData.h"
#include "world/system/game/logic/PropController.h"
#include "world/system/game/rules/GameController.h"
#include "world/system/game/trigger/BoardChangeTriggers.h"
#include "world/utils/AudioUtil.h"
#include "world/utils/GAME_DATA_INFO.h"

namespace {

constexpr const char* kMarkArmature = "Item_MigicWand_Animation";
constexpr const char* kMarkArmatureFile = "Battle/Animation/Item_MigicWand_Animation.ExportJson";
constexpr const char* kPickedMovement = "Item_MagicWand_SelectGen_Animation";
constexpr const char* kMarkedMovement = "Item_MagicWand_SelectStar_Animation";
constexpr int kMarkZ = 10;
// Used to find the dimming layer among the board panel's children when the selection ends, so it
// has to match the name the layer was added under, or the dimming stays.
constexpr const char* kMagicDimName = "_layerColor";

bool isBoardColor(int color) {
    return color >= 1 && color <= 5;
}

// Types 12 and 13 are gathered as one group: picking a 12 marks the 13s as well. magicCandidates
// still keys by type, so both can stand in its list.
bool isRevolve(int type) {
    return type == 12 || type == 13;
}

bool isVortex(int type) {
    return type >= 27 && type <= 34;
}

// The colours 1 to 5 on the board, over every row and the columns each row holds.
std::set<int> boardColours(const MapData& board) {
    std::set<int> colours;
    for (int row = 1; row <= board._total_row; ++row) {
        for (int col = 1; col <= board.getColumnNumAt(row); ++col) {
            // The colour is read whatever the bubble's type, so a special bubble carrying a colour
            // from 1 to 5 counts here too.
            if (const platform::RefPtr<Bubble> bubble = board.getDataAt(row, col);
                bubble && isBoardColor(bubble->_color)) {
                colours.insert(bubble->_color);
            }
        }
    }
    return colours;
}

void greyUseButton(const RuleServices& services) {
    services.dispatch(platform::Value::record({{"name", g_name_event_ui_setButtonState}}));
}

}  // namespace

// Both the automatic pick and the touched pick ask this, so a type added here is closed to both.
// It limits the pick only: gatherMagicSelection does not ask it, and a frozen pick, for instance,
// gathers frozen bubbles of any type.
bool GameController::magicRefuses(int type) {
    return type == 10 || type == 3 || type == 6 || (type >= 14 && type <= 20);
}

GameController::MagicCandidates GameController::magicCandidates() const {
    MagicCandidates result;
    const MapData* board = mapData();
    if (board == nullptr) {
        result.refused = true;
        return result;
    }
    // The tutorial's wand takes the kind at one cell; when that cell holds nothing the wand can change,
    // it picks as a wand from the stock does, so the lesson always has something to act on.
    const platform::RefPtr<Bubble> tutorialCell =
        launcher_._isPropTech ? board->getDataAt(board->_total_row - 1, 4) : nullptr;
    // A refused or empty tutorial cell leaves this false, and the scan below then reads the real
    // cells. With 12 rows the tutorial's cell is row 11, column 4.
    const bool fixedCell = tutorialCell && !magicRefuses(tutorialCell->_type);
    std::set<int> plainColours;
    std::set<int> kinds;
    bool special = false;
    // Scans from the lowest row upwards, so the bubble standing for a colour or kind is the lowest
    // one, and the leftmost in that row. The floor of 1 keeps the scan on the board when
    // _currentRow is 0 or less.
    for (int row = board->_total_row; row >= std::max(board->_currentRow, 1); --row) {
        for (int col = 1; col <= board->_total_col; ++col) {
            // The tutorial's wand always takes one cell.
            const platform::RefPtr<Bubble> bubble = fixedCell ? tutorialCell : board->getDataAt(row, col);
            if (!bubble || magicRefuses(bubble->_type)) {
                continue;
            }
            if (bubble->_type == BubbleType::NormalBubble) {
                // A colour already seen is skipped, so plain bubbles coloured 2, 2, 3 give two
                // candidates. With the tutorial's fixed cell every pass meets the same bubble, and
                // this test or the one on kinds keeps it to a single entry.
                if (!plainColours.insert(bubble->_color).second) {
                    continue;
                }
            } else if (!kinds.insert(bubble->_type).second) {
                continue;
            }
            result.list.push_back(bubble);
            // Bat and colour-change bubbles are candidates like the others, but they do not by
            // themselves keep the wand usable on a board of one colour.
            if (bubble->_type != BubbleType::NormalBubble && bubble->_type != BubbleType::BatBubble &&
                bubble->_type != BubbleType::ColorChangeBubble) {
                special = true;
            }
        }
    }
    // Colours are counted over the whole board, not just the window. With a single colour left,
    // its bubbles are no longer offered: candidates of colour 3 and an uncoloured type 12 shrink
    // to the type 12 alone, and without a special kind the pick is refused.
    if (boardColours(*board).size() == 1) {
        if (!special) {
            result.list.clear();
            result.refused = true;
            return result;
        }
        std::erase_if(result.list, [](const auto& bubble) { return isBoardColor(bubble->_color); });
    }
    // Nothing left to pick (the window holds only kinds the wand refuses, or the tutorial's cell is empty
    // or refused): the wand has nothing to act on.
    result.refused = result.list.empty();
    return result;
}

// Searches the whole board, beyond the window that magicCandidates scans, so bubbles above the
// window are changed too. An unfrozen vine or core stands for the entire vine system, whatever its
// type or colour.
BubbleList GameController::gatherMagicSelection(const Bubble& picked) const {
    BubbleList gathered;
    const MapData* board = mapData();
    if (board == nullptr) {
        return gathered;
    }
    if (!picked._isfreeze && (picked._iscore || picked._isvine)) {
        return vine_.getAllVines();
    }
    for (int row = 1; row <= board->_total_row; ++row) {
        for (int col = 1; col <= board->_total_col; ++col) {
            const platform::RefPtr<Bubble> bubble = board->getDataAt(row, col);
            if (!bubble) {
                continue;
            }
            bool take = false;
            // Ice is tested before type and colour: a frozen plain bubble of colour 2 gathers the
            // frozen bubbles, not those of colour 2. An unfrozen pick of colour 2 does take frozen
            // bubbles of that colour.
            if (picked._isfreeze) {
                take = bubble->_isfreeze;
            } else if (picked._type == BubbleType::NormalBubble) {
                // Matches by colour alone, so special bubbles that carry the colour are taken
                // along with the plain ones; fog bubbles are left out.
                take = bubble->_color == picked._color && bubble->_type != BubbleType::FogBubble;
            } else if (isRevolve(picked._type)) {
                take = isRevolve(bubble->_type);
            } else if (isVortex(picked._type)) {
                take = isVortex(bubble->_type);
            } else {
                take = bubble->_type == picked._type;
            }
            if (take) {
                gathered.push_back(bubble);
            }
        }
    }
    return gathered;
}

void GameController::findAllSameKindBubble(const platform::Value& event) {
    MapData* board = mapData();
    BattleView* scene = _scene.get();
    if (board == nullptr || scene == nullptr) {
        return;
    }
    const std::size_t colours = boardColours(*board).size();
    if (colours == 0) {
        greyUseButton(services_);
        return;
    }
    platform::RefPtr<Bubble> picked;
    if (event.has("isAuto") && event.get("isAuto").truthy()) {
        const MagicCandidates candidates = magicCandidates();
        if (candidates.refused) {
            greyUseButton(services_);
            return;
        }
        // A result that is not refused has at least one candidate, so last is 0 or more; four
        // candidates give a draw between 0 and 3.
        const auto last = static_cast<std::int64_t>(candidates.list.size()) - 1;
        picked = candidates.list[static_cast<std::size_t>(board->random().nextInt(0, last))];
    } else if (event.has("pos")) {
        // During the tutorial touches are ignored, so the kind picked automatically stays
        // selected.
        if (launcher_._isPropTech) {
            return;
        }
        const platform::Value pos = event.get("pos");
        const platform::Vec2 point{static_cast<float>(pos.get("x").asNumber()),
                                   static_cast<float>(pos.get("y").asNumber())};
        const MapPos cell = scene->getMapPosAt(point);
        picked = board->getDataAt(cell.row, cell.col);
        // The same rule as in the automatic pick: when one colour is left on the board, a bubble
        // of that colour cannot be chosen.
        if (!picked || (colours == 1 && isBoardColor(picked->_color))) {
            return;
        }
    }
    // Also ends an event that carries neither a true isAuto nor a pos, since picked is still null
    // then.
    if (!picked || magicRefuses(picked->_type)) {
        return;
    }
    // Every refusal has returned by now, which is how a refused pick keeps the earlier marks. They
    // must go before new ones are added, because a bubble remembers just one mark in _mgani and
    // overwriting it would leave the first armature on the view.
    removeMagicSelecedAni(_bubbleList);

    auto& armatures = platform::ArmatureDataManager::instance();
    if (armatures.getAnimationData(kMarkArmature) == nullptr) {
        armatures.addArmatureFileInfo(kMarkArmatureFile);
    }
    // Cells recorded for another board say nothing about this one's handlers, so the record starts
    // over.
    if (magicWatchedBoard_ != board) {
        magicWatched_.clear();
        magicWatchedBoard_ = board;
    }
    BubbleList selection;
    for (const platform::RefPtr<Bubble>& bubble : gatherMagicSelection(*picked)) {
        selection.push_back(bubble);
        // Handlers are not taken off when a selection ends. Without this record, a cell marked in
        // three selections would run three handlers per change.
        if (magicWatched_.insert({bubble->_row, bubble->_col}).second) {
            board->registListener(bubble->_row, bubble->_col,
                                  [this](int row, int col, const platform::RefPtr<Bubble>& newData) {
                                      handleMagicBubble(row, col, newData);
                                  });
        }
        // The bubble is already in the selection at this point, so one that gets no mark is still
        // changed by the wand.
        if (bubble->_type == BubbleType::Morgana || !bubble->_view) {
            continue;
        }
        auto mark = platform::Armature::create(kMarkArmature);
        // Kept so that removeMagicSelecedAni can put the view back at this order.
        bubble->_zorder = bubble->_view->getLocalZOrder();
        bubble->_view->addChild(mark, kMarkZ);
        const bool atPick = bubble->_row == picked->_row && bubble->_col == picked->_col;
        mark->getAnimation()->play(atPick ? kPickedMovement : kMarkedMovement);
        bubble->_mgani = mark;
    }
    _bubbleList = std::move(selection);
}

// Clears the marks but leaves the list itself alone; callers drop the entries. Bubbles without a
// mark are skipped, so a second call for the same selection does nothing.
void GameController::removeMagicSelecedAni(const std::optional<BubbleList>& selection) {
    if (!selection) {
        return;
    }
    for (const platform::RefPtr<Bubble>& bubble : *selection) {
        if (!bubble || bubble->_type == BubbleType::Morgana || !bubble->_mgani) {
            continue;
        }
        if (auto* mark = dynamic_cast<platform::Armature*>(bubble->_mgani.get())) {
            mark->getAnimation()->stop();
        }
        bubble->_mgani->removeFromParent();
        if (bubble->_view) {
            bubble->_view->setLocalZOrder(bubble->_zorder);
        }
        bubble->_mgani.reset();
    }
}

// Relies on being called before the cell is overwritten: it reads the outgoing bubble from the
// board to find it in the selection. Called afterwards, it would find the new bubble and the old
// one would stay selected.
void GameController::handleMagicBubble(int row, int col, const platform::RefPtr<Bubble>&) {
    if (!_bubbleList) {
        return;
    }
    const MapData* board = mapData();
    const platform::RefPtr<Bubble> old = board != nullptr ? board->getDataAt(row, col) : nullptr;
    const auto it = std::find(_bubbleList->begin(), _bubbleList->end(), old);
    if (!old || it == _bubbleList->end()) {
        return;
    }
    // Works on a list of its own and does not touch _bubbleList, so the iterator is still valid
    // for the erase.
    removeMagicSelecedAni(BubbleList{old});
    _bubbleList->erase(it);
}

void GameController::setIsUseMagicBubble(const platform::Value& event) {
    // The selection is taken out before the wand acts, so handlers fired by the cells it changes
    // find no selection and return. The reset is needed because a moved-from optional still holds
    // a value.
    std::optional<BubbleList> selection = std::move(_bubbleList);
    _bubbleList.reset();
    removeMagicSelecedAni(selection);
    const bool use = event.has("isUse") && event.get("isUse").truthy();
    // A use with nothing marked changes nothing and spends nothing; a tutorial's hand-over ends either way.
    const bool acts = use && selection && !selection->empty();
    if (acts) {
        const auto& stock = GAME_DATA_INFO.propInfos_t.value;
        // Looks only for an entry of the wand in the stock, not at how many it holds.
        const bool owned = std::any_of(stock.begin(), stock.end(),
                                       [](const PropInfo& info) { return info.propType == PropId::Magic; });
        BattleView* scene = _scene.get();
        if (owned && scene != nullptr) {
            platform::Value items = scene->battleStatistics().get("itemlist");
            // Raises the first matching entry, for example from 2 to 3; when the list has no entry
            // for the wand, none is added.
            for (std::size_t i = 0; i < items.size(); ++i) {
                platform::Value entry = items.at(i);
                if (entry.get("id").asInt() == PropId::Magic) {
                    entry.set("num", entry.get("num").asInt() + 1);
                    break;
                }
            }
        }
    }
    // The tutorial flag is tested first, so a tutorial's use does not reach useAprop. A cancel
    // clears the flag as well.
    if (launcher_._isPropTech) {
        launcher_._isPropTech = false;
    } else if (acts) {
        PropController().useAprop(PropId::Magic);
    }
    if (acts) {
        // acts guarantees a selection with at least one bubble, so the dereference holds.
        triggers_.get<MagicTrigger>().trigger(mapData(), *selection, nullptr);
        AudioUtil.playEffect(g_name_music_item_magic_change);
    }
    launcher_._magicUI.reset();
    launcher_.enableShoot();
    launcher_._checkBullet.reset();
    if (launcher_._arrowTurnAni) {
        launcher_._arrowTurnAni->setVisible(false);
    }
    // Comes after the trigger so that the launcher receives the colours of the changed board.
    checkBubbleCount(true);
    if (BattleView* scene = _scene.get()) {
        if (platform::Node* panel = scene->boardPanel()) {
            if (platform::Node* dim = panel->getChildByName(kMagicDimName)) {
                dim->removeFromParent();
            }
        }
    }
}
