/*
 * Runs the result panel of a won stage as a chain of callbacks. preinit clears what the last win
 * left and schedules the per-frame update, showUI plays the opening, and the end of the opening
 * settles the variant and starts the pop-in. The end of the pop-in starts the score count and the
 * star drops, moves the saved progress on and reports the score; the reply to that report asks for
 * the ranking, whose reply replaces the list on screen. isShowTaskUI picks the widget name prefix
 * for these steps, and leaving_ lets only one way out to the stage map run.
 */
#include "world/system/game/gameui/gmiWin.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>

#include "config/GameNumbers.h"
#include "config/config.h"
#include "config/constName.h"
#include "config/gameConfig.h"
#include "framwork/mvc/systemBase.h"
#include "framwork/mvc/viewBase/ccEvents.h"
#include "game.h"
#include "platform/anim/Armature.h"
#include "platform/anim/ArmatureDataManager.h"
#include "platform/audio/AudioEngine.h"
#include "platform/base/Log.h"
#include "platform/input/InputDispatcher.h"
#include "platform/scene/ActionEase.h"
#include "platform/scene/Actions.h"
#include "platform/scene/Director.h"
#include "platform/scene/SpriteFrameCache.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Text.h"
#include "platform/ui/Timeline.h"
#include "resList.h"
#include "world/mdata/mdataManager.h"
#include "world/network/network.h"
#include "world/protocol/ProtocolMessage.h"
#include "world/protocol/protoData/MessageBasics.h"
#include "world/system/Curtain.h"
#include "world/system/ScreenListen.h"
#include "world/system/game/gameui/GameMainUI.h"
#include "world/system/game/gameui/gmiRankList.h"
#include "world/system/game/gameui/gmiResoutFrame.h"
#include "world/system/game/gameui/gmiTaskSlots.h"
#include "world/system/game/logic/BubbleDataManager.h"
#include "world/system/game/logic/GameData.h"
#include "world/system/game/rules/Battle.h"
#include "world/system/game/scene/BattleScene.h"
#include "world/system/game/scene/SceneManager.h"
#include "world/system/share/ShareDataManager.h"
#include "world/system/task/SquirrelTask/SquirrelTaskManager.h"
#include "world/system/task/freshmanTask/FreshmanTaskData.h"
#include "world/utils/GAME_DATA_INFO.h"
#include "world/utils/UIUtil.h"
#include "world/utils/userDefaultData.h"

namespace {

using platform::Value;
using platform::ui::Widget;

constexpr const char* kLayoutName = "02_ShengLi.json";
constexpr int kMaxChapter = 6;

// Gives null while there is no game instance, so callers test the result before writing.
userDefaultData* save() {
    return g_gi != nullptr ? g_gi->_ud.get() : nullptr;
}

// The record in memory changes even when there is no store to write to, so code that reads it
// later in the same run already sees the new value.
void saveInteger(IntRecord& record, std::int64_t value) {
    record.value = value;
    if (userDefaultData* s = save()) {
        s->setInteger_Value(record, value);
    }
}

// Offline the request is dropped here, not queued; whatever must survive has to be saved by the
// caller.
void send(std::string_view key, Value fields) {
    if (g_connetNetStatus && g_gi != nullptr) {
        g_gi->sendRequest(key, fields);
    }
}

std::string roleText() {
    return std::to_string(GAME_DATA_INFO.roleid_t.value);
}

// The analytics report of a stage won: the completed mission and the event of its star count.
void reportWin(int level, int stars) {
    platform::logf(platform::LogLevel::Info, "analytics: mission Stage_{} completed", level);
    // The integer division groups levels by 200: level 199 is reported under 0, levels 200 to 399
    // under 1.
    platform::logf(platform::LogLevel::Info, "analytics: event g_name_analytics_{}_star_{} 关卡=Stage_{}",
                   level / 200, stars, level);
}

}  // namespace

NodePtr<WinUI> WinUI::create() {
    NodePtr<WinUI> panel = uiBase::create<WinUI>(g_name_json_02_ShengLi);
    panel->build();
    return panel;
}

WinUI* WinUI::shared() {
    return preloadedPanel<WinUI>(kPreloadKey);
}

