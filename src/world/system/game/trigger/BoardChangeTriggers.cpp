/*
 * Swaps, adds and recolours bubbles on the board. The three per-bubble triggers turn away a target
 * that cannot act before they change it, while the wand works through a whole selection in one
 * call. New bubbles come from services().createBubbleAt, with an id taken from plainIdOf or from
 * the map. The random picks made here use the map's own generator. The fog and the three-eyes
 * trigger each keep one sound flag across their calls, and it holds until clear().
 */
#include "world/system/game/trigger/BoardChangeTriggers.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "config/GameNumbers.h"
#include "config/constName.h"
#include "platform/base/Log.h"
#include "platform/base/Value.h"
#include "resList.h"
#include "world/mdata/mdataManager.h"
#include "world/system/game/bubble/ColorChangeBubble.h"
#include "world/system/game/bubble/Morgana.h"
#include "world/system/game/bubble/NormalBubble.h"
#include "world/system/game/bubble/ThreeEyesBubble.h"
#include "world/system/game/logic/MapData.h"

namespace {

bool effectInVine(platform::Ref* effectBubble) {
    // A null effect and one that is not a bubble both count as outside the vine, since
    // dynamic_cast gives null for each.
    const auto* effect = dynamic_cast<const Bubble*>(effectBubble);
    return effect != nullptr && effect->_isvine;
}

// The bubble-table id of the plain bubble of a colour; 0 when the table has none.
int plainIdOf(int color) {
    if (g_mdata_Bubble == nullptr) {
        return 0;
    }
    const auto row = g_mdata_Bubble->getByTypeAndColor(BubbleType::NormalBubble, color);
    return row ? row->getId() : 0;
}

// A ghost, a boss or a boss part cell.
bool keepsBubblesAway(const Bubble& bubble) {
    // The test relies on the order of BubbleType: a kind inserted between Ghost and FillBubble
    // would be kept away from as well.
    return bubble._type >= BubbleType::Ghost && bubble._type <= BubbleType::FillBubble;
}

}  // namespace

// ---- Fog ----

void FogTrigger::playSoundOnce() {
    // Several fogs can go in one shot. The first, whether triggered or dropped, plays the sound
    // and the others stay silent until clear().
    if (!soundPlayed_) {
        soundPlayed_ = true;
        services().playEffect(g_name_music_element_cloud_function);
    }
}

TriggerType FogTrigger::trigger(MapData*, const platform::RefPtr<Bubble>& targetBubble,
                                platform::Ref* effectBubble) {
    if (effectInVine(effectBubble) || targetBubble->_isvine || targetBubble->_isfreeze) {
        return TriggerType::NONE;
    }
    // Looked up before the sound and the board change, so a colour without a plain bubble leaves
    // the fog as it was.
    const int plain = plainIdOf(targetBubble->_color);
    if (plain == 0) {
        platform::logf(platform::LogLevel::Error, "fog at ({}, {}) has colour {}, which no plain bubble has",
                       targetBubble->_row, targetBubble->_col, targetBubble->_color);
        return TriggerType::NONE;
    }
    playSoundOnce();
    // The plain bubble is made first and the fog's own reaction follows. The result is NONE even
    // though the cell has changed.
    services().createBubbleAt(targetBubble->_row, targetBubble->_col, plain);
    targetBubble->trigger();
    return TriggerType::NONE;
}

TriggerType FogTrigger::drop(MapData*, const platform::RefPtr<Bubble>& targetBubble,
                             std::optional<platform::Vec2>) {
    playSoundOnce();
    targetBubble->drop();
    return TriggerType::NONE;
}

// ---- Three eyes ----

