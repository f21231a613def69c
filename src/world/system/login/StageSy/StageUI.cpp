/*
 * Builds the chapter map with its buttons and counters and fills them from GAME_DATA_INFO. onEnter
 * prepares the data, places the buttons, stacks the chapters, scrolls to the selected stage, fills
 * the labels, binds the taps and last runs the prompts. Positions inside a chapter become map
 * positions through chapterOffset, which the scrolling, the marker and the gate share. Windows are
 * added as children of the map's node, and many of the openers test a tag first to keep a second
 * one from opening. onExit releases the callbacks and empties the chapter lists.
 */
#include "world/system/login/StageSy/StageUI.h"

#include <fmt/format.h>
#include <algorithm>
#include <cmath>

#include "config/GameNumbers.h"
#include "config/config.h"
#include "config/constName.h"
#include "config/gameConfig.h"
#include "framwork/mvc/viewBase/ccEvents.h"
#include "game.h"
#include "platform/anim/Armature.h"
#include "platform/anim/ArmatureDataManager.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/base/Log.h"
#include "platform/input/InputDispatcher.h"
#include "platform/render/TextureCache.h"
#include "platform/scene/Actions.h"
#include "platform/scene/Director.h"
#include "platform/scene/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/Timeline.h"
#include "resList.h"
#include "world/mdata/mdataManager.h"
#include "world/system/ScreenDoor.h"
#include "world/system/ScreenListen.h"
#include "world/system/achievement/AchievementUI.h"
#include "world/system/activity/ActivityContentUI.h"
#include "world/system/endlessReward/endRewUI.h"
#include "world/system/friend/FriendUI.h"
#include "world/system/login/StageSy/StageExitUI.h"
#include "world/system/login/StageSy/StageHudRules.h"
#include "world/system/login/StageSy/StageImageManager.h"
#include "world/system/login/StageSy/StageMapItemUI.h"
#include "world/system/login/StageSy/StageMapRules.h"
#include "world/system/login/StageSy/StageSetUI.h"
#include "world/system/login/StageSy/StageSigninUI.h"
#include "world/system/login/StageSy/StageTextureSweep.h"
#include "world/system/login/StageSy/stageScrollFrame.h"
#include "world/system/mail/MailUI.h"
#include "world/system/mail/SysMailCollect.h"
#include "world/system/reward/StarRewardUI.h"
#include "world/system/task/SquirrelTask/SquirrelTaskUI.h"
#include "world/system/task/freshmanTask/FreshmanTaskUI.h"
#include "world/utils/ERROE_SERVER_CODE.h"
#include "world/utils/GAME_DATA_INFO.h"
#include "world/utils/UIUtil.h"
#include "world/utils/errorParser.h"

namespace {

constexpr std::string_view kScroll = "01JM_GunDongChengscroll";
constexpr int kFigureTag = 7401;
// The marker on the highest stage reached: above the chapters, its shine and its sparks by tag.
constexpr int kMarkerTag = 7777;
constexpr int kMarkerZ = 10000;
constexpr int kMarkerShineTag = 0;
constexpr int kMarkerParticleTag = 1;
constexpr const char* kMarkerParticles = "Battle/Particle/Stage.plist";
// The map's texts of the text table c_uitext.
constexpr int kTextEndless = 146;
constexpr int kTextClosedChapter = 147;

constexpr int kTextComingSoon = 155;

// Like the two helpers below, does nothing when the layout has no such widget, so callers can name
// widgets without testing for them.
void setText(uiBase* ui, std::string_view widget, const std::string& text) {
    if (auto* label = ui->seekWidgetByName<platform::ui::TextBase>(widget)) {
        UIUtil::reSetTextUISize(label, text);
    }
}

void setShown(uiBase* ui, std::string_view widget, bool shown) {
    if (platform::ui::Widget* w = ui->seekWidgetByName(widget)) {
        w->setVisible(shown);
    }
}

void setFontSize(uiBase* ui, std::string_view widget, float size) {
    if (auto* label = ui->seekWidgetByName<platform::ui::TextBase>(widget)) {
        label->setFontSize(size);
    }
}

// The idle timelines of the map's function buttons.
constexpr std::string_view kIdleTimelines[] = {"01JM_YouJian_Animation",  "01JM_JiangLi_Animation",
                                               "01JM_ChengJiu_Animation", "01JM_DuoDuo_Animation",
                                               "01JM_SongSu_Animation",   "01JM_WuJinLiBao_Animation"};

// A screen the map opens that this game does not have yet: logged, and a "coming soon" toast.
void notBuiltYet(std::string_view screen) {
    platform::logf(platform::LogLevel::Info, "stage map: {} is not built yet", screen);
    if (g_gi == nullptr || !g_gi->errorParser || g_mdata_c_uitext == nullptr) {
        return;
    }
    if (const auto row = g_mdata_c_uitext->getById(kTextComingSoon)) {
        g_gi->errorParser->addAlertUi(errorParser::alert_Type.alertTypeErr, row->getText());
    }
}

// A goal window over the map with its tag and the drop-in, one at a time.
template <class T>
void openOverMap(StageUI* map, const NodePtr<T>& popup, int tag) {
    // The caller has already built the window when the tag is tested; a second one is simply not
    // added.
    if (!popup || map->node()->getChildByTag(tag) != nullptr) {
        return;
    }
    map->node()->addChild(popup, 0, tag);
    popup->getRoot()->setAnchorPointInPlace({0.5f, 0});
    UIUtil::runScaleInAction(popup.get());
}

}  // namespace