// Done once per panel, not per win. Both variants get their captions and handlers, because which
// of them shows is decided anew for each win.
void WinUI::build() {
    auto& armatures = platform::ArmatureDataManager::instance();
    armatures.addArmatureFileInfo(std::string(g_name_animation_Common_UI2_Animation));
    armatures.addArmatureFileInfo(std::string(g_name_animation_Common_UI3_Animation));
    for (const char* label : {"02SL_ShengLi00text", "02SL_ShengLi01text"}) {
        UIUtil::setUiText(seekWidgetByName<platform::ui::TextBase>(label), kTitleText);
    }
    for (const char* prefix : {"02SL", "02RWCG"}) {
        const std::string p(prefix);
        UIUtil::setUiText(seekWidgetByName<platform::ui::TextBase>(p + "_JiXutext"), kContinueCaption);
        UIUtil::setUiText(seekWidgetByName<platform::ui::TextBase>(p + "_BiaoTitext"), kTitleText);
        regEvent(p + "_GuanBibutton", ccClick::create([this](Widget*, WidgetEventKind) {
                     // isfinished stays false until the pop-in has ended, so a press before that
                     // does nothing; by then the progress records that leave reads are up to date.
                     if (isfinished) {
                         leave(false);
                     }
                 }));
        regEvent(p + "_JiXuYouXibutton", ccClick::create([this](Widget*, WidgetEventKind) {
                     if (isfinished) {
                         leave(true);
                     }
                 }));
        UIUtil::registButtonMusic(this, p + "_GuanBibutton");
        UIUtil::registButtonMusic(this, p + "_JiXuYouXibutton");
    }
    _aniviews.clear();
}

// Joins the prefix of the current variant with the matching suffix. For ("_BeiJingpanel",
// "_RenWuChengGongpanel") the plain variant gives "02SL_BeiJingpanel" and the task variant
// "02RWCG_RenWuChengGongpanel". The result changes with isShowTaskUI, so don't keep a name across
// showUIType.
std::string WinUI::variantName(std::string_view plain, std::string_view task) const {
    return std::string(isShowTaskUI ? "02RWCG" : "02SL") + std::string(isShowTaskUI ? task : plain);
}

// The panel is reused, so state left by the last win has to be reset here. The fields come before
// init(), which already reads the score, stars, level and HUD reference. The panel is returned
// without a parent.
WinUI* WinUI::preinit(Widget* hud, gmiResoutFrame* frame, int stars, std::int64_t score, int level) {
    isTouch = false;
    AddScore = false;
    NumScore = 0;
    countCarry_ = 0;
    scoreSum = score;
    // StarDeme forms a widget name from each star number and onExit resets stars 1 to 3, so the
    // count is held to that range: 5 becomes 3 and -1 becomes 0.
    _starNum = std::clamp(stars, 0, 3);
    _cpLevel = level;
    isGoStage = false;
    // A first answer only: showUIType can still withdraw the task variant once the opening has
    // played.
    isShowTaskUI = isTasking();
    // updateStageInfo compares this selection with the highest stage to tell a first clear from a
    // repeat, so it has to name the stage just won.
    GAME_DATA_INFO.curSelStage_t.value = level;
    _par_UI = platform::WeakRef<Widget>(hud);
    _ssfPar_UI = platform::WeakRef<Widget>(frame != nullptr ? frame->node() : nullptr);
    isfinished = false;
    leaving_ = false;
    starsLanded_ = 0;
    progress_.stop();
    // Read now and kept, because offerShare needs it only later, after the pop-in or a server
    // reply.
    winLeftBullet = launcherShotsLeft();
    shareChecked_ = false;
    // A panel left in a frame that is gone comes loose first.
    platform::RefPtr<platform::Node> keep = nodeRef();
    // The local reference keeps the node alive while its parent lets go of it.
    node()->removeFromParent(false);
    init();
    return this;
}

void WinUI::init() {
    rankList_.clear();
    // Points per second, so that every score takes the same two seconds: 5000 points count up at
    // 2500 a second.
    timeScore = static_cast<float>(scoreSum) / kCountUpSeconds;
    const auto* hud = dynamic_cast<GameMainUI*>(_par_UI.get());
    SquirrelTaskManager::caculate(hud != nullptr ? hud->bubbleCounters() : nullptr);
    initData();
    reportWin(_cpLevel, _starNum);
    showUI();
    // Drops an update still scheduled from an earlier preinit; two of them running would count the
    // score at double speed.
    node()->unschedule(update_);
    update_ = node()->schedule([this](float dt) { updateProgress(dt); }, 0);
}

