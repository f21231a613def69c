/*
 * Shows the start panel of one stage and carries a start through to the battle. onEnter() draws
 * the stage's goal, stars, props and ranking once. The start button does not launch anything
 * itself: it leaves a stop event in the frame and stops it. startGameDirect() skips the panel and
 * goes to startGaming(), which closes the curtain, applies the chosen props and switches systems.
 * g_startOnItsWay keeps a second start out meanwhile, and saveProp_t carries a selection over a
 * start that failed for lack of energy.
 */
#include "world/system/login/StageSy/StageSelPropUI.h"

#include <fmt/printf.h>

#include "config/GameNumbers.h"
#include "config/config.h"
#include "config/constName.h"
#include "config/gameConfig.h"
#include "framwork/mvc/viewBase/ccEvents.h"
#include "game.h"
#include "gs_err.pb.h"
#include "platform/anim/Armature.h"
#include "platform/audio/AudioEngine.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/scene/Director.h"
#include "platform/ui/Text.h"
#include "platform/ui/Timeline.h"
#include "resList.h"
#include "world/mdata/mdataManager.h"
#include "world/protocol/ProtocolMessage.h"
#include "world/protocol/protoData/MessageBasics.h"
#include "world/system/Curtain.h"
#include "world/system/MapHost.h"
#include "world/system/StageSelPropRules.h"
#include "world/system/game/GameSystem.h"
#include "world/system/game/logic/GameData.h"
#include "world/system/game/logic/PropController.h"
#include "world/system/login/StageSy/StageMapRules.h"
#include "world/system/login/StageSy/StageSystem.h"
#include "world/system/login/StageSy/stageScrollFrame.h"
#include "world/system/share/ShareDataManager.h"
#include "world/utils/GAME_DATA_INFO.h"
#include "world/utils/UIUtil.h"
#include "world/utils/userDefaultData.h"

namespace {

// A start between its click and the battle; the next map clears it.
bool g_startOnItsWay = false;

// True only while offline with a login under way; both start paths wait for that login to end.
bool loginRunning() {
    return !g_connetNetStatus && g_connetNet_logining;
}

void keepSelection() {
    // Saves the mark of every prop, chosen or not, so a later restore also puts back the unchosen
    // ones.
    saveProp_t = stageProps::marksOf(GAME_DATA_INFO.propInfos_t.value);
}

}  // namespace

NodePtr<StageSelPropUI> StageSelPropUI::create(MapHost* map, stageScrollFrame* frame, int stage,
                                               int starSum) {
    NodePtr<StageSelPropUI> panel = uiBase::create<StageSelPropUI>(g_name_json_02_KaiShiGuanKa);
    // A null map or frame leaves the weak reference empty; without a frame the start button cannot
    // start the stage.
    panel->map_ = map != nullptr ? map->mapScreen()->node() : nullptr;
    panel->frame_ = frame != nullptr ? frame->node() : nullptr;
    panel->stage_ = stage;
    panel->starSum_ = starSum;
    panel->lockedBackground_ = true;
    panel->setAnchorPoint({0.5f, 1});
    panel->setContentSize(panel->getRoot()->getContentSize());
    return panel;
}

bool StageSelPropUI::starting() {
    return g_startOnItsWay;
}

void StageSelPropUI::resetStarting() {
    g_startOnItsWay = false;
}

std::vector<RankRow> StageSelPropUI::offlineRows(int stage) {
    const StageScoreEntry* entry = GAME_DATA_INFO.stageScoresInfo_t.value.find(stage);
    // A stage without a score entry gives the player's row a score of 0.
    return {ownRow(entry != nullptr ? entry->score : 0)};
}

