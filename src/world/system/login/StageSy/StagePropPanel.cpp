/*
 * Runs the prop slots and ranking board of a start panel on top of the shared player records.
 * Slots are drawn from the PropInfo records, and a tap changes a record's SelStatus together with
 * selPropList_, so the two must stay in step. Prop data that arrives later is redrawn with the
 * chosen marks put back from that list. A derived panel calls openOnce() first, and unlockProps()
 * has to run before the slots are drawn. Closing goes through the frame, which is held weakly and
 * may already be gone.
 */
#include "world/system/login/StageSy/StagePropPanel.h"

#include <fmt/format.h>
#include <fmt/printf.h>

#include <algorithm>

#include "config/constName.h"
#include "config/gameConfig.h"
#include "framwork/mvc/viewBase/ccEvents.h"
#include "game.h"
#include "platform/audio/AudioEngine.h"
#include "platform/base/Log.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Text.h"
#include "platform/ui/Timeline.h"
#include "resList.h"
#include "world/mdata/mdataManager.h"
#include "world/network/network.h"
#include "world/system/ScreenDoor.h"
#include "world/system/ScreenListen.h"
#include "world/system/StageSelPropRules.h"
#include "world/system/login/StageSy/stageScrollFrame.h"
#include "world/system/rank/RankUI.h"
#include "world/utils/GAME_DATA_INFO.h"
#include "world/utils/UIUtil.h"

namespace {

constexpr int kRowTag = 7501;
constexpr int kTextFree = 148;
constexpr int kTextOwnName = 401;

}  // namespace

StagePropPanel::StagePropPanel(std::string prefix, std::vector<std::int64_t> slotRecords)
    : prefix_(std::move(prefix)), slotRecords_(std::move(slotRecords)) {}

std::string StagePropPanel::headIconPath(std::int64_t icon) {
    // File numbers run one behind the icon number: icons 0 and 1 both give 00, icon 3 gives 02.
    return fmt::sprintf("CommonRes/Image/Common_pic_touxiang_0%d.png", std::max<std::int64_t>(icon, 1) - 1);
}

RankRow StagePropPanel::ownRow(std::int64_t score) {
    const GameDataInfo& d = GAME_DATA_INFO;
    // Stays empty when the text table or its row is missing; the row is still returned.
    std::string name;
    if (g_mdata_c_languagetext != nullptr) {
        if (const auto row = g_mdata_c_languagetext->getById(kTextOwnName)) {
            name = row->getText();
        }
    }
    return {d.roleid_t.value, 1, name, score, headIconPath(d.headIcon_t.value)};
}

// The pointer leads into the player's live record list, so writes through it change the shared
// state, and it must not be kept across a change of that list.
PropInfo* StagePropPanel::propRecord(std::int64_t id) {
    for (PropInfo& p : GAME_DATA_INFO.propInfos_t.value) {
        if (p.id == id) {
            return &p;
        }
    }
    return nullptr;
}

std::string StagePropPanel::widget(std::string_view pattern, int n) const {
    return prefix_ + fmt::sprintf(std::string(pattern), n);
}

stageScrollFrame* StagePropPanel::frame() const {
    platform::ui::Widget* node = frame_.get();
    // Null both when the frame node is gone and when the node is not a stageScrollFrame, so
    // callers test the result before use.
    return node != nullptr ? dynamic_cast<stageScrollFrame*>(node) : nullptr;
}

bool StagePropPanel::openOnce() {
    // A panel that enters again keeps its bindings and choices, because the caller returns on
    // false.
    if (opened_) {
        return false;
    }
    opened_ = true;
    platform::audio::AudioEngine::instance().playEffect(std::string(g_name_music_ui_popup_open), false);
    selPropList_.clear();
    rows_.clear();
    return true;
}

void StagePropPanel::unlockProps() {
    const std::int64_t reached = GAME_DATA_INFO.curMaxStage_t.value;
    // Stops at the shorter of the two lists, so an unlock stage without a matching prop id is
    // ignored.
    for (std::size_t i = 0; i < unLockPropStage.size() && i < unLockPropID.size(); ++i) {
        if (PropInfo* p = propRecord(unLockPropID[i])) {
            // The highest stage must lie beyond the unlock stage: with unlock stage 10, reaching
            // 10 leaves the prop locked and 11 opens it.
            p->propActive = reached > unLockPropStage[i] ? 1 : 0;
        }
    }
}