// Makes the new map the current one before anything else is set. Only a replay takes over the
// stage and the prompt code, and it also moves curSelStage_t: a replay of stage 12 makes 12 the
// selected stage, to which initMapUI then scrolls. Otherwise the earlier selection stands and the
// two arguments are ignored.
NodePtr<StageUI> StageUI::create(bool replay, int cpLevel, int isShowUnlock, StageImageManager* images) {
    NodePtr<StageUI> map = uiBase::create<StageUI>(g_name_json_01_JieMian);
    current_ = map.get();
    currentMap_ = map.get();
    map->becomeCurrent(map.get());
    map->setTag(g_UI_tag_StageUI);
    map->images_ = images;
    if (replay) {
        map->replay_ = true;
        map->cpLevel_ = cpLevel;
        map->isShowUnlock_ = isShowUnlock;
        GAME_DATA_INFO.curSelStage_t.value = cpLevel;
    }
    return map;
}

// currentMap_ is a plain pointer that does not notice the end of the map, so it is handed out only
// while current_ still yields a node.
StageUI* StageUI::S_UI() {
    return current_.get() != nullptr ? currentMap_ : nullptr;
}

void StageUI::showMapAgain() {
    getRoot()->setVisible(true);
    scrollView()->setVisible(true);
}

void StageUI::listen(const std::string& event, EventListener handler) {
    screenListen::onEvent(*this, event, std::move(handler));
}

void StageUI::onEnter() {
    if (platform::ui::Timeline* timeline = getRoot()->getTimeline()) {
        timeline->play("01JM_YouJian01_Animation");
    }
    arrowEffect_.cleanAllTag();
    screenY_ = 0;
    curTaskTimeUpdate_ = 0;
    // Stays false until the whole set-up below is done.
    isInit_ = false;
    initData();
    initUI();
    initMapUI();
    showUI();
    mailrefreshUI();
    e_sysmailSize_ = GAME_DATA_INFO.mailsys_count_t.value;
    listenCounters();
    listenCallbacks();
    achieveState(0);
    updateEndlessRewardS();
    // The handle is kept so that onExit can stop the updates; 0 stands for none scheduled.
    progress_ = node()->schedule([this](float dt) { updateProgress(dt); });
    menuBtn();
    registBackKeyListener(this);
    // The queue starts empty on each entering. After a replay the next-stage prompt goes in first,
    // before the remaining prompts are looked at and the queue is shown.
    showPromptUIList_.clear();
    if (replay_) {
        showPromptUIList_.add(stagePrompt::stageNext);
    }
    isHasPromptProtUser();
    initPromptStatus();
    showPromptUI();
    isInit_ = true;
}

void StageUI::switchHintFrame(int number, bool on) {
    if (on) {
        arrowEffect_.initAni(this, number);
    } else {
        arrowEffect_.cleanOneTag(number);
    }
}

void StageUI::onExit() {
    arrowEffect_.cleanAllTag();
    releaseCallbacks();
    if (progress_ != 0) {
        node()->unschedule(progress_);
        progress_ = 0;
    }
    // Both lists are indexed by chapter minus one and filled by push_back, so they are emptied
    // together. Otherwise the next entering would put chapter 1 behind the old entries and every
    // index would be off.
    _chapterUIList.clear();
    _chapterUIPos.clear();
    if (platform::ui::Timeline* timeline = getRoot()->getTimeline()) {
        timeline->stopAll();
    }
}

// Runs before the chapters are built: clears the spread of every ranking entry and places the
// player's own avatar by the highest stage, taking into account whether a chapter is waiting to be
// unlocked.
void StageUI::initData() {
    GameDataInfo& d = GAME_DATA_INFO;
    for (StageRankEntry& e : d.statgeInfos_t.value) {
        e.pSpreadOut = 0;
    }
    stageMap::placeOwnAvatar(d.statgeInfos_t.value, d.roleid_t.value, d.headIcon_t.value,
                             d.curMaxStage_t.value, d.lockStatus.value == 1);
}

void StageUI::updateCurRolePos(platform::Vec2 point) {
    if (!figure_ || GAME_DATA_INFO.lockStatus.value == 1) {
        return;
    }
    roleLockPos_ = point;
    // The figure faces the middle of the map: unmirrored near the left edge.
    figure_->setScaleX(point.x < 100 ? std::abs(figure_->getScaleX()) : -std::abs(figure_->getScaleX()));
    figure_->setPosition(point);
    figure_->setVisible(true);
}

// Looks up the stage's chapter and passes the stage on to that chapter's item. Chapters count from
// 1 and the items from 0. A stage without a row, or with a chapter outside the list, changes
// nothing.
void StageUI::updateRolePos(int stage) {
    if (g_mdata_c_stage == nullptr) {
        return;
    }
    const auto row = g_mdata_c_stage->getById(stage);
    const std::vector<uiBase*> items = chapterItems();
    const int chapter = row ? static_cast<int>(row->getChapter()) : 0;
    if (chapter >= 1 && chapter <= static_cast<int>(items.size())) {
        if (auto* item = dynamic_cast<StageMapItemUI*>(items[static_cast<std::size_t>(chapter - 1)])) {
            item->updateRolePos(stage);
        }
    }
}

