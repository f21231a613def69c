#pragma once
// What the two start panels share: the pre-game prop slots drawn from their records, the slot tap that
// chooses and unchooses, the close button, the ranking rows, and leaving through the frame. Each panel
// names its layout's prefix and its slots' prop records.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "framwork/mvc/uiBase.h"
#include "world/protocol/ProtocolMessage.h"
#include "world/protocol/protoData/MessageBasics.h"
#include "world/system/StageSelPropRules.h"
#include "world/utils/GameDataRows.h"

class MapHost;
class stageScrollFrame;

class StagePropPanel : public uiBase {
  public:
    // The avatar picture of icon number `icon` (below 1 counts as 1).
    static std::string headIconPath(std::int64_t icon);
    // The player's own ranking row with `score`.
    static RankRow ownRow(std::int64_t score);
    // The prop record of that id in the player's records; null when there is none.
    static PropInfo* propRecord(std::int64_t id);

    void onExit() override;

    // Takes the prop hint away when one is shown.
    void removeHint();
    int hintedProp() const { return hinted_; }

    // The slot tap: chooses or unchooses the slot's prop; a prop with nothing left opens the prop offer.
    void btnProp(int slot);
    // The close button: clears the marks this panel set and closes the frame with no follow-up.
    void btnClose();
    const std::vector<std::int64_t>& selPropList() const { return selPropList_; }
    const std::vector<RankRow>& rankRows() const { return rows_; }
    int stage() const { return stage_; }

  protected:
    StagePropPanel(std::string prefix, std::vector<std::int64_t> slotRecords);

    // The panel's first entry (false on any later one): the pop-up sound, and the chosen props and the
    // ranking rows start empty.
    bool openOnce();
    // Sets propActive of the records the unlock lists name by the highest stage reached.
    static void unlockProps();
    // Draws one slot (1 to the slot count); `opening` skips the selection.
    void drawSlot(int slot, bool opening);
    void drawAllSlots(bool opening);
    // Binds the close button, the slots and the back key; listens to the prop data.
    void bindCommon();
    // Listens to the replies of a registry entry until the panel leaves.
    void listenReply(const std::string& key, EventListener handler);
    // Listens to a friends' ranking reply (message `Reply`) of that entry until the panel leaves: `show`
    // gets the message and its entries; a failed reply or one without its message shows nothing.
    template <class Reply, class Show>
    void listenRanking(const std::string& key, Show show) {
        listenReply(key, [show = std::move(show)](const platform::Value& frame) {
            // The listener gets the delivery record; the reply is the message of its frame.
            const ReceivedReply received = readReply(frame);
            const Reply* reply = received.ok() ? received.as<Reply>() : nullptr;
            if (reply == nullptr) {
                return;
            }
            std::vector<stageProps::ReplyScore> scores;
            for (const auto& r : reply->scoreranks()) {
                scores.push_back({static_cast<std::int64_t>(protoData::parseRoleId(r.roleid()).value_or(0)),
                                  r.score(), r.rank()});
            }
            show(*reply, scores);
        });
    }
    // The player's friends in the friend list.
    static std::vector<FriendEntry>& friends();
    // Shows the rows as lines in the ranking panel.
    void showRows(const std::vector<RankRow>& rows);
    stageScrollFrame* frame() const;
    std::string widget(std::string_view pattern, int n) const;

    std::string prefix_;
    std::vector<std::int64_t> slotRecords_;
    std::vector<std::int64_t> selPropList_;
    std::vector<RankRow> rows_;
    platform::WeakRef<platform::ui::Widget> map_;
    platform::WeakRef<platform::ui::Widget> frame_;
    int stage_ = 0;
    // Whether a locked slot shows its locked background (the stage panel has one, the endless one not).
    bool lockedBackground_ = false;
    int hinted_ = 0;
    platform::WeakRef<platform::Node> hint_;
    bool opened_ = false;
};