// Without a current task the answer is false. The time left is activation time plus duration minus
// server time: with 1000 + 3600, a server time of 4596 leaves 4 seconds and passes, while 4597
// leaves 3 and fails.
bool WinUI::isTasking() {
    const auto& task = GAME_DATA_INFO.taskCurItem_t.value;
    return task && task->finishstatus == 0 && task->activestatus == 1 && task->succstatus == 0 &&
           task->durationtime + task->activetime - serverTimeCount > 3;
}

// The buttons stay hidden until showButtons brings them in after the last star.
void WinUI::onEnter() {
    seekWidgetByName(variantName("_GuanBibutton", "_GuanBibutton"))->setVisible(false);
    seekWidgetByName(variantName("_JiXuYouXibutton", "_JiXuYouXibutton"))->setVisible(false);
    seekWidgetByName(variantName("_JiXutext", "_JiXutext"))->setVisible(false);
    armBackKey();
}

void WinUI::armBackKey() {
    // Armed for every showing: the key listener goes with the panel's clean-up at each exit.
    backKey_ = platform::KeyListener::create();
    backKey_->onKeyReleased = [this](platform::KeyCode key, platform::KeyEvent& event) {
        // Until the pop-in has ended the key event is left alone. After that it is consumed, but
        // it acts only once the score count has finished and set isTouch.
        if (!isfinished || key != platform::KeyCode::Back) {
            return;
        }
        event.stopPropagation();
        if (!isTouch || leaving_) {
            return;
        }
        // Shared with leave(), so a button press and the back key can't both start the stage
        // system.
        leaving_ = true;
        platform::Director::instance().input().removeListener(backKey_.get());
        if (g_gi == nullptr) {
            return;
        }
        if (systemBase* running = g_gi->getSystem(g_gi->_last_run_system)) {
            running->stop();
        }
        // Passes false and the stage just won, where the continue button passes a computed replay
        // flag and the current selection.
        g_gi->runSystem(g_name_system_stageSystem, Value::list({false, _cpLevel, kStageMapMode}));
    };
    platform::Director::instance().input().addKeyListener(backKey_, node());
}

// Without game data or a scene row the stage counts as not Defeat and gets the 00 opening.
void WinUI::showUI() {
    const GameData* data = g_gi != nullptr ? g_gi->gameData.get() : nullptr;
    const auto& row = data != nullptr ? data->getSceneInfo() : std::nullopt;
    const bool defeat = row && row->getType() == StageType::Defeat;
    Widget* opening = seekWidgetByName(defeat ? "02SL_ShengLi01panel" : "02SL_ShengLi00panel");
    seekWidgetByName(defeat ? "02SL_ShengLi00panel" : "02SL_ShengLi01panel")->setVisible(false);
    if (defeat) {
        const platform::Size size = opening->getContentSize();
        addArmature(opening, {size.width / 2, size.height / 2}, "Common_UI2_Animation",
                    "UI_ShineStar_Animation", 1.0f);
    }
    opening->setVisible(true);
    // Both result variants stay hidden while the opening plays; showUIType reveals one of them.
    seekWidgetByName("02SL_BeiJingpanel")->setVisible(false);
    seekWidgetByName("02RWCG_RenWuChengGongpanel")->setVisible(false);
    const std::string timeline = defeat ? "02SL_ShengLi_Animation" : "02SL_ShengLi00_Animation";
    platform::ui::Timeline* timelines = getRoot()->getTimeline();
    timelines->setUnitTime(timeline, kOpeningUnitTime);
    // The panel or the opening may be gone when the timeline ends, so the callback holds weak
    // references and checks them before use.
    platform::WeakRef<Widget> self(node());
    platform::WeakRef<Widget> openingRef(opening);
    timelines->play(timeline, false, [self, openingRef] {
        auto* panel = dynamic_cast<WinUI*>(self.get());
        if (panel == nullptr) {
            return;
        }
        if (auto* frame = dynamic_cast<gmiResoutFrame*>(panel->_ssfPar_UI.get())) {
            frame->setSizeUI(false);
        }
        if (Widget* w = openingRef.get()) {
            w->setVisible(false);
        }
        // This order matters: showUIType may still change the variant, and openUIAniamte picks its
        // timeline by it.
        panel->showUIType();
        panel->openUIAniamte();
    });
}

