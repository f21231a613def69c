/*
 * Keeps the star markers in step with row 1 by comparing the whole row with the marker map, both
 * when the board is placed and at each progress event. The map doubles as the memory of which
 * columns were already empty, so repeated passes change nothing. A newly made marker may also
 * launch a flying star, which belongs to the scene rather than the map view and removes itself on
 * arrival. The call that turns the state to won empties the map.
 */
#include "world/system/game/scene/ClassicModeScene.h"

#include "config/GameNumbers.h"
#include "config/constName.h"
#include "framwork/components/EventProtocol.h"
#include "game.h"
#include "platform/scene/ActionEase.h"
#include "platform/scene/Actions.h"
#include "platform/scene/Director.h"
#include "platform/scene/Sprite.h"
#include "world/system/game/logic/MapData.h"
#include "world/system/game/logic/Ruler.h"

platform::RefPtr<ClassicModeScene> ClassicModeScene::create(int stageId, MapData* mapData) {
    return platform::makeRef<ClassicModeScene>(stageId, mapData);
}

ClassicModeScene::ClassicModeScene(int stageId, MapData* mapData)
    : BattleScene(StageType::Classic, stageId, mapData) {
    _roof = Roof::hangIn(*_mapView);
}

void ClassicModeScene::onBoardPlaced() {
    onProgress();
}

void ClassicModeScene::setIsWin(bool win, bool allFallen) {
    // Read before the base call, which may change it: markers are cleared on the change to won,
    // not on later calls.
    const bool wasWon = state().won;
    BattleScene::setIsWin(win, allFallen);
    if (state().won && !wasWon) {
        for (auto& [col, marker] : _starAniList) {
            marker->stopAllActions();
            marker->removeFromParent();
        }
        _starAniList.clear();
    }
}

void ClassicModeScene::listenOwnEvents() {
    listen(g_name_event_data_progress, [](BattleScene& scene, const platform::Value&) {
        static_cast<ClassicModeScene&>(scene).onProgress();
    });
}

void ClassicModeScene::onProgress() {
    const MapData* board = getMapData();
    if (board == nullptr) {
        return;
    }
    for (int col = board->getTotalCol(); col >= 1; --col) {
        // Rows and columns count from 1, and a null cell means empty.
        if (!board->getDataAt(1, col)) {
            showStar(col);
        } else {
            hideStar(col);
        }
    }
}

void ClassicModeScene::showStar(int col) {
    // Without this check each progress event would stack another marker on the column and could
    // send another star.
    if (_starAniList.contains(col)) {
        return;
    }
    auto star = platform::Sprite::create(kStarPicture);
    star->setPosition(getBubblePositionAt(1, col));
    star->setScale(kStarScale);
    star->runAction(platform::RepeatForever::create(platform::RotateBy::create(kStarTurnSeconds, 360)));
    // The negative order draws the marker behind the map view's children of order 0 and above.
    _mapView->addChild(star, -1);
    _starAniList.emplace(col, star);
    const MapData* board = getMapData();
    if (board != nullptr && board->_currentRow == 0) {
        showFlyStar(col);
    }
}

void ClassicModeScene::hideStar(int col) {
    const auto it = _starAniList.find(col);
    if (it == _starAniList.end()) {
        return;
    }
    it->second->stopAllActions();
    it->second->removeFromParent();
    _starAniList.erase(it);
}

void ClassicModeScene::showFlyStar(int col) {
    // A column marked before the first bullets load gets no star later, unless its marker is
    // hidden and made again.
    if (!state().firstBulletsLoaded) {
        return;
    }
    ++flyingStarsSent;
    auto star = platform::Sprite::create(kStarPicture);
    // The star is a child of the scene, so the cell's position is converted out of the scrolling
    // map view.
    star->setPosition(_mapView->convertToWorldSpace(getBubblePositionAt(1, col)));
    star->setScale(kStarScale);
    addChild(star);
    const platform::Size visible = platform::Director::instance().getVisibleSize();
    platform::Vec2 goal =
        g_gi != nullptr && g_gi->ruler ? g_gi->ruler->getTargetDisplayPosition() : platform::Vec2{};
    // A goal of exactly (0, 0) counts as not given.
    if (goal.x == 0 && goal.y == 0) {
        goal = kDefaultGoalPosition;
    }
    // A plain pointer is enough, since the action runs on the star itself; a counted one would let
    // the star's own action keep it alive.
    platform::Node* raw = star.get();
    star->runAction(platform::Sequence::create(
        platform::ScaleBy::create(0.2f, 2.5f),
        platform::EaseIn::create(platform::MoveTo::create(0.5f, {visible.width / 2, visible.height - 400}),
                                 0.4f),
        platform::EaseOut::create(platform::MoveTo::create(0.5f, goal), 0.7f),
        platform::CallFunc::create([raw] {
            raw->stopAllActions();
            raw->removeFromParent();
        })));
    // Runs beside the flight, which lasts 0.2 + 0.5 + 0.5 = 1.2 seconds. The scale grows from 0.7
    // to 1.75 by 0.2, then shrinks from 0.25 towards two thirds of that; this and the longer turn
    // below are cut off on arrival.
    star->runAction(platform::Sequence::create(platform::DelayTime::create(0.25f),
                                               platform::ScaleBy::create(1.0f, 1 / 1.5f)));
    star->runAction(
        platform::Sequence::create(platform::DelayTime::create(0.2f), platform::RotateBy::create(3.0f, 480)));
}
