#pragma once
// Achievement progress: the values the battle, the screens, the shop, the mail box and the login report
// become progress and star levels in GAME_DATA_INFO.achieveInfos_t, the part not yet sent to the game
// server is kept in achieveUpdate_t, and every change is written to the save at once.
#include <cstdint>

#include "framwork/mvc/modelBase.h"
#include "platform/base/Ref.h"

// Ids of c_achievement that the reporters name.
enum AchievementId : int {
    kAchieveChapters = 1,
    kAchieveStageScore = 2,
    kAchieveBestCombo = 3,
    kAchieveBestEliminate = 4,
    kAchieveBestDrop = 5,
    kAchieveScreamBubble = 6,
    kAchieveColorChangeBubble = 7,
    kAchieveBlackBubble = 8,
    kAchieveBlackHole = 9,
    kAchieveClearRowBubble = 10,
    kAchieveInfectBubble = 11,
    kAchieveAddBubble = 12,
    kAchieveRevolveBubble = 13,
    kAchieveThreeEyesBubble = 14,
    kAchieveBat = 15,
    kAchieveFogBubble = 16,
    kAchieveEnergyGiven = 17,
    kAchieveEnergyAccepted = 18,
    kAchieveChapterHelps = 19,
    kAchievePurchases = 20,
    kAchieveDaysPlayed = 21,
    kAchieveStagesFailed = 22,
    kAchieveThreeStarStages = 23,
    kAchieveEndlessGuide = 24,
};

class AchieveLogic {
  public:
    // Stores the star level that progress `num` reaches; announces a claimable star (ui_achieve 1) when
    // the level passes the stars claimed. The callers save.
    static void setLevelByNum(int id, std::int64_t num);
    // An increment for a running total, the new value for a highest value. Id 1 is ignored. Saved at
    // once; sent at once while the link is up, else kept unsent in the save.
    static void updateAchieveById(int id, std::int64_t value);
    // 1 when a shown achievement has a star to claim, else 0.
    static int isAvailable();
    // Points the screen services' failed-stage count and the battle figures' maxima here.
    static void attach();
};

// The special-bubble counts of the battle in progress, added to the progress at the stage's end.
class OneStageAchieveData {
  public:
    static void init();
    static void setStageAchieveUpdateData(int id, std::int64_t value);
    static std::int64_t counter(int id);
    // The stage-end flush: the battle maxima first, then every counter in one message; the counters
    // go back to 0, so a second flush after a paid continue adds only what came since.
    static void synStageAchieveData();
};

class AchieveData {
  public:
    // The display record ("achieve_data") of one achievement, built anew from the current lists.
    static platform::RefPtr<modelBase> getAchieveData(int id);
    // A threshold as a caption shows it: 999, 1K, 2K (1500 and 2500 round to even), 1000K, 1M.
    static std::string formatThreshold(std::int64_t req);
};