// Can only turn the task variant off, never on. It does so when the task manager no longer reports
// a state for the current task.
void WinUI::showUIType() {
    if (isShowTaskUI && !SquirrelTaskManager::currentTaskState()) {
        isShowTaskUI = false;
    }
    seekWidgetByName("02SL_BeiJingpanel")->setVisible(!isShowTaskUI);
    seekWidgetByName("02RWCG_RenWuChengGongpanel")->setVisible(isShowTaskUI);
    // Repeats the hiding done in onEnter, because the variant, and with it the widget names, may
    // have changed since.
    for (const char* name : {"_GuanBibutton", "_JiXuYouXibutton", "_JiXutext"}) {
        seekWidgetByName(variantName(name, name))->setVisible(false);
    }
    if (!isShowTaskUI) {
        return;
    }
    // Reached in the task variant only; updateProgress then advances this count each frame.
    progress_.start(*this);
}

// Plays the pop-in once, and from its end callback starts the follow-up timeline, the score, the
// stars, the progress and the score report.
void WinUI::openUIAniamte() {
    platform::WeakRef<Widget> self(node());
    getRoot()->getTimeline()->play(
        isShowTaskUI ? "02RWCG_TanChuGuoGuan_Animation" : "02SL_TanChu_Animation", false, [self] {
            auto* panel = dynamic_cast<WinUI*>(self.get());
            if (panel == nullptr) {
                return;
            }
            panel->getRoot()->getTimeline()->play(panel->isShowTaskUI ? "02RWCG_GuoGuan_Animation"
                                                                      : "02SL_GuoGuanChengGong_Animation");
            // From here updateProgress counts the score while the stars drop; neither waits for
            // the other.
            panel->AddScore = true;
            panel->StarDeme(1);
            panel->isfinished = true;
            // Comes before the score report. It may move the selected stage on, which is why the
            // report, the ranking and the close button use _cpLevel instead.
            panel->isGoStage = updateStageInfo();
            const auto* hud = dynamic_cast<GameMainUI*>(panel->_par_UI.get());
            FreshmanTaskData::caculate(hud != nullptr ? hud->bubbleCounters() : nullptr);
            panel->setServerStageScoreInfo();
            Widget* background =
                panel->seekWidgetByName(panel->variantName("_BeiJingpanel", "_RenWuChengGongpanel"));
            const platform::Size size = background->getContentSize();
            panel->addArmature(background, {size.width / 2, size.height / 2}, "Common_UI2_Animation",
                               "UI_ShineStar_Animation", 1.0f);
        });
}

// Drops star k and calls itself with k + 1 when that star has landed, about 0.4 seconds later.
// With two stars it runs for k = 1 and 2, and the call with k = 3 shows the buttons; with no stars
// the first call does so at once.
void WinUI::StarDeme(int k) {
    if (k > _starNum) {
        showButtons();
        return;
    }
    platform::audio::AudioEngine::instance().playEffect(std::string(g_name_music_affair_star_count), false);
    char name[32];
    // The widget numbers start at 3: star 1 is "_Xing03image" and star 3 is "_Xing05image".
    std::snprintf(name, sizeof name, "_Xing0%dimage", 2 + k);
    Widget* star = seekWidgetByName(variantName(name, name));
    // The start values fit the actions below: ScaleBy 0.2 brings the scale of 5 back to 1, and
    // MoveBy takes away the 100 added to the height, both within 0.3 seconds.
    star->setScale(5);
    star->setOpacity(0);
    star->setPosition(star->getPosition() + platform::Vec2{1, 100});
    star->setVisible(true);
    platform::WeakRef<Widget> self(node());
    platform::WeakRef<Widget> starRef(star);
    star->runAction(platform::MoveBy::create(0.3f, {0, -100}));
    star->runAction(platform::FadeIn::create(0.2f));
    star->runAction(platform::Sequence::create(
        platform::EaseElasticInOut::create(platform::ScaleBy::create(0.3f, 0.2f), 0.2f),
        platform::DelayTime::create(0.1f), platform::CallFunc::create([self, starRef, k] {
            auto* panel = dynamic_cast<WinUI*>(self.get());
            Widget* s = starRef.get();
            // If the panel or the star is gone the chain ends here, and no further star or button
            // appears.
            if (panel == nullptr || s == nullptr) {
                return;
            }
            panel->starsLanded_ = k;
            const platform::Size size = s->getContentSize();
            panel->addArmature(s, {size.width / 2, size.height / 2}, "Common_UI3_Animation",
                               "UI_Succeed_Star_Ani", kStarSparkleScale);
            panel->StarDeme(k + 1);
        })));
}