void StagePropPanel::drawSlot(int slot, bool opening) {
    // Slots count from 1 and the records from 0; a slot outside 1 to slotRecords_.size() would
    // read past the list.
    const PropInfo* prop = propRecord(slotRecords_[static_cast<std::size_t>(slot - 1)]);
    if (prop == nullptr) {
        return;
    }
    // Most widget names count from 0, but the free badge counts from 1: slot 2 uses _ShuZi01label
    // and _MianFei02image.
    const int n = slot - 1;
    const stageProps::SlotLook look = stageProps::slotLook(*prop, !opening);
    seekWidgetByName(widget("_Suo0%dimage", n))->setVisible(look.lock);
    seekWidgetByName(widget("_ShuLiangKuang0%dimage", n))->setVisible(look.countFrame);
    auto* picture = seekWidgetByName<platform::ui::Layout>(widget("_DaoJuQiu0%dpanel", n));
    picture->setVisible(look.picture);
    // A locked slot leaves its remaining widgets as they are, since slotLook() sets no values for
    // them.
    if (look.lock) {
        return;
    }
    // An unset value means the look has no say about that widget, so its visibility is not
    // touched.
    auto apply = [this](std::string_view name, const std::optional<bool>& shown) {
        if (shown) {
            seekWidgetByName(name)->setVisible(*shown);
        }
    };
    apply(widget("_DuiHao0%dimage", n), look.check);
    apply(widget("_ShuZi0%dlabel", n), look.count);
    apply(widget("_JiaDaoJu0%dbutton", n), look.plus);
    apply(widget("_MianFei0%dimage", slot), look.freeBadge);
    if (look.count.value_or(false)) {
        seekWidgetByName<platform::ui::TextBase>(widget("_ShuZi0%dlabel", n))
            ->setString(std::to_string(look.number));
    }
    // The picture depends only on the prop's type, so later redraws skip it.
    if (opening && g_mdata_Bubble != nullptr) {
        if (const auto row = g_mdata_Bubble->getById(prop->propType)) {
            picture->setBackGroundImage(row->getPicpath() + ".png");
        }
    }
}

void StagePropPanel::drawAllSlots(bool opening) {
    for (int slot = 1; slot <= static_cast<int>(slotRecords_.size()); ++slot) {
        drawSlot(slot, opening);
        if (opening) {
            const std::string locked = widget("_BeiJing0%dimage", slot);
            const PropInfo* prop = propRecord(slotRecords_[static_cast<std::size_t>(slot - 1)]);
            if (lockedBackground_) {
                // A slot without a record shows no locked background, just as drawSlot() draws
                // nothing for it.
                seekWidgetByName(locked)->setVisible(prop != nullptr && prop->propActive != 1);
            }
        }
    }
}

void StagePropPanel::removeHint() {
    if (platform::Node* hint = hint_.get()) {
        hint->removeFromParent(true);
    }
    hint_.reset();
}

void StagePropPanel::btnProp(int slot) {
    removeHint();
    PropInfo* prop = propRecord(slotRecords_[static_cast<std::size_t>(slot - 1)]);
    if (prop == nullptr || prop->propActive != 1) {
        return;
    }
    // Unchoosing is tested before the stock, so a chosen prop can be given back even if its counts
    // have dropped to zero meanwhile.
    if (prop->SelStatus == 1) {
        prop->SelStatus = 0;
        std::erase(selPropList_, prop->id);
    } else if (prop->propSum > 0 || prop->freeNum > 0 || prop->localGivNum > 0) {
        prop->SelStatus = 1;
        selPropList_.push_back(prop->id);
    } else {
        // Nothing is left of this prop, so it stays unchosen and its offer is opened instead.
        platform::logf(platform::LogLevel::Info, "stage map: prop offer for prop {}", prop->propType);
        DoorScreen offer = door::propOffer(node(), prop->propType);
        if (offer->run() != nullptr) {
            UIUtil::runScaleInAction(offer.screen);
        }
    }
    drawSlot(slot, false);
}