void StageUI::initUI() {
    const platform::Size visible = platform::Director::instance().getVisibleSize();
    const float ratio = stageHud::ratioFor(visible.width, visible.height);
    platform::ui::Widget* panel = seekWidgetByName("01JM_GongNengQupanel");
    // The panel takes the visible size first, because the placements below are worked out from the
    // size it then reports.
    panel->setContentSize(visible);
    const platform::Size size = panel->getContentSize();
    for (const stageHud::Placement& p : stageHud::placements(size.width, size.height, ratio, IsShowEndless)) {
        if (platform::ui::Widget* w = seekWidgetByName(p.widget)) {
            w->setScale(p.scale);
            w->setAnchorPoint({p.anchorX, p.anchorY});
            w->setPosition(p.x, p.y);
        }
    }
    // The unlimited-energy display stands where the energy button does, which it replaces.
    platform::ui::Widget* energy = seekWidgetByName("01JM_TiLi00button");
    if (platform::ui::Widget* unlimited = seekWidgetByName("01JM_WuXianTiLipanel")) {
        unlimited->setScale(energy->getScaleX());
        unlimited->setAnchorPoint(energy->getAnchorPoint());
        unlimited->setPosition(energy->getPosition());
    }
    // menuBtn binds the endless buttons under the same switch, so what is hidden here has no
    // handler either.
    setShown(this, "01JM_WuJinbutton", IsShowEndless);
    setShown(this, "01JM_WuJinLiBaopanel", IsShowEndless);
    setShown(this, "01JM_WuJinLiBaobutton", IsShowEndless);
}

// Fills the counters, labels and countdowns from the shared data and picks which of two
// alternative widgets shows. It reads the data anew on each call, so it can be run again after a
// change.
void StageUI::showUI() {
    const GameDataInfo& d = GAME_DATA_INFO;
    if (IsShowEndless) {
        setShown(this, "01JM_QiDaiimage", false);
        // The badge counts both kinds of ticket together: 2 and 1 show as 3. At 0 the badge and
        // its number are both hidden.
        const std::int64_t tickets = d.curTicket_t.value + d.curTicket_freeNum_t.value;
        setShown(this, "01JM_MenPiaoimage", tickets > 0);
        setShown(this, "01JM_ShuZi02label", tickets > 0);
        if (tickets > 0) {
            setText(this, "01JM_ShuZi02label", std::to_string(tickets));
        }
        if (g_mdata_c_uitext != nullptr) {
            if (const auto row = g_mdata_c_uitext->getById(kTextEndless)) {
                setText(this, "01JM_WuJintext", row->getText());
            }
        }
    }
    setShown(this, "01JM_YouJian01panel", d.mailsys_count_t.value > 0);
    setShown(this, "01JM_YouJian01button", d.mailsys_count_t.value > 0);
    setText(this, "01JM_TiLiShulabel", fmt::format("{}/{}", d.curEnergy_t.value, max_spirit));
    setText(this, "01JM_JinBiShulabel", std::to_string(d.money_t.value));
    if (platform::ui::Widget* leaves = seekWidgetByName("01JM_JinBiShulabel")) {
        leaves->setAnchorPoint({0.5f, 1});
    }

    // Star label and hint. A star-reward level past the end of the table shows the sum alone and no hint.
    const std::int64_t starSum = d.stageScoresInfo_t.value.starSum();
    const std::optional<stageHud::StarLevel> level = stageHud::starLevelRow(d.starLevel_t.value);
    if (auto* label = seekWidgetByName<platform::ui::TextBase>("01JM_TiaoJianXianShilabel")) {
        const std::string text =
            level ? stageHud::starLabel(starSum, *level, stageHud::starLevelRow(d.starLevel_t.value - 1))
                  : std::to_string(starSum);
        UIUtil::reSetTextUISize(label, text);
        // The shift is relative to where the label stands, so without the flag each further run
        // would push it lower.
        if (!starLabelLowered_) {
            label->setPositionY(label->getPositionY() - label->getContentSize().height);
            starLabelLowered_ = true;
        }
    }

    const stageHud::Countdown energy = stageHud::energyCountdown(
        d.restoreER_Time_t.value, d.energy_Time_t.value, d.curEnergy_t.value, max_spirit);
    setText(this, "01JM_DaoJiShi01text", energy.first);
    setText(this, "01JM_DaoJiShi03text", energy.second);
    for (std::string_view part : {"01JM_DaoJiShi01text", "01JM_DaoJiShi02text", "01JM_DaoJiShi03text"}) {
        setShown(this, part, energy.visible);
        setFontSize(this, part, 40);
    }

    setShown(this, "01JM_YouJianShuimage", d.mail_count_t.value > 0);
    setShown(this, "01JM_YouJianDongHuapanel", d.mail_count_t.value > 0);

    // Reaching the level exactly is enough: with 30 stars needed, 30 shows the animated panel and
    // 29 the plain button. Past the last level there is no row, so the plain button stays and the
    // hint is off.
    const bool claimable = level && starSum >= level->starlevel;
    setShown(this, "01JM_JiangLiDongHuapanel", claimable);
    setShown(this, "01JM_XingJiangLibutton", !claimable);
    switchHintFrame(1, claimable);

    // Covers the widgets "01JM_DaoJiShi04text" to "01JM_DaoJiShi09text"; the format pads the
    // number to two digits.
    for (int n = 4; n <= 9; ++n) {
        setFontSize(this, fmt::format("01JM_DaoJiShi{:02}text", n), 40);
    }
    setText(this, "01JM_ShuZi01label", std::to_string(d.mail_count_t.value));
    playAnimata();

    // The energy button and the unlimited display share one place, set in initUI, so exactly one
    // of them may show.
    const bool unlimited = d.infiniteSpriteStatus.value == 1;
    setShown(this, "01JM_TiLi00button", !unlimited);
    setShown(this, "01JM_WuXianTiLipanel", unlimited);
    if (unlimited) {
        const stageHud::Countdown left = stageHud::unlimitedCountdown(d.infiniteSpriteCountTime.value);
        setText(this, "01JM_DaoJiShi11text", left.first);
        setText(this, "01JM_DaoJiShi13text", left.second);
        for (std::string_view part : {"01JM_DaoJiShi11text", "01JM_DaoJiShi12text", "01JM_DaoJiShi13text"}) {
            setShown(this, part, left.visible);
        }
        setFontSize(this, "01JM_DaoJiShi11text", 40);
        setFontSize(this, "01JM_DaoJiShi13text", 40);
    }
}