// Both buttons grow from a fifth of their size. The caption waits 0.25 seconds, the time the
// continue button needs to reach full size.
void WinUI::showButtons() {
    Widget* close = seekWidgetByName(variantName("_GuanBibutton", "_GuanBibutton"));
    close->setVisible(true);
    close->setScale(0.2f);
    close->runAction(platform::ScaleTo::create(0.2f, 1.0f));
    Widget* next = seekWidgetByName(variantName("_JiXuYouXibutton", "_JiXuYouXibutton"));
    next->setVisible(true);
    next->setScale(0.2f);
    next->runAction(platform::EaseBackOut::create(platform::ScaleTo::create(0.25f, 1.0f)));
    Widget* caption = seekWidgetByName(variantName("_JiXutext", "_JiXutext"));
    caption->runAction(
        platform::Sequence::create(platform::DelayTime::create(0.25f), platform::Show::create()));
}

void WinUI::updateProgress(float dt) {
    if (AddScore) {
        // The whole points of each frame; the fractions are carried so a slow frame rate loses none.
        countCarry_ += dt * timeScore;
        // For example, with timeScore 6 and a frame of 0.25 seconds the carry is 1.5: 1 point is
        // added and 0.5 kept. The next frame reaches 2.0 and adds 2.
        const auto whole = static_cast<std::int64_t>(countCarry_);
        countCarry_ -= static_cast<float>(whole);
        NumScore += whole;
        // Trims the last step, so the label ends exactly on the score. A score of 0 gets here on
        // the first frame and still shows its label. Setting isTouch lets the back key work.
        if (NumScore >= scoreSum) {
            NumScore = scoreSum;
            AddScore = false;
            isTouch = true;
        }
        auto* label =
            seekWidgetByName<platform::ui::TextBase>(variantName("_DeFenXianShilabel", "_DeFenXianShilabel"));
        label->setVisible(true);
        label->setString(std::to_string(NumScore));
    }
    // Outside the condition above, because the task progress starts in showUIType, before the
    // score count does, and may go on after it.
    progress_.step(*this, dt);
}

// The figure sits in a holder widget that the parent owns. Only a weak reference goes into
// _aniviews, through which onExit finds the holder and removes it.
void WinUI::addArmature(platform::Node* parent, platform::Vec2 at, const char* armature, const char* movement,
                        float scale) {
    auto holder = platform::ui::Widget::create();
    holder->setPosition(at);
    auto figure = platform::Armature::create(armature);
    figure->setScale(scale);
    figure->getAnimation()->play(movement);
    holder->addChild(figure);
    parent->addChild(holder);
    _aniviews.emplace_back(holder.get());
}

// Both buttons end here. What the closing callback needs is worked out now and captured by value,
// so the callback doesn't touch the panel, which may be gone by then.
void WinUI::leave(bool viaContinue) {
    if (leaving_) {
        return;
    }
    leaving_ = true;
    const int level = _cpLevel;
    const bool replay = viaContinue && continueReplayFlag(isGoStage);
    // Winning stage 12 as the highest stage normally moves the selection to 13: continue then
    // opens the map at 13, and close at 12.
    const auto stage = viaContinue ? GAME_DATA_INFO.curSelStage_t.value : level;
    platform::WeakRef<Widget> frameRef = _ssfPar_UI;
    curtain::afterClosing([frameRef, replay, stage] {
        if (auto* frame = dynamic_cast<gmiResoutFrame*>(frameRef.get())) {
            // The result frame and the running system are stopped before the stage system starts.
            frame->stop();
        }
        if (g_gi == nullptr) {
            return;
        }
        if (systemBase* running = g_gi->getSystem(g_gi->_last_run_system)) {
            running->stop();
        }
        g_gi->runSystem(g_name_system_stageSystem, Value::list({replay, stage, kStageMapMode}));
    });
}

// With the last stage both selected and highest, the flag is the opposite of lastStageCleared.
// Below the highest stage it follows lockStatus: stage 5 selected with 13 reached gives true only
// if lockStatus is 1. Otherwise, as after a first clear that moved both records to 13, it is true.
bool WinUI::continueReplayFlag(bool lastStageCleared) {
    const GameDataInfo& d = GAME_DATA_INFO;
    if (d.curSelStage_t.value == max_level && d.curMaxStage_t.value == max_level) {
        return !lastStageCleared;
    }
    if (d.curSelStage_t.value < d.curMaxStage_t.value) {
        return d.lockStatus.value == 1;
    }
    return true;
}

