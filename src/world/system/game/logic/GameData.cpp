/*
 * Holds the battle's figures and passes their changes to the event center. An announcing setter
 * stores the new value first and then sends it, in most cases with the old one, so a listener that
 * reads the figure back finds it current. Per-shot counts and combo also raise a maximum, which
 * the achievement methods later compare with the player's stored record. A reset writes the fields
 * directly and sends none of these events.
 */
#include "world/system/game/logic/GameData.h"

#include <algorithm>
#include <cstdint>

#include "config/constName.h"
#include "framwork/utils/assert.h"
#include "game.h"
#include "world/system/game/logic/KeptEvent.h"
#include "world/utils/GAME_DATA_INFO.h"

namespace {

constexpr int kAchieveMaxCombol = 3;
constexpr int kAchieveMaxEliminate = 4;
constexpr int kAchieveMaxDrop = 5;

// A new mask per reset, from a running counter: no draw from the game's random generator, so masking never
// changes a battle's random sequence.
std::uint64_t nextMask(std::uint64_t& counter) {
    // The counter is advanced through the reference, so each call mixes a new value; unsigned
    // overflow simply wraps. The mixing steps are reversible, so different counter values give
    // different masks.
    std::uint64_t z = (counter += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

std::uint64_t maskCounter = 0x5EED;

// Each figure's event keeps its record between sends: the setters run several times a shot.
KeptEvent scoreEvent(g_name_event_data_score);
KeptEvent combolEvent(g_name_event_data_combol);
KeptEvent movesEvent(g_name_event_data_moves);
KeptEvent progressEvent(g_name_event_data_progress);
KeptEvent eliminateEvent(g_name_event_data_eliminate);
KeptEvent dropEvent(g_name_event_data_drop);
KeptEvent totalEliminateEvent(g_name_event_data_totalElimateCount);
KeptEvent totalDropEvent(g_name_event_data_totalDropCount);

// Without an event center the announcement is dropped, though the caller has already stored the
// figure. The kept record retains its fields between sends; a figure must therefore pass `old`
// either at every send or at none, or a stale one would remain.
void send(KeptEvent& event, const platform::Value& value, const std::optional<platform::Value>& old = {}) {
    if (g_gi == nullptr || !g_gi->eventCenter) {
        return;
    }
    event.send(*g_gi->eventCenter, [&](platform::Value& record) {
        record.set("value", value);
        if (old) {
            record.set("old", *old);
        }
    });
}

// The stored progress of an achievement (its `num`), 0 when the player has no entry for it.
std::int64_t storedAchieveValue(int achieveId) {
    const auto& entries = GAME_DATA_INFO.achieveInfos_t.value;
    // The first entry with the id decides, should there be several.
    const auto it = std::find_if(entries.begin(), entries.end(),
                                 [&](const AchieveInfo& entry) { return entry.id == achieveId; });
    return it == entries.end() ? 0 : it->num;
}

}  // namespace

GameData::GameData() {
    reset();
}

void GameData::reset() {
    scoreMask_ = nextMask(maskCounter);
    // Zero XOR the mask is the mask itself, so this stores a score of 0. Mask and masked score
    // must change together, or getScore would return a meaningless number.
    maskedScore_ = scoreMask_;
    _combol = 0;
    _moves = 0;
    _addLifeAni = 0;
    setSceneInfo(std::nullopt);
    _isUsedProp = false;
    _propList.clear();
    _progress = 0;
    _eliminateCount = 0;
    _dropCount = 0;
    _totalEliminateCount = 0;
    _totalDropCount = 0;
    _maxCombol = 0;
    _maxEliminateCount = 0;
    _maxDropCount = 0;
    _failCount = 0;
    _timesForScore = 1;
    _lastingPropList.clear();
    _isFree = false;
    _freePropT.clear();
    // Null during construction, since no sequence can be attached yet. The attached sequence and
    // the achievement reporter both survive a reset.
    if (_propSeqLogic != nullptr) {
        _propSeqLogic->clear();
    }
}

std::int64_t GameData::getScore() const {
    return static_cast<std::int64_t>(maskedScore_ ^ scoreMask_);
}

// The old score has to be read before the masked value is overwritten. With mask 12, a score of 5
// is stored as 9, and 9 XOR 12 gives 5 again.
void GameData::setScore(std::int64_t value) {
    const std::int64_t old = getScore();
    maskedScore_ = static_cast<std::uint64_t>(value) ^ scoreMask_;
    send(scoreEvent, value, platform::Value(old));
}

void GameData::setCombol(int value) {
    const int old = _combol;
    _combol = value;
    send(combolEvent, value, platform::Value(old));
    // Raised after the send, so a listener called during it still finds the previous maximum.
    // Combos of 3, 5 and 2 leave it at 5.
    _maxCombol = std::max(_maxCombol, value);
}

void GameData::setMoves(int value) {
    const int old = _moves;
    _moves = value;
    send(movesEvent, value, platform::Value(old));
}

int GameData::getTarget() const {
    fwAssert(_sceneInfo.has_value(), "GameData:getTarget -> no stage row is set");
    return static_cast<int>(_sceneInfo->getMark());
}

void GameData::setProgress(int value) {
    const int old = _progress;
    _progress = value;
    send(progressEvent, value, platform::Value(old));
}

// Changes the shot's count and its maximum only; the battle total has its own setter, which the
// caller must call as well.
void GameData::setEliminateCount(int value) {
    _eliminateCount = value;
    send(eliminateEvent, value);
    _maxEliminateCount = std::max(_maxEliminateCount, value);
}

void GameData::setDropCount(int value) {
    _dropCount = value;
    send(dropEvent, value);
    _maxDropCount = std::max(_maxDropCount, value);
}

void GameData::setTotalEliminateCount(int value) {
    const int old = _totalEliminateCount;
    _totalEliminateCount = value;
    send(totalEliminateEvent, value, platform::Value(old));
}

void GameData::setTotalDropCount(int value) {
    const int old = _totalDropCount;
    _totalDropCount = value;
    send(totalDropEvent, value, platform::Value(old));
}

// Storing 0 is not the same as removing: getLastingProp then returns 0, while an erased prop gives
// none.
void GameData::setLastingProp(int propId, std::optional<int> value) {
    if (value) {
        _lastingPropList[propId] = *value;
    } else {
        _lastingPropList.erase(propId);
    }
}

std::optional<int> GameData::getLastingProp(int propId) const {
    const auto it = _lastingPropList.find(propId);
    return it == _lastingPropList.end() ? std::nullopt : std::optional<int>(it->second);
}

void GameData::report(int achieveId, int value) const {
    // Only a strictly higher value is reported, so equalling the record sends nothing, and neither
    // does a maximum of 0 for a player without an entry. Without a reporter the call has no
    // effect.
    if (value > storedAchieveValue(achieveId) && achieveReporter_) {
        achieveReporter_(achieveId, value);
    }
}

void GameData::updateAchieveCombol() const {
    report(kAchieveMaxCombol, _maxCombol);
}

void GameData::updateAchieveEliminateCount() const {
    report(kAchieveMaxEliminate, _maxEliminateCount);
}

void GameData::updateAchieveDropCount() const {
    report(kAchieveMaxDrop, _maxDropCount);
}

bool GameData::isFreeProp(int propType) const {
    // Looked up with find because operator[] would insert an entry for every prop asked about.
    const auto it = _freePropT.find(propType);
    return it != _freePropT.end() && it->second > 0;
}

void GameData::useFreeProp(int propType) {
    const auto it = _freePropT.find(propType);
    // The test keeps the count from going below zero; a used-up prop stays in the map with 0,
    // which isFreeProp treats as not free.
    if (it != _freePropT.end() && it->second > 0) {
        --it->second;
    }
}