// Stops all the idle timelines before it starts the first again, so that after each call the loops
// begin together.
void StageUI::playAnimata() {
    platform::ui::Timeline* timeline = getRoot()->getTimeline();
    if (timeline == nullptr) {
        return;
    }
    for (std::string_view name : kIdleTimelines) {
        timeline->stop(std::string(name));
    }
    for (std::string_view name : kIdleTimelines) {
        timeline->play(std::string(name), true);
    }
}

// A widget the layout lacks gets neither a handler nor a sound. The action is moved into the
// handler, which keeps it for later taps.
void StageUI::bindButton(std::string_view widget, std::function<void()> onTap, bool sound) {
    if (seekWidgetByName(widget) == nullptr) {
        return;
    }
    regEvent(widget, ccClick::create(
                         [onTap = std::move(onTap)](platform::ui::Widget*, WidgetEventKind) { onTap(); }));
    if (sound) {
        UIUtil::registButtonMusic(this, widget);
    }
}

// Binds every button of the map. Where two widgets stand for one entry, such as the plain star
// button and its animated twin that showUI swaps, both get the same action. What a tap needs from
// the game data is read at the tap, not here.
void StageUI::menuBtn() {
    const GameDataInfo& d = GAME_DATA_INFO;
    bindButton(
        "01JM_YouJian02button", [this] { SysMailCollect::start(node()); }, false);
    bindButton("01JM_TiLi00button", [this] { openEnergyShop(); });
    for (std::string_view star : {"01JM_XingJiangLibutton", "01JM_JiangLi01button"}) {
        // d refers to the global data and not to a local copy, so the handler may outlive this
        // method and sees the star level of the moment. Past the last level a tap opens nothing.
        bindButton(star, [this, &d] {
            if (stageHud::starLevelRow(d.starLevel_t.value)) {
                openOverMap(this, StarRewardUI::create(), g_UI_tag_StarRewardUI);
            }
        });
    }
    for (std::string_view achievements : {"01JM_ChengJiubutton", "01JM_ChengJiu01button"}) {
        bindButton(achievements, [this] {
            AchievementUI* window = AchievementUI::shared();
            // The achievement window is one shared object, so it is its parent that tells whether
            // it is open already. Adding a node that still has a parent has to be avoided.
            if (window != nullptr && window->node()->getParent() == nullptr) {
                node()->addChild(platform::RefPtr<platform::Node>(window->node()), 0, g_UI_tag_AchievementUI);
            }
        });
    }
    bindButton("01JM_JinBibutton", [this] {
        DoorScreen shop = door::rechargeFromMap(this);
        node()->addChild(shop.node, 0, g_UI_tag_GlodCoinUI);
        UIUtil::runScaleInAction(shop.screen);
    });
    for (std::string_view mail : {"01JM_YouJianbutton", "01JM_YouJian01button"}) {
        bindButton(mail, [this] {
            if (node()->getChildByTag(g_UI_tag_MailUI) == nullptr) {
                NodePtr<MailUI> box = MailUI::create(node());
                node()->addChild(box, 0, g_UI_tag_MailUI);
                box->getRoot()->setAnchorPointInPlace({0.5f, 0});
                UIUtil::runScaleInAction(box.get());
            }
        });
    }
    bindButton("01JM_QianDaobutton", [this] { openSignIn(); });
    for (std::string_view squirrel : {"01JM_SongSuRenWubutton", "01JM_SongSu01button"}) {
        bindButton(squirrel, [this, &d] {
            // Without a current task there is nothing to show, and the tap is ignored.
            if (d.taskCurItem_t.value.has_value()) {
                openOverMap(this, SquirrelTaskUI::create(this), g_UI_tag_SquirrelTaskUI);
            }
        });
    }
    for (std::string_view freshman : {"01JM_Hua01button", "01JM_HuaRenWubutton"}) {
        bindButton(freshman, [this] {
            if (node()->getChildByTag(g_UI_tag_FreshManTaskUI) != nullptr) {
                return;
            }
            NodePtr<FreshmanTaskUI> window = FreshmanTaskUI::create();
            node()->addChild(window, 0, g_UI_tag_FreshManTaskUI);
            window->getRoot()->setAnchorPointInPlace({0.5f, 0});
            UIUtil::runScaleInAction(window.get());
        });
    }
    bindButton("01JM_CaiDanbutton", [this] { openMenu(); });
    if (IsShowEndless) {
        bindButton("01JM_WuJinbutton", [this] { addChildSelEndlessUI(); });
        for (std::string_view gift : {"01JM_WuJinLiBaobutton", "01JM_WuJin01button"}) {
            bindButton(gift, [this] {
                // Below the unlocking stage the tap gives the same message as the endless button.
                // The limit itself counts as unlocked, since only a lower stage is turned away.
                if (GAME_DATA_INFO.curMaxStage_t.value < unLockEndlessMode) {
                    if (g_gi != nullptr && g_gi->errorParser) {
                        g_gi->errorParser->parse(ERROE_SERVER_CODE.ERR_NOOPENENDLESS);
                    }
                    return;
                }
                if (node()->getChildByTag(g_UI_tag_endlessRewardUI) == nullptr) {
                    node()->addChild(endRewUI::create(), 999, g_UI_tag_endlessRewardUI);
                }
            });
        }
    }
    if (IsFriendEnabled) {
        bindButton("01JM_HaoYoubutton", [this] { FriendUI::openOnMap(node()); });
    }
    if (IsShowActivity) {
        bindButton("01JM_XinChunbutton", [this] { openActivities(); });
    }
}