void StageSelPropUI::onEnter() {
    if (!openOnce()) {
        return;
    }
    // Has to run before drawAllSlots(), which reads propActive to decide what is locked.
    unlockProps();

    platform::ui::Widget* background = seekWidgetByName("02KSGK_BeiJingpanel");
    background->setScale(uiFitRatio());
    platform::ui::Widget* plate = seekWidgetByName("02KSGK_ShangChengpanel");
    const float plateHeight = plate->getContentSize().height;
    UIUtil::addOpenStarAnimate(plate, {0, 0.4f * plateHeight}, 1, {0, 0.35f * plateHeight}, 0.7f);
    platform::ui::Widget* start = seekWidgetByName("02KSGK_KaiShiYouXibutton");
    if (auto shine = platform::Armature::create("Common_UI_Animation")) {
        shine->getAnimation()->play("UI_Button_Shine1_Animation");
        shine->setPosition(start->getContentSize().width / 2, start->getContentSize().height * 0.55f);
        start->addChild(shine, 5);
    }

    seekWidgetByName<platform::ui::TextBase>("02KSGK_GuanKaShulabel")->setString(std::to_string(stage_));
    UIUtil::setUiText(seekWidgetByName<platform::ui::TextBase>("02KSGK_BiaoTitext"), 112);
    if (g_mdata_c_stage != nullptr && g_mdata_c_languagetext != nullptr) {
        if (const auto row = g_mdata_c_stage->getById(stage_)) {
            // Goal texts start at id 100: a stage of type 3 uses text 103.
            if (const auto goal = g_mdata_c_languagetext->getById(100 + row->getType())) {
                UIUtil::reSetTextUISize(
                    seekWidgetByName<platform::ui::TextBase>("02KSGK_GuoGuanTiaoJiantext"), goal->getText());
            }
        }
    }
    // Star images are numbered from 03, so 2 stars show 03 and 04; the cap at 3 keeps the name
    // within 05.
    for (int i = 1; i <= std::min(starSum_, 3); ++i) {
        seekWidgetByName(fmt::sprintf("02KSGK_Xing0%dimage", 2 + i))->setVisible(true);
    }
    drawAllSlots(true);
    showPropHint();
    UIUtil::setUiText(seekWidgetByName<platform::ui::TextBase>("02KSGK_KaiShiYouXitext"), 101);
    regEvent("02KSGK_KaiShiYouXibutton",
             ccClick::create([this](platform::ui::Widget*, WidgetEventKind) { btnStart(); }));
    UIUtil::registButtonMusic(this, "02KSGK_KaiShiYouXibutton");
    bindCommon();
    if (platform::ui::Timeline* timeline = getRoot()->getTimeline()) {
        timeline->play("02KSGK_GuanKa_Animation", true);
    }
    // The listener is registered before the request is sent, so the reply cannot arrive unheard.
    listenRanking<gserrproto::GetFriendScoreRankRsp>(
        "gsGetStageScoreRank_New_R",
        [this](const gserrproto::GetFriendScoreRankRsp&, const std::vector<stageProps::ReplyScore>& scores) {
            // Looked up when the reply comes, so the own row carries the score held at that
            // moment.
            const StageScoreEntry* entry = GAME_DATA_INFO.stageScoresInfo_t.value.find(stage_);
            showRows(
                stageProps::rankRows(scores, friends(), ownRow(entry != nullptr ? entry->score : 0), false));
            ShareDataManager::setBeforeStageRank(rankRows());
        });
    if (g_connetNetStatus && g_gi != nullptr) {
        g_gi->sendRequest("gsGetStageScoreRank_New", platform::Value::record({{"stageid", stage_}}));
    } else {
        // Offline the board holds the player's row alone, and the rank shared as the one before
        // the stage is cleared rather than kept from an earlier stage.
        showRows(offlineRows(stage_));
        ShareDataManager::setBeforeStageRank(std::nullopt);
    }
}

void StageSelPropUI::showPropHint() {
    GameDataInfo& d = GAME_DATA_INFO;
    // Both flags must be set, and the second is cleared once a hint is shown, so the hint does not
    // come back on the next panel.
    if (!d.maxLevelResult_t.value || !d.promptPropUser_t.value) {
        return;
    }
    const std::vector<int> candidates = stageProps::hintCandidates(d.propInfos_t.value);
    if (candidates.empty()) {
        return;
    }
    const auto at = platform::Random::shared().nextInt(0, static_cast<std::int64_t>(candidates.size()) - 1);
    const int pick = candidates[static_cast<std::size_t>(at)];
    // Returns before the flags are cleared, so a pick without a slot does not use up the hint.
    if (!stageProps::hintHasSlot(pick)) {
        return;
    }
    d.promptPropUser_t.value = false;
    d.promptPropUserGaming_t.value = false;
    if (g_gi != nullptr && g_gi->_ud) {
        g_gi->_ud->setInteger_Value(d.promptPropUserTag_t, 1);
    }
    // The pick counts from 0 like the widget names, hinted_ from 1 like the slots: pick 1 marks
    // frame 01 and sets hinted_ to 2.
    hinted_ = pick + 1;
    platform::ui::Widget* frame = seekWidgetByName(fmt::sprintf("02KSGK_ShuLiangKuang0%dimage", pick));
    if (auto armature = platform::Armature::create("Common_UI2_Animation")) {
        armature->getAnimation()->play("UI_Item_Prompt_Ani");
        armature->setScale(1.05f);
        const platform::Size size = frame->getContentSize();
        armature->setPosition(-0.38f * size.width, 1.19f * size.height);
        frame->addChild(armature, 100);
        // Only a weak reference is kept, since the frame owns the armature; removeHint() finds it
        // through this.
        hint_ = armature.get();
    }
}