bool WinUI::updateStageInfo() {
    GameDataInfo& d = GAME_DATA_INFO;
    // Nothing lies beyond the last stage, so the stage records stay as they are and only its task
    // may be handed out.
    if (d.curSelStage_t.value == max_level) {
        taskEvent();
        return true;
    }
    // Winning a stage below the highest again changes no progress.
    if (d.curSelStage_t.value != d.curMaxStage_t.value || g_mdata_c_stage == nullptr) {
        return false;
    }
    const std::int64_t reached = d.curMaxStage_t.value;
    const auto won = g_mdata_c_stage->getById(reached);
    const auto next = g_mdata_c_stage->getById(reached + 1);
    // Holds only where chapter times stages per chapter equals the stage: if max_s_chapter were
    // 20, stage 40 of chapter 2 would match and stage 39 would not. It also needs a row for the
    // following stage, which supplies the unlock terms.
    if (won && next && reached == static_cast<std::int64_t>(won->getChapter()) * max_s_chapter) {
        // The last stage of its chapter: the next chapter's unlock countdown starts now.
        d.unLockChapter.value = static_cast<std::int64_t>(next->getChapter());
        d.lockStatus.value = static_cast<std::int64_t>(next->getNeedlock());
        d.unLockMoney_t.value = static_cast<std::int64_t>(next->getUnlock_money());
        d.unLockRole_t.value.clear();
        // The table gives hours and the record holds seconds: 24 becomes 86400. The server time
        // stored next to it marks the start of the countdown.
        d.unLockTime.value = static_cast<std::int64_t>(next->getUnlock_time()) * 3600;
        d.unLockSaveServerTime.value = serverTimeCount;
        d.unLockSaveTime.value = d.unLockTime.value;
        // The friends' request timers start afresh with the new chapter, in memory first and then
        // in the saved list.
        for (FriendUnlockTimer& request : d.friendList_rCS_t.value) {
            request.unlock_time = 0;
        }
        if (g_gi != nullptr) {
            g_gi->saveUnLockStage();
        }
        if (userDefaultData* s = save()) {
            s->setSaveFriendList_rCS_tTable();
        }
        send("gsUpdateChapterLockState",
             Value::record({{"lock_chapter_id", d.unLockChapter.value},
                            {"timestamp", d.unLockTime.value},
                            {"lock", d.unLockChapter.value < kMaxChapter ? d.lockStatus.value == 1 : true},
                            {"roleid", roleText()}}));
    }
    // Must run before the highest stage is raised: taskEvent looks up the task by that record,
    // which still names the stage just won.
    taskEvent();
    if (d.unLockChapter.value < kMaxChapter) {
        saveInteger(d.curMaxStage_t, d.curMaxStage_t.value + 1);
    }
    // Selects the highest stage as it stands now, whether or not the step above raised it.
    saveInteger(d.curSelStage_t, d.curMaxStage_t.value);
    d.maxLevelResult_t.value = false;
    platform::logf(platform::LogLevel::Info, "win panel: stage {} cleared; highest stage {}", reached,
                   d.curMaxStage_t.value);
    return false;
}

// Does nothing if a table is absent, the stage has no row or no positive task number, or the task
// row is missing.
void WinUI::taskEvent() {
    GameDataInfo& d = GAME_DATA_INFO;
    if (g_mdata_c_stage == nullptr || g_mdata_c_squirrel == nullptr) {
        return;
    }
    const auto stage = g_mdata_c_stage->getById(d.curMaxStage_t.value);
    if (!stage || stage->getSquirrel() <= 0) {
        return;
    }
    const auto row = g_mdata_c_squirrel->getById(static_cast<std::int64_t>(stage->getSquirrel()));
    if (!row) {
        return;
    }
    auto& tasks = d.taskStatusList_t.value;
    const auto taskid = static_cast<std::int64_t>(row->getId());
    // The list is the guard against handing a task out twice: an id already in it ends the call,
    // whatever the state of that task.
    if (std::any_of(tasks.begin(), tasks.end(),
                    [taskid](const SquirrelTaskEntry& t) { return t.taskid == taskid; })) {
        return;
    }
    SquirrelTaskEntry task;
    task.taskid = taskid;
    // Hours in the table, seconds in the entry: 2 becomes 7200. Fields not set here keep the
    // defaults of SquirrelTaskEntry and are sent that way.
    task.durationtime = static_cast<std::int64_t>(row->getTime()) * 3600;
    task.tasktype = 1;
    task.collecttype = static_cast<std::int64_t>(row->getCondition());
    task.totalschedule = static_cast<std::int64_t>(row->getCount());
    task.settype = 1;
    tasks.push_back(task);
    // The size is a record of its own, so it has to be updated with each change to the list,
    // before saving.
    d.taskStatusListSize_t.value = static_cast<std::int64_t>(tasks.size());
    if (userDefaultData* s = save()) {
        s->setSaveTaskStageInfo();
    }
    send("gsUpdataTask", Value::record({{"roleid", roleText()},
                                        {"task", Value::record({{"taskid", task.taskid},
                                                                {"activetime", task.activetime},
                                                                {"durationtime", task.durationtime},
                                                                {"tasktype", task.tasktype},
                                                                {"collecttype", task.collecttype},
                                                                {"curschedule", task.curschedule},
                                                                {"totalschedule", task.totalschedule},
                                                                {"activestatus", task.activestatus},
                                                                {"succstatus", task.succstatus},
                                                                {"finishstatus", task.finishstatus},
                                                                {"settype", task.settype},
                                                                {"isawarded", task.isawarded}})}}));
}