void StageUI::openSignIn() {
    if (node()->getChildByTag(g_UI_tag_StageSigninUI) != nullptr) {
        return;
    }
    NodePtr<StageSigninUI> board = StageSigninUI::create(this, false);
    if (!board) {
        return;
    }
    node()->addChild(board, 0, g_UI_tag_StageSigninUI);
    board->getRoot()->setAnchorPointInPlace({0.5f, 0});
    UIUtil::runScaleInAction(board.get());
}

void StageUI::openActivities() {
    if (node()->getChildByTag(g_UI_tag_ActivityContentUI) != nullptr) {
        return;
    }
    NodePtr<ActivityContentUI> window = ActivityContentUI::create(this);
    node()->addChild(window, 0, g_UI_tag_ActivityContentUI);
    UIUtil::runScaleInAction(window.get());
}

// Hides the menu button while the menu is open; StageSetUI brings it back through showMenuBtnUI.
// The tag test comes first, so a second call leaves the button alone.
void StageUI::openMenu() {
    if (node()->getChildByTag(g_UI_tag_StageSetUI) != nullptr) {
        return;
    }
    setShown(this, "01JM_CaiDanbutton", false);
    node()->addChild(StageSetUI::create(this), 0, g_UI_tag_StageSetUI);
}

void StageUI::screenNotBuilt(std::string_view screen) {
    notBuiltYet(screen);
}

void StageUI::showMenuBtnUI() {
    setShown(this, "01JM_CaiDanbutton", true);
}

// Ties the Back key to the exit dialog for as long as the listener is registered with the layer's
// node. Other keys pass through untouched, while Back is stopped here so that no listener further
// down acts on the same press.
void StageUI::registBackKeyListener(uiBase* layer) {
    platform::RefPtr<platform::KeyListener> listener = platform::KeyListener::create();
    platform::WeakRef<platform::ui::Widget> self(node());
    listener->onKeyReleased = [self, this](platform::KeyCode key, platform::KeyEvent& event) {
        if (key != platform::KeyCode::Back) {
            return;
        }
        event.stopPropagation();
        // The map is its own node: while the node lives, so does the map.
        if (self.get() != nullptr) {
            openExitDialog();
        }
    };
    platform::Director::instance().input().addKeyListener(listener, layer->node());
}

void StageUI::openEnergyShop() {
    if (node()->getChildByTag(g_UI_tag_StrengthUI) != nullptr) {
        return;
    }
    // The door returns the shop as a node, which goes into the tree, and as a screen, which the
    // entrance animation needs.
    DoorScreen shop = door::energyShop(node());
    node()->addChild(shop.node, 0, g_UI_tag_StrengthUI);
    UIUtil::runScaleInAction(shop.screen);
}

void StageUI::openUnlockOffer(int stageId) {
    if (node()->getChildByTag(g_UI_tag_ShopUnlockStageUI) != nullptr) {
        return;
    }
    DoorScreen offer = door::chapterUnlockOffer(node(), stageId);
    node()->addChild(offer.node, 0, g_UI_tag_ShopUnlockStageUI);
    UIUtil::runScaleInAction(offer.screen);
}

void StageUI::openExitDialog() {
    // StageSetUI adds its exit dialog to the map under the same tag, so Back does not open another
    // on top of that one.
    if (node()->getChildByTag(g_UI_tag_StageExitUI) != nullptr) {
        return;
    }
    NodePtr<StageExitUI> dialog = StageExitUI::create();
    node()->addChild(dialog, 0, g_UI_tag_StageExitUI);
    dialog->getRoot()->setAnchorPointInPlace({0.5f, 0});
    UIUtil::runScaleInAction(dialog.get());
}