void StageSelPropUI::btnStart() {
    removeHint();
    if (loginRunning()) {
        return;
    }
    // Old marks are dropped first, so that saveProp_t is filled only when this attempt fails for
    // lack of energy.
    saveProp_t.clear();
    stageScrollFrame* f = frame();
    if (f == nullptr) {
        return;
    }
    if (GAME_DATA_INFO.curEnergy_t.value <= 0) {
        // Remembers the chosen props, so that startGaming() can restore them once a start
        // succeeds.
        keepSelection();
        f->setHasStopEvent(stageScrollFrame::kNoEnergy);
    } else {
        // Set only on the path that really starts, and before stop(), together with the start
        // event.
        GAME_DATA_INFO.curSelStage_t.value = stage_;
        f->setHasStopEvent(stageScrollFrame::kStart);
    }
    f->stop();
}

void StageSelPropUI::startGameDirect(uiBase* parent, std::int64_t stage) {
    // Also refuses while another start is under way, so saveProp_t is not cleared before that
    // start has read it.
    if (loginRunning() || g_startOnItsWay) {
        return;
    }
    saveProp_t.clear();
    if (GAME_DATA_INFO.curEnergy_t.value <= 0) {
        // Keeps the selection even without a parent; only the energy offer needs one.
        keepSelection();
        if (parent != nullptr) {
            openEnergyOffer(parent);
        }
        return;
    }
    startGaming(stage);
}

void StageSelPropUI::startGaming(std::int64_t stage) {
    if (g_startOnItsWay || g_gi == nullptr) {
        return;
    }
    // Raised before the curtain closes, because the work below runs later and a second tap in
    // between must be dropped.
    g_startOnItsWay = true;
    curtain::afterClosing([stage] {
        GameDataInfo& d = GAME_DATA_INFO;
        std::vector<PropInfo>& props = d.propInfos_t.value;
        // Brings back a selection kept from a start without energy; the saved list is then emptied
        // so that it is applied only once.
        stageProps::restoreMarks(props, saveProp_t);
        saveProp_t.clear();
        GameData& figures = *g_gi->gameData;
        figures.setIsUsedProp(false);
        // Copied out before the marks are cleared below; reading them afterwards would find no
        // chosen prop.
        const std::vector<int> chosen = stageProps::chosenProps(props);
        if (!chosen.empty()) {
            figures.setIsUsedProp(true);
        }
        PropController controller;
        for (int prop : chosen) {
            controller.useAprop(prop);
            figures.setIsUsedProp(true);
            figures.addProp(prop);
        }
        // Clears every mark so that the next panel does not open with this battle's selection.
        for (PropInfo& p : props) {
            p.SelStatus = 0;
        }
        // The stage's energy is spent by the battle's HUD on entry (once per battle).
        g_gi->_ud->writeBeforeBattle();
        if (auto* map = dynamic_cast<StageSystem*>(g_gi->getSystem(g_name_system_stageSystem))) {
            std::optional<int> chapter;
            // Endless play takes its chapter from the highest stage reached instead of its own
            // stage id.
            const std::int64_t played = stage == StageId::Endless ? d.curMaxStage_t.value : stage;
            if (g_mdata_c_stage != nullptr) {
                if (const auto row = g_mdata_c_stage->getById(played)) {
                    chapter = static_cast<int>(row->getChapter());
                }
            }
            // The chapter stays empty when the stage has no table row, and is passed on as such.
            map->images().unloadTexture(chapter);
        }
        platform::logf(platform::LogLevel::Info, "stage map: start stage {} with {} props, energy {}", stage,
                       chosen.size(), d.curEnergy_t.value);
        // The system that ran last is stopped before the battle system is started.
        if (systemBase* last = g_gi->getSystem(g_gi->_last_run_system)) {
            last->stop();
        }
        platform::audio::AudioEngine::instance().stopMusic();
        // Lowered just before the switch, once nothing in this start depends on it any more.
        g_startOnItsWay = false;
        g_gi->runSystem(g_name_system_game, GameSystem::startArgs(stage));
    });
}
