#pragma once
// The two lock pop-ups of the stage map, on one layout: the chapter unlock (the next chapter waits for
// its countdown, for friends' help or for leaves) and the endless ticket (the next free ticket's
// countdown, friends' help, or a ticket bought with leaves). Each shows its countdown, redrawn about once
// a second from the record the game clock keeps, the avatars of the friends who have helped and the
// price, and closes by itself when its countdown has ended.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/Ref.h"
#include "world/system/shoping/ShopOrder.h"
#include "world/system/shoping/ShopPopup.h"
#include "world/utils/GameDataRows.h"

class ShopLockPopup : public ShopPopup {
  public:
    void onEnter() override;
    // Once a frame while open: redraws the countdown about once a second.
    void update(float dt);

    // Buys with leaves (the subclass's request).
    void buy();
    bool waiting() const { return order_.pending(); }
    // The three countdown labels as shown.
    std::vector<std::string> countdownShown() const;

  protected:
    platform::Node* parent() const { return par_UI.get(); }
    // Fills the texts and pictures of the kind.
    virtual void buildKind() = 0;
    // Draws the countdown; closes when it has ended.
    virtual void drawCountdown() = 0;
    // The seconds the countdown shows on opening.
    virtual std::int64_t initialSeconds() const = 0;
    virtual const std::vector<FriendHelpEntry>& helpers() const = 0;
    virtual std::int64_t price() const = 0;
    virtual void send(ShopOrder& order) = 0;
    // The reply of the request: `ok` for return code 0.
    virtual void replied(bool ok) = 0;
    virtual std::string replyKey() const = 0;
    void showCountdown(std::int64_t seconds);
    void leave() override;

    platform::WeakRef<platform::Node> par_UI;
    int stageId_ = 0;
    bool isResult_ = false;
    float tempCount_ = 0;
    bool built_ = false;
    ShopOrder order_;

  private:
    platform::ScheduleId update_{};
    void fillAvatars();
};

class ShopUnlockStageUI : public ShopLockPopup {
  public:
    static constexpr int kResult = 1;
    static constexpr int kAskFriends = 2;

    // `stageId` is the last stage of the chapter before the locked one.
    static NodePtr<ShopUnlockStageUI> create(platform::Node* parent, int stageId);

  protected:
    void buildKind() override;
    void drawCountdown() override;
    std::int64_t initialSeconds() const override;
    const std::vector<FriendHelpEntry>& helpers() const override;
    std::int64_t price() const override;
    void send(ShopOrder& order) override;
    void replied(bool ok) override;
    std::string replyKey() const override { return "gsChapterUnlockByMoney_R"; }
    void runFollowUp(int followUp) override;
    void leave() override;

  private:
    // Drawings at 0 before the pop-up closes without the clock having opened the chapter.
    static constexpr int kZeroDrawsBeforeClose = 3;
    int zeroDraws_ = 0;
};

class ShopUnlockEndlessStageUI : public ShopLockPopup {
  public:
    static constexpr int kResult = 1;
    static constexpr int kAskFriends = 2;
    static constexpr int kEndlessPanel = 3;
    static constexpr int kTicketRow = 701;

    static NodePtr<ShopUnlockEndlessStageUI> create(platform::Node* parent, int stageId);

  protected:
    void buildKind() override;
    void drawCountdown() override;
    std::int64_t initialSeconds() const override;
    const std::vector<FriendHelpEntry>& helpers() const override;
    std::int64_t price() const override;
    void send(ShopOrder& order) override;
    void replied(bool ok) override;
    std::string replyKey() const override { return "gsBuyItem_R"; }
    void runFollowUp(int followUp) override;
};