// The order matters. The layers must exist before chapters and pictures go into them, and the
// total height is known only once the chapters are stacked. locateStages then sets the position
// that updateCurStagePos scrolls to, and the visibility is worked out last, from the final scroll
// position.
void StageUI::initMapUI() {
    addMapLayers();
    std::optional<int> current;
    if (g_mdata_c_stage != nullptr) {
        if (const auto row = g_mdata_c_stage->getById(GAME_DATA_INFO.curSelStage_t.value)) {
            current = static_cast<int>(row->getChapter());
        }
    }
    // Loading is asked for before the pictures are placed. placeImage copes with both cases: it
    // places a cached picture at once and waits for the event of any other.
    if (images_ != nullptr) {
        images_->loadTexturesAnsync(current);
    }
    const std::optional<float> height = addChapters(current);
    // A chapter could not be built: the lock piece, the scroll range and the positions below all
    // need the full height, so the set-up of the map ends here.
    if (!height) {
        return;
    }
    addLockPiece(*height);
    mapHeight_ = *height;
    // Set before updateCurStagePos moves the container, as the scroll range comes from this size.
    scrollView_->setInnerContainerSize({scrollView_->getContentSize().width, *height});
    regEvent(kScroll, ccScrolling::create(
                          [this](platform::ui::Widget*, WidgetEventKind) { updateChapterVisibility(); }));
    locateStages();
    updateCurStagePos();
    setCurStageTagAnimatePos();
    updateChapterVisibility();
    platform::WeakRef<platform::ui::Widget> self(node());
    // Runs once, after the delay. If the map is gone by then nothing is freed; otherwise the whole
    // running scene is searched, not the map alone.
    node()->scheduleOnce(
        [self](float) {
            if (self.get() != nullptr) {
                stageSweep::freeUnusedPictures(platform::Director::instance().getRunningScene());
            }
        },
        stageSweep::kDelaySeconds);
}

// Creates the layers of the scroll view from back to front: pictures at -1, behind the chapters,
// then armatures at 50, particles at 51, the figure at 60 and the marker on top. The figure stays
// hidden until it is given a position.
void StageUI::addMapLayers() {
    auto& director = platform::Director::instance();
    const platform::Size visible = director.getVisibleSize();
    getRoot()->setContentSize(visible);
    scrollView_ = seekWidgetByName<platform::ui::ScrollView>(kScroll);
    scrollView_->setContentSize(visible);

    imageLayer_ = platform::Node::create();
    // Pictures are placed in units of a 1024-wide map and the layer scales them to the design
    // width. With a width of 768 the scale would be 0.75, and a picture placed at 1536 would
    // appear at 1152.
    imageLayer_->setScale(g_resolutionSize.width / 1024.0f);
    armatureLayer_ = platform::Node::create();
    particleLayer_ = platform::Node::create();
    scrollView_->addChild(imageLayer_, -1);
    scrollView_->addChild(armatureLayer_, 50);
    scrollView_->addChild(particleLayer_, 51);
    figure_ = platform::Armature::create("Map_Common_Animation");
    if (figure_) {
        static_cast<platform::Armature*>(figure_.get())->getAnimation()->play("Map_Role_Animation");
        figure_->setVisible(false);
        scrollView_->addChild(figure_, 60, kFigureTag);
    }
    addCurStageTagAnimate();
}

// Stacks the chapters upwards, each on the running height y of those below it. Heights of 900 and
// 1000 put chapter 2 at 900 and chapter 3 at 1900. Returns the total height, or nothing as soon as
// a chapter lacks its layout or its decorations; the chapters added up to then stay in place.
std::optional<float> StageUI::addChapters(std::optional<int> current) {
    float y = 0;
    for (int c = 1; c <= max_chapter; ++c) {
        NodePtr<StageMapItemUI> item = StageMapItemUI::create(this, scrollView_, y, c);
        if (!item) {
            platform::logf(platform::LogLevel::Error, "stage map: chapter {} has no layout", c);
            return std::nullopt;
        }
        _chapterUIPos.push_back(y);
        item->setPosition(0, y);
        // Lower chapters lie in front of higher ones, so they cover the seam. The tag is the
        // chapter number, from which decorateLater finds the chapter's index.
        scrollView_->addChild(item, max_chapter - c, c);
        // The chapter's item is always the first element, which chapterItems and decorateLater
        // rely on. The list is shared because the delayed decoration adds to it later.
        auto list = std::make_shared<StageChapterList>();
        list->push_back({item, {}});
        _chapterUIList.push_back(list);
        const std::string_view decorations = chapterFileOf(stage_animation_config, c);
        if (decorations.empty()) {
            platform::logf(platform::LogLevel::Error, "stage map: chapter {} has no decorations", c);
            return std::nullopt;
        }
        // The last chapter gets no decorations, though the test above still requires an entry for
        // it.
        if (c < max_chapter) {
            // The chapter of the selected stage is decorated after 0.1 seconds and the others
            // after 0.3 seconds per chapter number, chapter 4 after 1.2. This spreads the parsing
            // over time instead of holding up the entering.
            decorateLater(decorations, y, list,
                          current && *current == c ? 0.1f : 0.3f * static_cast<float>(c));
        }
        y += item->getRoot()->getContentSize().height;
        // Each chapter takes two pictures and the first one an extra picture 0: chapter 1 has 0, 1
        // and 2, chapter 2 has 3 and 4, chapter 3 has 5 and 6.
        if (c == 1) {
            placeImage(0, c);
        }
        placeImage(2 * c - 1, c);
        placeImage(2 * c, c);
    }
    return y;
}

void StageUI::decorateLater(std::string_view decorations, float y,
                            const std::shared_ptr<StageChapterList>& list, float delay) {
    // The layers are held weakly because the parsing happens after a delay; if either is gone by
    // then, nothing is parsed.
    platform::WeakRef<platform::Node> armatures = armatureLayer_.get();
    platform::WeakRef<platform::Node> particles = particleLayer_.get();
    armatureLayer_->runAction(platform::Sequence::create(
        platform::DelayTime::create(delay),
        platform::CallFunc::create([file = std::string(decorations), armatures, particles, y, list, this] {
            if (armatures && particles) {
                StageAnimationParser::parse(file, armatures.get(), particles.get(), y, list);
                // New decorations of a hidden chapter start hidden.
                if (!shown_.empty() && !shown_[static_cast<std::size_t>(list->front().node->getTag() - 1)]) {
                    for (const StageChapterElement& e : *list) {
                        e.hide();
                    }
                }
            }
        })));
}