TriggerType ThreeEyesTrigger::trigger(MapData* mapdata, const platform::RefPtr<Bubble>& targetBubble,
                                      platform::Ref*) {
    auto* eyes = dynamic_cast<ThreeEyesBubble*>(targetBubble.get());
    if (eyes == nullptr || !freeToAct(*eyes)) {
        return TriggerType::NONE;
    }
    // Raised before eyes->trigger(), so the bubble reacts with the new number already set. From 0,
    // the first two calls end at the check below; the third makes it 3 and goes on.
    ++eyes->_eyeNumber;
    eyes->trigger();
    if (eyes->_eyeNumber < kEyes) {
        return TriggerType::NONE;
    }
    if (!soundPlayed_) {
        soundPlayed_ = true;
        services().playEffect(g_name_music_element_threeeyes_shengqiu);
    }
    // Back to 0, so the next shot starts a new round of three.
    eyes->_eyeNumber = 0;
    eyes->openEyes();
    // Each pass looks at the board afresh, so a later bubble can hang from an earlier one. A pass
    // that finds no cell does not stop the others, and CHANGE_STATE is returned either way.
    if (mapdata != nullptr) {
        for (int i = 0; i < kNewBubbles; ++i) {
            generateBubble(*mapdata);
        }
    }
    return TriggerType::CHANGE_STATE;
}

bool ThreeEyesTrigger::generateBubble(MapData& mapdata) {
    // With _currentRow 4 and _total_row 12, rows 5 to 13 are searched; the extra row lets a bubble
    // hang under the last one.
    const int firstRow = mapdata._currentRow + 1;
    const int lastRow = mapdata._total_row + 1;
    const int lastCol = mapdata._total_col;
    const HexagonMapHelper& helper = mapdata.getHelper();
    const auto qualifies = [&](int row, int col) {
        if (row == 1 || !helper.checkLegal(row, col) || mapdata.getDataAt(row, col)) {
            return false;
        }
        bool hangs = false;
        // A single ghost or boss neighbour rules the cell out, however many ordinary bubbles it
        // could hang from.
        bool nearGuarded = false;
        helper.forEachNeighboor(row, col, [&](int r, int c, int) {
            if (platform::RefPtr<Bubble> near = mapdata.getDataAt(r, c)) {
                hangs = true;
                nearGuarded = nearGuarded || keepsBubblesAway(*near);
            }
        });
        return hangs && !nearGuarded;
    };
    // The draw repeats until a cell qualifies, so a range without one is found out first.
    bool any = false;
    for (int row = std::max(firstRow, 1); row <= lastRow && !any; ++row) {
        for (int col = 1; col <= lastCol && !any; ++col) {
            any = qualifies(row, col);
        }
    }
    if (!any || lastCol < 1) {
        platform::logf(platform::LogLevel::Warning, "three eyes: no free hanging cell for a new bubble");
        return false;
    }
    platform::Random& random = mapdata.random();
    int row = 0;
    int col = 0;
    do {
        // Redrawing until a cell qualifies gives no qualifying cell an advantage over another, and
        // the scan above has shown that there is one to hit.
        row = random.nextInt(firstRow, lastRow);
        col = random.nextInt(1, lastCol);
    } while (!qualifies(row, col));
    return static_cast<bool>(services().createBubbleAt(row, col, mapdata.getRandomBallID()));
}

// ---- Colour change ----

TriggerType ColorChangeTrigger::trigger(MapData* mapdata, const platform::RefPtr<Bubble>& targetBubble,
                                        platform::Ref*) {
    auto* changing = dynamic_cast<ColorChangeBubble*>(targetBubble.get());
    if (changing == nullptr || mapdata == nullptr || !freeToAct(*changing)) {
        return TriggerType::NONE;
    }
    // When the bubble keeps its colour, no event goes out and no change is reported.
    if (!changing->changeRandomColor(*mapdata)) {
        return TriggerType::NONE;
    }
    services().dispatch(platform::Value::record({{"name", g_name_event_data_check_reset_random_bullet}}));
    return TriggerType::CHANGE_STATE;
}

// ---- Magic wand ----

