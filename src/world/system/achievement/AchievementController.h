#pragma once
// What the achievements window does beyond its widgets: the list order (claimable first, then those in
// progress, then the completed ones), the completed count, the claim replies and the first-time guide
// that points a player who never claimed a star at the first one to claim. The window holds the one
// instance for the whole run.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "framwork/mvc/uiBase.h"
#include "world/utils/GameDataRows.h"

class AchievementUI;
class LieBiaoUI;

class AchievementController {
  public:
    // Achievement ids in list order: an exchange sort by neighbours that moves an achievement with three
    // stars claimed behind one without, and one whose stars are all claimed up to its level behind one
    // with a star to claim. `infos` is indexed by id - 1.
    static std::vector<int> order(const std::vector<AchieveInfo>& infos);

    // Builds one row per achievement of the table, hidden ones too, kept for the whole run.
    void createItems();
    // The opening: listeners, the list ordered and filled, the completed count, the guide when due.
    void addListener(AchievementUI* ui);
    void initAllData(AchievementUI* ui);
    void judgeFinishAndGuide();
    // A row's third star was shown: the completed count goes up by one.
    void updateAllItems();
    // gsAchieveAwardItemsReq_R.
    void achieveOK(const platform::Value& frame);
    void hasGuide();
    void freeAllGuideFrozen();
    void removeListener();

    bool isGuide() const { return _isGuide; }
    int forward() const { return _forward; }
    const std::vector<int>& orderTable() const { return _orderTable; }
    // The row of achievement `id` in the list; null when it has none (hidden, or no such id).
    LieBiaoUI* row(int id) const;
    // The rows in list order.
    std::vector<LieBiaoUI*> listedRows() const;

  private:
    void showForward();

    platform::WeakRef<platform::ui::Widget> _ui;
    std::vector<int> _orderTable;
    std::map<int, platform::WeakRef<platform::ui::Widget>> _pItemList;
    std::vector<int> _listed;
    int _forward = 0;
    bool _isGuide = false;
    std::vector<std::string> _event_net_handler;
    std::vector<std::string> _event_handler;
};