void StageUI::addLockPiece(float y) {
    // The closed-chapter piece's top-left corner stands at the map's top edge (its layout's root hangs
    // from its top-left), so that it hangs down over the top of the last chapter.
    auto lockPiece = StageMapItemLockUI::create(this);
    lockPiece->setPosition(0, y);
    scrollView_->addChild(lockPiece, max_chapter);
    if (g_mdata_c_uitext != nullptr) {
        if (const auto row = g_mdata_c_uitext->getById(kTextClosedChapter)) {
            UIUtil::reSetTextUISize(lockPiece->seekWidgetByName<platform::ui::TextBase>("01GKS_TiShitext"),
                                    row->getText());
        }
    }
}

// Finds the buttons of two stages: the selected one decides where the map scrolls to, the highest
// one where the marker and the figure stand. A stage whose row, chapter or button is missing
// leaves its position unchanged.
void StageUI::locateStages() {
    if (g_mdata_c_stage == nullptr) {
        return;
    }
    const GameDataInfo& d = GAME_DATA_INFO;
    const std::vector<uiBase*> items = chapterItems();
    // Returns the chapter with the button because the button's position counts from the chapter's
    // own bottom. A null button means that the stage could not be found.
    auto buttonOf = [&](std::int64_t stage) -> std::pair<int, platform::ui::Widget*> {
        const auto row = g_mdata_c_stage->getById(stage);
        const int chapter = row ? static_cast<int>(row->getChapter()) : 0;
        if (!row || chapter < 1 || chapter > static_cast<int>(items.size()) ||
            items[chapter - 1] == nullptr) {
            return {0, nullptr};
        }
        return {chapter, items[static_cast<std::size_t>(chapter - 1)]->seekWidgetByName(row->getMapbtn())};
    };
    if (auto [chapter, button] = buttonOf(d.curSelStage_t.value); button != nullptr) {
        saveCurStageScreenTagPos(chapter, button->getPositionY());
    }
    // Again now that every chapter's offset is known (a chapter draws before the map records it).
    if (auto [chapter, button] = buttonOf(d.curMaxStage_t.value); button != nullptr) {
        updateCurStageTagAnimatePos(chapter, button);
    }
    updateRolePos(static_cast<int>(d.curMaxStage_t.value));
}

// Puts one background picture on the image layer and enters it in its chapter's list, so that it
// is shown and hidden with the chapter. An index outside the manager's range is skipped, which
// lets addChapters ask without knowing how many pictures there are.
void StageUI::placeImage(int index, int chapter) {
    if (images_ == nullptr || index < 0 || index > images_->highestIndex()) {
        return;
    }
    const std::string path = images_->textures()[static_cast<std::size_t>(index)];
    const std::size_t list = static_cast<std::size_t>(chapter - 1);
    auto place = [this, index, list, path] {
        // This may run long after the call, once the picture is loaded. By then onExit may have
        // emptied the lists, so the index is tested again.
        if (!imageLayer_ || list >= _chapterUIList.size()) {
            return;
        }
        auto sprite = platform::Sprite::create(path);
        sprite->setAnchorPoint({0, 0});
        // Every picture is 512 units high, so picture 3 starts at 1536, before the layer's
        // scaling.
        sprite->setPosition(0, 512.0f * static_cast<float>(index));
        imageLayer_->addChild(sprite);
        _chapterUIList[list]->push_back({sprite, {}});
        // shown_ is empty until the first visibility pass, which then covers this picture as well.
        // After that a late picture has to take on its chapter's state itself.
        if (!shown_.empty() && !shown_[list]) {
            sprite->setVisible(false);
        }
    };
    if (platform::render::TextureCache::instance().hasTexture(path)) {
        place();
    } else {
        // The picture's path is also the name of the event awaited here.
        listen(path, [place](const platform::Value&) { place(); });
    }
}

// Recomputes which chapters are in view from their bottoms and the scroll position, and applies it
// to everything in their lists. Runs on every scroll event. The result stays in shown_ for
// pictures and decorations that arrive later.
void StageUI::updateChapterVisibility() {
    if (scrollView_ == nullptr) {
        return;
    }
    shown_ = stageMap::visibleChapters(_chapterUIPos, scrollView_->getInnerContainerPosition().y);
    for (std::size_t c = 0; c < shown_.size() && c < _chapterUIList.size(); ++c) {
        for (const StageChapterElement& e : *_chapterUIList[c]) {
            if (shown_[c]) {
                e.show();
            } else {
                e.hide();
            }
        }
    }
}

// Chapter 0 wraps to a huge index in the cast, so it counts as not shown, like a chapter past the
// end or any chapter before the first visibility pass.
bool StageUI::chapterShown(int chapter) const {
    const auto c = static_cast<std::size_t>(chapter - 1);
    return c < shown_.size() && shown_[c];
}

// Returns one entry per chapter in order, so that index 0 is chapter 1. An entry whose node is no
// uiBase is null, and callers have to test for it.
std::vector<uiBase*> StageUI::chapterItems() const {
    std::vector<uiBase*> items;
    for (const auto& list : _chapterUIList) {
        items.push_back(dynamic_cast<uiBase*>(list->front().node.get()));
    }
    return items;
}