// Returns the reused panel to its state before the showing. The widget names come from
// isShowTaskUI, so the reset reaches the variant that flag selects at this moment.
void WinUI::onExit() {
    removeListeners();
    node()->unschedule(update_);
    update_ = {};
    if (backKey_) {
        platform::Director::instance().input().removeListener(backKey_.get());
        backKey_.reset();
    }
    for (const auto& holder : _aniviews) {
        // A holder may already have gone with its parent, in which case the weak reference is
        // null.
        if (platform::Node* h = holder.get()) {
            h->removeFromParent(true);
        }
    }
    _aniviews.clear();
    seekWidgetByName(variantName("_PaiHangChengpanel", "_PaiHangChengpanel"))->removeAllChildren(true);
    seekWidgetByName(variantName("_DeFenXianShilabel", "_DeFenXianShilabel"))->setVisible(false);
    for (int k = 1; k <= 3; ++k) {
        char name[32];
        std::snprintf(name, sizeof name, "_Xing0%dimage", 2 + k);
        Widget* star = seekWidgetByName(variantName(name, name));
        // Comes first, since a star still dropping would go on changing the values set below, and
        // its callback would start the next star.
        star->stopAllActions();
        star->setVisible(false);
        star->setScale(1);
        star->setOpacity(255);
        const platform::Size size = star->getContentSize();
        // An absolute position, so the shift of 1 that StarDeme leaves in x doesn't add up from
        // win to win.
        star->setPosition(size.width / 2, size.height / 2);
    }
}

// ---- Score report and friends' ranking ----

void WinUI::listenReply(std::string_view key, EventListener handler) {
    screenListen::onReply(*this, key, std::move(handler));
}

void WinUI::initData() {
    // Clears the listeners of an earlier showing, which would otherwise handle the same reply a
    // second time.
    removeListeners();
    platform::WeakRef<Widget> self(node());
    // Wraps a member function so that it runs only while the panel lives; the weak reference is
    // checked on every event.
    auto forPanel = [self](void (WinUI::*handler)(const Value&)) {
        return [self, handler](const Value& event) {
            if (auto* panel = dynamic_cast<WinUI*>(self.get())) {
                (panel->*handler)(event);
            }
        };
    };
    listenReply("gsSetStageScoreVersion_R", forPanel(&WinUI::SetStageScore_R_CallBack));
    listenReply("gsGetStageScoreRank_New_R", forPanel(&WinUI::GetStageScoreRank_New_Win_R_CallBack));
    screenListen::onEvent(*this, g_name_event_ui_shareUI_close, [self](const Value&) {
        // Brings the panel back after offerShare has hidden it for the share card.
        if (Widget* panel = self.get()) {
            panel->setVisible(true);
        }
    });
}

// Clearing both pending flags makes a reply to an earlier showing's request count for nothing,
// even if it arrives after new listeners are set.
void WinUI::removeListeners() {
    releaseListeners();
    scoreReportPending_ = false;
    rankQueryPending_ = false;
}

