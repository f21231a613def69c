#pragma once
// What the pop-ups over the chapter map need of the map. The map screen implements it; a pop-up is
// handed its host when it is made, or finds it from the node it was given with MapHost::of, and never
// needs the map screen's own header.
#include <cstdint>

#include "platform/base/Value.h"
#include "platform/scene/Node.h"

class uiBase;

class MapHost {
  public:
    virtual ~MapHost() = default;

    // The map that `node` is, else null (another screen, or none).
    static MapHost* of(platform::Node* node);
    // The map screen made last, while it lives; else null.
    static MapHost* current();
    // The map screen: pop-ups over the map are added to its node.
    virtual uiBase* mapScreen() = 0;

    // Every pop-up of the map, when it closes, calls popupClosed with itself: the squirrel task is
    // looked at again and the next waiting prompt shows.
    virtual void popupClosed(platform::Node* closing) = 0;
    // Shows the waiting prompt with the lowest value, when nothing covers the map.
    virtual void showPromptUI(platform::Node* closing = nullptr) = 0;
    // The map stands in the scene the director runs (not while its scene is being left).
    virtual bool isOnRunningScene() const = 0;
    // Queues the name choice (not for offline play without an account).
    virtual void isHasNewNameUI() = 0;
    // The squirrel task's countdown as the map last counted it.
    virtual std::int64_t getTaskCurTimeUpdate() const = 0;
    // Finishes a pending chapter unlock (also right after a paid unlock).
    virtual void updateUnLockStageStatus() = 0;
    // Opens the endless start panel; null when it cannot be opened.
    virtual uiBase* addChildSelEndlessUI() = 0;
    // The system-mail count changed (`value` of the event).
    virtual void sysmailCallBack(const platform::Value& event) = 0;
    // Shows the menu button again (the map menu hides it while it is open).
    virtual void showMenuBtnUI() = 0;
    // Queues the energy-bottle guide when it is due.
    virtual void isSpiBotGuide() = 0;
    // Shows the map's layout and its chapters again (the story hides them while it plays).
    virtual void showMapAgain() = 0;
    // Scrolls the map by `lines` mouse-wheel steps (positive: up the map).
    virtual void scrollByWheel(float lines) = 0;

  protected:
    // Made current by the map screen that is `node`, as it is made.
    void becomeCurrent(platform::Node* node);

    MapHost() = default;
    MapHost(const MapHost&) = default;
    MapHost& operator=(const MapHost&) = default;
};