void StagePropPanel::btnClose() {
    removeHint();
    // With nothing chosen the records are left alone; otherwise SelStatus is cleared on every
    // record, not just on this panel's slots.
    if (!selPropList_.empty()) {
        for (PropInfo& p : GAME_DATA_INFO.propInfos_t.value) {
            p.SelStatus = 0;
        }
    }
    // Drops the saved marks as well, otherwise the next start would restore a selection the player
    // has closed.
    saveProp_t.clear();
    if (stageScrollFrame* f = frame()) {
        // The stop event is set first so that it is in place when stop() runs.
        f->setHasStopEvent(stageScrollFrame::kNone);
        f->stop();
    }
}

void StagePropPanel::bindCommon() {
    regEvent(prefix_ + "_GuanBibutton",
             ccClick::create([this](platform::ui::Widget*, WidgetEventKind) { btnClose(); }));
    UIUtil::registButtonMusic(this, prefix_ + "_GuanBibutton");
    for (int slot = 1; slot <= static_cast<int>(slotRecords_.size()); ++slot) {
        const int n = slot - 1;
        // All four parts of a slot lead to the same tap handler, so it reacts wherever it is
        // touched.
        for (const char* pattern :
             {"_ShuLiangKuang0%dimage", "_JiaDaoJu0%dbutton", "_DaoJuBeiJing0%dimage", "_DaoJuQiu0%dpanel"}) {
            const std::string name = widget(pattern, n);
            seekWidgetByName(name)->setTouchEnabled(true);
            regEvent(name, ccClick::create(
                               [this, slot](platform::ui::Widget*, WidgetEventKind) { btnProp(slot); }));
            UIUtil::registButtonMusic(this, name);
        }
        if (g_mdata_c_uitext != nullptr) {
            if (const auto row = g_mdata_c_uitext->getById(kTextFree)) {
                UIUtil::reSetTextUISize(
                    seekWidgetByName<platform::ui::TextBase>(widget("_MianFei0%dtext", slot)),
                    row->getText());
            }
        }
    }
    screenListen::onEvent(*this, g_name_event_data_prop, [this](const platform::Value&) {
        // Marks the chosen ids again before redrawing; a record that arrives with SelStatus 0
        // would otherwise look unchosen while its id is still in selPropList_.
        for (std::int64_t id : selPropList_) {
            if (PropInfo* p = propRecord(id)) {
                p->SelStatus = 1;
            }
        }
        drawAllSlots(false);
    });
    // The back key only stops the frame; unlike btnClose() it sets no stop event and clears no
    // marks.
    UIUtil::registBackKeyListener(this, [this] {
        if (stageScrollFrame* f = frame()) {
            f->stop();
        }
    });
}

void StagePropPanel::showRows(const std::vector<RankRow>& rows) {
    rows_ = rows;
    // A new ranking panel for every list, in the board's place.
    platform::ui::Widget* board = seekWidgetByName(prefix_ + "_PaiHangChengpanel");
    // Without this, each new list would be stacked on top of the previous one.
    board->removeAllChildren();
    NodePtr<RankUI> ranking = RankUI::create(rows, 0, stage_);
    ranking->node()->setAnchorPoint({0, 0});
    ranking->node()->setPosition(0, 0);
    board->addChild(ranking->nodeRef(), 0, kRowTag);
}

void StagePropPanel::listenReply(const std::string& key, EventListener handler) {
    screenListen::onReply(*this, key, std::move(handler));
}

std::vector<FriendEntry>& StagePropPanel::friends() {
    return GAME_DATA_INFO.friendList_t.value;
}

// Listeners go first so that no reply or data event reaches a panel that is leaving; the frame is
// stopped too if it still exists.
void StagePropPanel::onExit() {
    releaseListeners();
    if (platform::ui::Timeline* timeline = getRoot()->getTimeline()) {
        timeline->stopAll();
    }
    if (stageScrollFrame* f = frame()) {
        f->stop();
    }
}