void WinUI::setServerStageScoreInfo() {
    // The player's own row is shown at once, so the list isn't empty while the server is asked,
    // and it stays if no usable reply comes.
    rankList_ = {resultRank::ownRow(scoreSum)};
    showRankReferst(rankList_);
    if (g_connetNetStatus && g_gi != nullptr) {
        // Set before sending, so the flag is already up whenever the reply is handled.
        scoreReportPending_ = true;
        g_gi->sendRequest(
            "gsSetStageScoreVersion",
            Value::record({{"roleid", roleText()}, {"stageid", _cpLevel}, {"score", scoreSum}}));
        return;
    }
    // Offline the stage's best waits in the change list, which the next login uploads.
    platform::logf(platform::LogLevel::Info, "win panel: stage {} score {} kept for the next login", _cpLevel,
                   scoreSum);
    offerShare(std::nullopt);
}

void WinUI::SetStageScore_R_CallBack(const Value& event) {
    if (!scoreReportPending_) {
        return;
    }
    // Used up before the reply is examined, so a second reply is ignored even if this one turns
    // out to be unusable.
    scoreReportPending_ = false;
    const ReceivedReply received = readReply(event);
    if (!received.ok()) {
        return;
    }
    const auto* reply = received.as<gserrproto::SetStageScoreRspEx>();
    if (reply == nullptr) {
        return;
    }
    // The version is saved whichever role the reply names; only the ranking query below depends on
    // the role.
    if (reply->has_curversion()) {
        saveInteger(GAME_DATA_INFO.gVersion, static_cast<std::int64_t>(reply->curversion()));
    }
    const auto role = protoData::parseRoleId(reply->roleid());
    // An id that can't be parsed counts as a mismatch and ends the exchange without a query.
    if (role && static_cast<std::int64_t>(*role) == GAME_DATA_INFO.roleid_t.value) {
        getServerRankInfo();
    }
}

void WinUI::getServerRankInfo() {
    // Checked again, because the connection may have dropped since the score was sent.
    if (g_connetNetStatus && g_gi != nullptr) {
        rankQueryPending_ = true;
        g_gi->sendRequest("gsGetStageScoreRank_New", Value::record({{"stageid", _cpLevel}}));
        return;
    }
    showRankReferst(rankList_);
    offerShare(std::nullopt);
}

void WinUI::GetStageScoreRank_New_Win_R_CallBack(const Value& event) {
    std::optional<std::vector<RankRow>> friends = resultRank::friendRowsOfReply(event, rankQueryPending_);
    // A reply that yields no rows object leaves the list on screen untouched.
    if (!friends) {
        return;
    }
    // The cleared stage's best: the stage map's selection has moved on to the next stage by now.
    rankList_ = resultRank::winRows(std::move(*friends), scoreSum, resultRank::storedBest(_cpLevel));
    // Replaces the single own row shown since the pop-in with the merged list.
    showRankReferst(rankList_);
    platform::logf(platform::LogLevel::Info, "win panel: stage {} ranking of {} row(s)", _cpLevel,
                   rankList_.size());
    offerShare(rankList_);
}

int WinUI::launcherShotsLeft() {
    // A missing link on the way from the game instance to the battle gives kNoShotsCount, not 0,
    // which would be a real count.
    if (g_gi == nullptr || !g_gi->sceneManager) {
        return kNoShotsCount;
    }
    const BattleScene* scene = g_gi->sceneManager->getCurrentScene();
    const Battle* battle = scene != nullptr ? scene->battle() : nullptr;
    return battle != nullptr ? battle->launcher()._winLeftBullet : kNoShotsCount;
}

void WinUI::offerShare(std::optional<std::vector<RankRow>> ranking) {
    // One offer a showing: a ranking reply after the offline check, or a second reply, offers nothing.
    if (shareChecked_) {
        return;
    }
    shareChecked_ = true;
    // Noted before the ranking is handed over below; a ranking that exists marks the online case,
    // even if it has no rows.
    const bool online = ranking.has_value();
    ShareDataManager::setAfterStageRank(std::move(ranking));
    // Online the panel makes room for the card and comes back when it closes; offline it stays under it.
    if (ShareDataManager::checkShareScore(_par_UI.get(), shareRules::kDecide, winLeftBullet) && online) {
        node()->setVisible(false);
    }
}

// Rebuilds the list from nothing on each call, so the early own row and the later merged ranking
// don't pile up in the area.
void WinUI::showRankReferst(const std::vector<RankRow>& rows) {
    Widget* area = seekWidgetByName(variantName("_PaiHangChengpanel", "_PaiHangChengpanel"));
    area->setLocalZOrder(-1);
    area->removeAllChildren(true);
    const platform::Size size = area->getContentSize();
    auto list = gmiRankList::create(rows, size);
    list->setPosition({0, size.height / 2});
    area->addChild(list);
}
