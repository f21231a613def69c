#pragma once
// The energy pop-up of the stage map: buys every missing unit at once with leaves, uses an energy bottle
// from the stock, plays the energy video, or asks friends; it shows the time to the next unit or the
// time left of unlimited energy. Closing, it may open the ask-friends screen or the purchase result on
// the map, and then lets the map show its next prompt.
#include <cstdint>

#include "platform/base/Ref.h"
#include "world/system/shoping/ShopOrder.h"
#include "world/system/shoping/ShopPopup.h"
#include "world/utils/GameDataRows.h"

class ShopUI : public ShopPopup {
  public:
    // Follow-ups of the close.
    static constexpr int kAskFriends = 1;
    static constexpr int kResult = 2;

    // `parent` is the stage map's node; `isStarGame` is set when a stage was started without energy.
    static NodePtr<ShopUI> create(platform::Node* parent, bool isStarGame = false);

    void onEnter() override;

    // The buttons.
    void buy();
    void useBottle();
    void playVideo();

    int buyItemId() const { return _buyItemId; }
    std::int64_t spiritBottleNum() const { return spiritBottleNum_; }
    bool isPlayingAddAni() const { return _isPlayingAddAni; }
    bool waiting() const { return order_.pending(); }
    // Whether the view shows the full-energy "continue" look.
    bool continueShown() const;

  protected:
    void runFollowUp(int followUp) override;
    void leave() override;

  private:
    void updateUI();
    void updateSpriteFullUI();
    void updateTipText();
    void showEneryTime(std::int64_t seconds);
    void updateVideo();
    void showGuide();
    void removeGuideAni();
    void BuyItem_CallBack(const platform::Value& event);
    void flyHeart();
    void endFly();
    static PropInfo* bottleEntry();

    platform::WeakRef<platform::Node> parUI_;
    bool isStarGame_ = false;
    int _buyItemId = 0;
    std::int64_t spiritBottleNum_ = 0;
    bool resultUI_ = false;
    bool isReConLogin_ = false;
    bool _isPlayingAddAni = false;
    bool built_ = false;
    platform::WeakRef<platform::Node> guide_;
    platform::WeakRef<platform::Node> fly_;
    ShopOrder order_;
};