// Turns a height within the chapter into one on the whole map: with the chapter's bottom at 900
// and y at 250, screenY_ becomes 1150.
void StageUI::saveCurStageScreenTagPos(int chapter, float y) {
    screenY_ = chapterOffset(chapter) + y;
}

float StageUI::chapterOffset(int chapter) const {
    const auto c = static_cast<std::size_t>(chapter - 1);
    // An item draws on entering, before the map has recorded its bottom: its offset is then the map's
    // running height, which is the last bottom recorded.
    return c < _chapterUIPos.size() ? _chapterUIPos[c] : (_chapterUIPos.empty() ? 0 : _chapterUIPos.back());
}

// The shine and the sparks hang on one node, so moving csbaview_ moves the whole marker. It is
// built before the chapters, which may already want to place it. Without the armature the marker
// has its sparks alone.
void StageUI::addCurStageTagAnimate() {
    if (scrollView_ == nullptr) {
        return;
    }
    csbaview_ = platform::Node::create();
    csbaview_->setPosition(0, 0);
    scrollView_->addChild(csbaview_, kMarkerZ, kMarkerTag);
    platform::ArmatureDataManager::instance().addArmatureFileInfo(
        std::string(g_name_animation_Common_UI_Animation));
    if (platform::RefPtr<platform::Armature> shine = platform::Armature::create("Common_UI_Animation")) {
        shine->getAnimation()->play("UI_Stage_Shine_Animation");
        csbaview_->addChild(shine, 0, kMarkerShineTag);
    }
    platform::RefPtr<platform::ParticleSystem> sparks = platform::ParticleSystem::create(kMarkerParticles);
    sparks->setPositionType(platform::ParticlePositionType::Relative);
    const platform::Size size = sparks->getContentSize();
    sparks->setPosition(size.width / 2, size.height / 2);
    sparks->setAnchorPoint({0.5f, 0.5f});
    sparks->setScale(0.5f);
    csbaview_->addChild(sparks, 0, kMarkerParticleTag);
}

// Remembers the button's place on the map in every case, but moves the marker there only if no
// gate claims it. The gate has precedence when a chapter waits, that chapter is below the last one
// and the gate's position is known.
void StageUI::updateCurStageTagAnimatePos(int chapter, platform::ui::Widget* button) {
    if (button == nullptr) {
        return;
    }
    tagLockPos_ = platform::Vec2{button->getPositionX(), button->getPositionY() + chapterOffset(chapter)};
    // While a chapter waits the marker keeps to the figure by the gate, whichever chapter draws last.
    const GameDataInfo& d = GAME_DATA_INFO;
    if (csbaview_ && !(d.lockStatus.value == 1 && d.unLockChapter.value < max_chapter && roleUnLockPos_)) {
        csbaview_->setPosition(*tagLockPos_);
    }
}

// Has an effect only while a chapter waits. The stand is a little left of x and above y: with x
// 400, y 300, w 200, h 100 and a chapter bottom at 900 it is 340 across and 1260 up.
void StageUI::saveCurStageTagAnimatePos(int chapter, float x, float y, float w, float h) {
    if (GAME_DATA_INFO.lockStatus.value != 1) {
        return;
    }
    roleUnLockPos_ = platform::Vec2{x - 0.3f * w, chapterOffset(chapter) + y + h * 0.6f};
    if (figure_) {
        figure_->setVisible(true);
    }
    // The chapters draw as they enter, after the map has placed the figure and the marker: both go to the
    // gate now.
    setCurStageTagAnimatePos();
}

void StageUI::updateCurStagePos() {
    if (scrollView_ == nullptr) {
        return;
    }
    const float view = scrollView_->getContentSize().height;
    // onEnter sets screenY_ to 0, so 0 means that no selected stage was located, and the map then
    // shows its bottom. Otherwise the stage's height, the view and the full height give the
    // position.
    const float target = screenY_ == 0 ? 0 : stageMap::centredContentY(screenY_, view, mapHeight_);
    scrollView_->setInnerContainerPosition({0, target});
}

// A positive count moves the container down, which brings higher parts of the map into view; 2
// lines move it by twice kWheelStep. Without a scroll view or with a count of 0 nothing moves.
void StageUI::scrollByWheel(float lines) {
    if (scrollView_ == nullptr || lines == 0) {
        return;
    }
    const platform::Vec2 at = scrollView_->getInnerContainerPosition();
    scrollView_->setInnerContainerPosition({at.x, at.y - lines * kWheelStep});
}

// Opens the frame for the endless mode and returns it. Returns null when the mode is still locked,
// when a window with the same tag is open already, or when the frame could not be built; only the
// locked case gives the player a message.
uiBase* StageUI::addChildSelEndlessUI() {
    if (GAME_DATA_INFO.curMaxStage_t.value < unLockEndlessMode) {
        if (g_gi != nullptr && g_gi->errorParser) {
            g_gi->errorParser->parse(ERROE_SERVER_CODE.ERR_NOOPENENDLESS);
        }
        return nullptr;
    }
    if (node()->getChildByTag(g_UI_tag_StageSelPropUI) != nullptr) {
        return nullptr;
    }
    auto frame = stageScrollFrame::create(this, StageId::Endless, 0);
    if (!frame) {
        return nullptr;
    }
    node()->addChild(frame, 999, g_UI_tag_StageSelPropUI);
    return frame.get();
}
