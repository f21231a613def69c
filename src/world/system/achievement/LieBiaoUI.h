#pragma once
// One row of the achievements window: an achievement's title, condition, progress, stars and next
// reward, and the claim of its next star. A row claims one star at a time: a tap while its claim is in
// flight does nothing, and only the first reply to the claim pays the star.
#include <cstdint>

#include "framwork/mvc/uiBase.h"

class AchievementUI;

class LieBiaoUI : public uiBase {
  public:
    static constexpr const char* kPreloadPattern = "LieBiaoUI{}";

    static NodePtr<LieBiaoUI> create(int id);

    void onEnter() override;

    // Refreshes the row from its achievement's display record.
    void flush();
    void initStars(int count);
    // The tap on the reward icon: ends the guide on this row, then claims the next star.
    void claim();
    // The star the server paid: counted, saved, shown.
    void achieveSuccess();
    // The new star `star` (1 to 3) grows in with its sparkle.
    void getRewardAni(int star);
    // The reward-taken effect over the icon.
    void addAnimate();
    void guideAni(AchievementUI* window);
    void revertGuideAni();
    void guideFrozen();
    void freeGuideFrozen();

    int id() const { return _index; }
    // The star whose claim is in flight, 0 for none.
    int claiming() const { return claiming_; }
    bool frozen() const { return frozen_; }
    bool guided() const { return _father.get() != nullptr; }

  private:
    void sendClaim(int star);

    int _index = 0;
    int claiming_ = 0;
    bool frozen_ = false;
    platform::WeakRef<platform::ui::Widget> _father;
};
