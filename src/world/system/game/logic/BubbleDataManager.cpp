/*
 * Turns fall and burst events into counters keyed first by kind, then by ball id. The constructor
 * subscribes two handlers to the event center; each reads the ball's id from the event and passes
 * it to addData, which raises the counter and reports the change through the same center. init
 * empties the counters but leaves the subscriptions in place.
 */
#include "world/system/game/logic/BubbleDataManager.h"

#include <optional>

#include "config/constName.h"
#include "world/system/game/logic/PotBall.h"

namespace {

std::optional<int> ballId(const platform::Value& ball) {
    const platform::RefPtr<platform::Ref> handle = ball.asHandle();
    // The cast yields null for an empty handle or an object that is not a PotBall, so such an
    // event ends up counting nothing.
    if (const auto* counted = dynamic_cast<const PotBall*>(handle.get())) {
        return counted->potBallId();
    }
    return std::nullopt;
}

bool isDataType(int dataType) {
    return dataType == BubbleDataManager::ELIMINATE || dataType == BubbleDataManager::DROP_BUBBLE ||
           dataType == BubbleDataManager::ENTER_BUCKET;
}

}  // namespace

BubbleDataManager::BubbleDataManager(platform::RefPtr<EventProtocol> eventCenter)
    : eventCenter_(std::move(eventCenter)) {
    if (!eventCenter_) {
        return;
    }
    dropHandle_ = eventCenter_->addEventListener(g_name_event_scene_drop_bubble,
                                                 [this](const platform::Value& e) { countDropBubble(e); });
    eliminateHandle_ = eventCenter_->addEventListener(
        g_name_event_scene_eliminate_bubble, [this](const platform::Value& e) { countEliminateBubble(e); });
}

BubbleDataManager::~BubbleDataManager() {
    // The handlers capture a bare this, and the shared center can outlive this object, so both
    // must be removed here.
    if (eventCenter_) {
        eventCenter_->removeEventListener(dropHandle_);
        eventCenter_->removeEventListener(eliminateHandle_);
    }
}

void BubbleDataManager::init() {
    _level_data.clear();
    for (const int kind : {ELIMINATE, DROP_BUBBLE, ENTER_BUCKET}) {
        _level_data[kind];
    }
}

void BubbleDataManager::addData(int dataType, int subType, int count) {
    if (!isDataType(dataType)) {
        return;
    }
    // A missing counter starts at 0. The total is raised before the report, so a listener that
    // reads it back sees the new value: 4 plus a count of 2 stores 6, while the event carries 2.
    _level_data[dataType][subType] += count;
    // The report is built only when someone listens: a bubble counted without listeners allocates nothing.
    if (eventCenter_ && eventCenter_->hasEventListener(g_name_event_data_bubble_data_changed)) {
        eventCenter_->dispatchEvent(platform::Value::record({{"name", g_name_event_data_bubble_data_changed},
                                                             {"dataType", dataType},
                                                             {"subType", subType},
                                                             {"count", count}}));
    }
}

int BubbleDataManager::getLevelDataByType(int dataType, int subType) const {
    // find, unlike operator[], adds no entry for an unknown key.
    const auto kind = _level_data.find(dataType);
    if (kind == _level_data.end()) {
        return 0;
    }
    const auto counter = kind->second.find(subType);
    return counter == kind->second.end() ? 0 : counter->second;
}

void BubbleDataManager::countDropBubble(const platform::Value& event) {
    const std::optional<int> id = ballId(event.get("bubble"));
    if (!id) {
        return;
    }
    // An ordinary board bubble raises two counters and can send two reports; a clone skips this
    // one.
    if (event.get("isBubble").truthy() && !event.get("isClone").truthy()) {
        addData(DROP_BUBBLE, *id);
    }
    addData(ENTER_BUCKET, *id);
}

void BubbleDataManager::countEliminateBubble(const platform::Value& event) {
    if (const std::optional<int> id = ballId(event.get("bubble"))) {
        addData(ELIMINATE, *id);
    }
}