TriggerType MagicTrigger::trigger(MapData* mapData, const BubbleList& targetBubbleList, platform::Ref*) {
    if (mapData == nullptr || targetBubbleList.empty()) {
        return TriggerType::CHANGE_STATE;
    }
    // The first plain bubble in list order sets the reference; without one, the front of the list
    // does.
    const auto plainIt =
        std::find_if(targetBubbleList.begin(), targetBubbleList.end(),
                     [](const auto& bubble) { return bubble->_type == BubbleType::NormalBubble; });
    const bool holdsPlain = plainIt != targetBubbleList.end();
    const Bubble& reference = holdsPlain ? **plainIt : *targetBubbleList.front();
    // all_of is true for an empty list, which the early return above has already ruled out.
    const bool allVine = std::all_of(targetBubbleList.begin(), targetBubbleList.end(),
                                     [](const auto& bubble) { return bubble->_isvine || bubble->_iscore; });

    // Holds each colour from 1 to 5 once, so a colour on twenty bubbles is no likelier to be drawn
    // than one on a single bubble.
    std::vector<int> candidates;
    for (int row = 1; row <= mapData->_total_row; ++row) {
        for (int col = 1; col <= mapData->getColumnNumAt(row); ++col) {
            const platform::RefPtr<Bubble> bubble = mapData->getDataAt(row, col);
            const int c = bubble ? bubble->_color : 0;
            if (c >= 1 && c <= 5 && c != reference._color &&
                std::find(candidates.begin(), candidates.end(), c) == candidates.end()) {
                candidates.push_back(c);
            }
        }
    }
    // Without a plain bubble the reference colour may be drawn too. On a board with colours 1, 3
    // and 5 and reference 3, the candidates are 1, 5, 3; had the reference been plain, only 1 and
    // 5.
    if (!holdsPlain && reference._color >= 1 && reference._color <= 5) {
        candidates.push_back(reference._color);
    }
    const int color = candidates.empty() ? reference._color
                                         : candidates[static_cast<std::size_t>(mapData->random().nextInt(
                                               0, static_cast<int>(candidates.size()) - 1))];
    // Needed only for the bubbles that are replaced. Plain ones take the colour itself, so an id
    // of 0 skips the former and not the latter.
    const int id = plainIdOf(color);

    for (const auto& bubble : targetBubbleList) {
        auto* plain = dynamic_cast<NormalBubble*>(bubble.get());
        if (plain != nullptr && bubble->_type == BubbleType::NormalBubble) {
            plain->changeColor(color);
            if (plain->_isfreeze) {
                if (plain->_iceAni) {
                    plain->_iceAni->setVisible(false);
                }
                plain->breakIce();
            }
            if (allVine) {
                plain->turnToNormal();
            }
            continue;
        }
        // In an all-vine selection a boss skips this branch and is replaced below like the rest.
        if (bubble->_type == BubbleType::Morgana && !allVine) {
            // A boss takes one step along its own colour cycle, whatever colour was drawn.
            if (auto* boss = dynamic_cast<Morgana*>(bubble.get())) {
                boss->changeColor(mapData);
            }
            continue;
        }
        if (id == 0) {
            continue;
        }
        // Both flags are read before the new bubble takes the cell, because they are handed on to
        // it afterwards.
        const bool wasVine = bubble->_isvine;
        const bool wasCore = bubble->_iscore;
        if (bubble->_type != BubbleType::VineFillBubble) {
            bubble->removeView();
        }
        platform::RefPtr<Bubble> made = services().createBubbleAt(bubble->_row, bubble->_col, id);
        if (!made) {
            continue;
        }
        // A dissolving selection passes on neither vine nor core.
        if (allVine) {
            made->turnToNormal();
            continue;
        }
        if (wasVine && !made->_isvine) {
            made->_isvine = true;
            services().turnToAVine(*made);
        }
        if (wasCore) {
            made->turnToCore();
        }
    }
    return TriggerType::CHANGE_STATE;
}
