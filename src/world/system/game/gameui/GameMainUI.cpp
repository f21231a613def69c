/*
 * Runs the battle's HUD: it shows score, moves, goal and stars, turns touches into aiming events,
 * and opens the result screens. build charges the energy, seeds the labels from the game's figures
 * and wires the controls, leaving them disabled until startMode or a later enableAllButton. From
 * then on, data events update the labels, while touches and buttons send events out through the
 * game's event centre. Widgets are found through part, which remembers them by name.
 * resultCallBack ends the stage: a win saves the records, a loss leads to the continue offer or
 * the fail panel.
 */
#include "world/system/game/gameui/GameMainUI.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "config/GameNumbers.h"
#include "config/config.h"
#include "config/constName.h"
#include "config/gameConfig.h"
#include "framwork/mvc/viewBase/ccEvents.h"
#include "game.h"
#include "platform/anim/Armature.h"
#include "platform/audio/AudioEngine.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/input/InputDispatcher.h"
#include "platform/scene/ActionEase.h"
#include "platform/scene/Actions.h"
#include "platform/scene/Director.h"
#include "platform/scene/Sprite.h"
#include "platform/ui/Helper.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "resList.h"
#include "world/mdata/mdataManager.h"
#include "world/system/ScreenListen.h"
#include "world/system/achievement/AchieveLogic.h"
#include "world/system/game/gameui/FailBuyUI.h"
#include "world/system/game/gameui/GameMenuPauseUI.h"
#include "world/system/game/gameui/gmiResoutFrame.h"
#include "world/system/game/gameui/gmuiExitUI.h"
#include "world/system/game/gameui/gmuiStarUI.h"
#include "world/system/game/gameui/gmuiStartUI.h"
#include "world/system/game/gameui/gmuiTeachUI.h"
#include "world/system/game/gameui/propUI.h"
#include "world/system/game/logic/BubbleDataManager.h"
#include "world/system/game/logic/GameData.h"
#include "world/system/game/logic/Ruler.h"
#include "world/utils/GAME_DATA_INFO.h"
#include "world/utils/UIUtil.h"
#include "world/utils/userDefaultData.h"

namespace {

using platform::Value;
using platform::Vec2;
using platform::ui::Widget;

constexpr float kLayoutWidth = 1440;
constexpr float kHalfDesignWidth = 540;  // half of g_resolutionSize's 1080
// The prop slots: rainbow ball, fire ball and magic wand, slot n holding prop kFirstProp + n.
constexpr int kFirstProp = PropId::Rainbow;
constexpr int kSlots = 3;

// Type 1 and unknown types share the default icon; setUpCounters also passes 1 when there is no
// stage row.
const char* goalIcon(int stageType) {
    switch (stageType) {
        case 2:
            return "Battle/Image/Battle_icon_youling_00.png";
        case 3:
            return "Battle/Image/Battle_icon_zhuazi_00.png";
        case 4:
            return "Battle/Image/Battle_icon_nvwu_00.png";
        default:
            return "Battle/Image/Battle_icon_liangguang_00.png";
    }
}

float visibleWidth() {
    return platform::Director::instance().getVisibleSize().width;
}

// Null without a running game or its figures. The callers test for that and fall back to zeros, so
// the HUD can be built without a battle.
GameData* figures() {
    return g_gi != nullptr ? g_gi->gameData.get() : nullptr;
}

void announce(std::string_view event, Value fields) {
    // Without an event centre the event is dropped silently; callers need no check of their own.
    if (g_gi == nullptr || !g_gi->eventCenter) {
        return;
    }
    const Value& name = fields.get("name");
    if (!name.isText() || name.textRef() != event) {  // a reused record keeps its name
        fields.set("name", Value(event));
    }
    g_gi->eventCenter->dispatchEvent(fields);
}

void commitEnergy() {
    // The energy is sent as an absolute amount, not as a change, so a later commit makes up for
    // one skipped while offline. A negative amount goes out as 0.
    if (g_connetNetStatus && g_gi != nullptr) {
        const GameDataInfo& d = GAME_DATA_INFO;
        g_gi->sendRequest("gsCommitSprite",
                          Value::record({{"roleid", std::to_string(d.roleid_t.value)},
                                         {"spirit", std::max<std::int64_t>(0, d.curEnergy_t.value)}}));
    }
}

void saveEnergy() {
    if (g_gi != nullptr && g_gi->_ud) {
        g_gi->_ud->setInteger_Value(GAME_DATA_INFO.curEnergy_t, GAME_DATA_INFO.curEnergy_t.value);
    }
}

// The energy give-back without the save: the win writes it with its batch.
std::int64_t giveEnergyBack() {
    GameDataInfo& d = GAME_DATA_INFO;
    const std::int64_t old = d.curEnergy_t.value;
    if (d.curEnergy_t.value < max_spirit) {
        ++d.curEnergy_t.value;
    }
    // Reaching the cap ends the timed refill, so its fields are zeroed. From max_spirit - 1 the
    // energy rises to max_spirit and the timers are cleared; from max_spirit - 2 one is added and
    // the timers run on. An amount above the cap is cut back to it.
    if (d.curEnergy_t.value >= max_spirit) {
        d.curEnergy_t.value = max_spirit;
        d.restoreER_Time_t.value = 0;
        d.curEnergyTime_t.value = 0;
        d.isRestoreEnergy_t.value = 0;
        d.restoreEnergy_Time_t.value = 0;
    }
    // The amount from before the change, which the callers put in the energy event beside the new
    // one.
    return old;
}

}  // namespace

NodePtr<GameMainUI> GameMainUI::create(int stageId) {
    NodePtr<GameMainUI> hud = uiBase::create<GameMainUI>(g_name_json_02_JieMian);
    hud->build(stageId);
    return hud;
}

GameMainUI::GameMainUI() = default;
GameMainUI::GameMainUI(std::string prefix) : prefix_(std::move(prefix)) {}
GameMainUI::~GameMainUI() {
    // A HUD that never entered a scene never ran its exit: its listeners go with it, before its parts
    // that they call into.
    releaseListeners();
}

float GameMainUI::layoutShift() {
    // Half the difference between screen and layout: a 1080-wide screen gives -180, a 1440-wide
    // one 0.
    return (visibleWidth() - kLayoutWidth) / 2;
}

void GameMainUI::build(int stageId) {
    // Set before the parts are built, because the pause menu, the exit dialog and the saved
    // records all take the stage from this field.
    _cpLevel = stageId;
    GAME_DATA_INFO.curSelStage_t.value = stageId;
    _buttonEnabled = false;
    // The layout is 1440 wide: its middle stands in the middle of the screen, so on a 1080-wide screen
    // the board panel (at 180 in the layout) lies at the screen's left edge, where the scene draws.
    getRoot()->setPositionX(layoutShift());
    // How far a centred 1080-wide area stands from the screen's left edge: 0 on a 1080-wide
    // screen, 180 on a 1440-wide one.
    _gpdist = visibleWidth() / 2 - kHalfDesignWidth;

    if (g_gi != nullptr && g_gi->eventCenter) {
        counters_ = std::make_unique<BubbleDataManager>(g_gi->eventCenter);
        counters_->init();
    }
    const GameData* data = figures();
    // The game's figures decide whether this play is free; without figures it is charged like a
    // normal one.
    spendEnergy(data != nullptr && data->_isFree);
    setUpCounters();
    setUpBackground();
    setUpPropSlots();
    wireControls();
    // Comes after the slots and controls exist, so the ban event goes out when the prop buttons
    // are already in place. This is the strong form: the end of a touch cannot lift it.
    disableAllButton();
    updateGameTimes();
}

// ---- Figures ----

void GameMainUI::setUpCounters() {
    GameData* data = figures();
    // The score is taken from the figures rather than from zero, so a HUD built over a battle with
    // points already scored starts right.
    m_Scroe = data != nullptr ? data->getScore() : 0;
    listen(g_name_event_data_score, [this](const Value& e) { onScore(e.get("value").asInt()); });
    listen(g_name_event_data_moves,
           [this](const Value& e) { onMoves(static_cast<int>(e.get("value").asInt())); });
    listen(g_name_event_data_progress,
           [this](const Value& e) { onProgress(static_cast<int>(e.get("value").asInt())); });

    // The conditional yields an optional of its own, which the reference keeps alive to the end of
    // the function; row is therefore a local value and does not follow later changes of the stage.
    const auto& row = data != nullptr ? data->getSceneInfo() : std::nullopt;
    part<platform::ui::Layout>("TiaoJianpanel")->setBackGroundImage(goalIcon(row ? row->getType() : 1));
    // A release stage has one goal, so its label starts at 0/1 whatever the figures say;
    // onProgress later turns it to 1/1.
    const bool release = row && row->getType() == StageType::Release;
    const int target = release ? 1 : (row ? data->getTarget() : 0);
    const int progress = release ? 0 : (data != nullptr ? data->getProgress() : 0);
    part<platform::ui::TextBase>("ShuZiTiaoJianlabel")
        ->setString(std::to_string(progress) + "/" + std::to_string(target));
    part<platform::ui::TextBase>("DenFenlabel")->setString(std::to_string(m_Scroe));
    onMoves(data != nullptr ? data->getMoves() : 0);
    // The two scalings multiply to 1 (1.5 × 1/1.5), so the pulse returns to its starting size and
    // does not drift. It runs while the label is hidden too, which saves onMoves from starting and
    // stopping it.
    Widget* red = part("BuShu01label");
    red->runAction(platform::RepeatForever::create(platform::Sequence::create(
        platform::ScaleBy::create(0.3f, 1.5f), platform::ScaleBy::create(0.3f, 1 / 1.5f))));

    // The star marks along the bar, each at its threshold's share of the three-star score.
    if (row && row->getScore3() > 0) {
        starShare_ = {row->getScore1() / row->getScore3() * 100, row->getScore2() / row->getScore3() * 100,
                      100};
    } else {
        // Without a three-star score the marks gather at the end of the bar. onScore awards no
        // star in that case, so these shares serve for placing the marks.
        starShare_ = {100, 100, 100};
    }
    Widget* bar = part("HuaDongTiaoslider");
    const platform::Size size = bar->getContentSize();
    for (int k = 0; k < 3; ++k) {
        NodePtr<gmuiStarUI> mark = gmuiStarUI::create();
        mark->showStar(false);
        // The mark's own half size is subtracted because setPosition is given its corner. For a
        // bar 1000 wide, a mark 40 wide and a share of 50, x is 0.9 × 1000 × 0.5 - 20 = 430.
        const platform::Size own = mark->getContentSize();
        // The mark's centre on the bar's line at its share of 90 % of the bar, a little below its middle.
        mark->setPosition(0.9f * size.width * static_cast<float>(starShare_[k]) / 100 - own.width / 2,
                          size.height / 2 - own.height / 2 - 0.16f * size.height);
        bar->addChild(mark, 5);
        // A plain pointer: the bar holds the mark as its child, so the pointer is good as long as
        // the mark stays there.
        starUI_[k] = mark.get();
    }
    // Must come last: it compares the score with starShare_ and hands starUI_ to lightStar, both
    // filled just above. A starting score past a threshold lights its star at once.
    onScore(m_Scroe);
}

void GameMainUI::setUpBackground() {
    const GameData* data = figures();
    const auto& row = data != nullptr ? data->getSceneInfo() : std::nullopt;
    auto* back = part<platform::ui::Layout>("BeiJingpanel");
    if (row && !row->getPic().empty()) {
        back->setBackGroundImage(row->getPic());
        if (platform::Sprite* picture = back->getBackGroundImageRenderer()) {
            const platform::Size size = picture->getContentSize();
            // The guard keeps the scale from dividing by zero when the picture has no size. A
            // picture 720 wide is scaled by 2 to fill the 1440 layout; the height follows in
            // proportion.
            if (size.width > 0) {
                back->setContentSize(size);
                back->setAnchorPoint({0.5f, 0.5f});
                back->setScale(kLayoutWidth / size.width);
            }
        }
    }
}

void GameMainUI::setUpPropSlots() {
    std::vector<int> candidates;
    // Taken by reference because propUI::create receives the record's address: it has to point at
    // the entry in GAME_DATA_INFO, not at a loop copy that ends with the iteration.
    for (PropInfo& record : GAME_DATA_INFO.propInfos_t.value) {
        const int slot = static_cast<int>(record.propType) - kFirstProp;
        if (slot < 0 || slot >= kSlots) {
            continue;
        }
        Widget* panel = propPanel(slot);
        // The slot number doubles as the button's tag, which is how a second record of the same
        // prop is noticed.
        if (panel->getChildByTag(slot) != nullptr) {
            continue;  // a prop listed twice keeps its first record
        }
        NodePtr<propUI> button = propUI::create(this, &record);
        const platform::Size size = button->getContentSize();
        button->setPosition(-0.3f * size.width, -0.05f * size.height);
        button->setTag(slot);
        panel->addChild(button);
        // A prop can be hinted at when the player owns at least one and it is unlocked.
        if (record.propSum > 0 && record.propActive == 1) {
            candidates.push_back(slot);
        }
    }
    setUpPropHint(candidates);
}

void GameMainUI::setUpPropHint(const std::vector<int>& candidates) {
    GameDataInfo& d = GAME_DATA_INFO;
    // The hint needs both flags set and something to point at. The empty test also protects the
    // random draw below, whose upper end would otherwise be -1.
    if (!d.maxLevelResult_t.value || !d.promptPropUserGaming_t.value || candidates.empty()) {
        return;
    }
    if (g_gi != nullptr && g_gi->_ud) {
        g_gi->_ud->setInteger_Value(d.promptPropUserTag_t, 1);
    }
    // Both flags are cleared as soon as the hint is shown, so the next HUD does not repeat it
    // unless other code sets them again.
    d.promptPropUser_t.value = false;
    d.promptPropUserGaming_t.value = false;
    const int n = candidates[platform::Random::shared().nextInt(0, static_cast<int>(candidates.size()) - 1)];
    // Remembered so that removePromptPorpUserTag can find the panel and the tag of this hint.
    pPUT = n;
    Widget* panel = propPanel(n);
    auto holder = platform::Node::create();
    holder->setPosition(panel->getContentSize().width * 0.45f, panel->getContentSize().height * 0.63f);
    auto hint = platform::Armature::create("Common_UI2_Animation");
    hint->setScale(1.05f);
    hint->getAnimation()->play("UI_Item_Prompt_Ani");
    holder->addChild(hint);
    panel->addChild(holder, kPropHintTag + n, kPropHintTag + n);
}

Widget* GameMainUI::propPanel(int slot) const {
    // The number has two digits: slot 0 is DaoJu00panel, slot 2 is DaoJu02panel. part then adds
    // the prefix.
    char name[32];
    std::snprintf(name, sizeof name, "DaoJu%02dpanel", slot);
    return part(name);
}

void GameMainUI::removePromptPorpUserTag() {
    if (!pPUT) {
        return;
    }
    char name[32];
    std::snprintf(name, sizeof name, "DaoJu%02dpanel", *pPUT);
    // Searched directly, with a null test, so a layout without the panel still gets its hint index
    // cleared.
    if (Widget* panel = platform::ui::Helper::seekWidgetByName(getRoot(), prefix_ + name)) {
        panel->removeChildByTag(kPropHintTag + *pPUT);
    }
    // Gone for good: the next touch (every move of a drag) has nothing to look for.
    pPUT.reset();
}

void GameMainUI::onScore(std::int64_t score) {
    part<platform::ui::TextBase>("DenFenlabel")->setString(std::to_string(score));
    m_Scroe = score;
    const GameData* data = figures();
    const auto& row = data != nullptr ? data->getSceneInfo() : std::nullopt;
    const double top = row && row->getScore3() > 0 ? row->getScore3() : 0;
    // Percent of the three-star score, the same scale as starShare_: 4500 of 10000 gives 45. It
    // may exceed 100, so the slider's value is clamped below.
    const double share = top > 0 ? static_cast<double>(score) / top * 100 : 0;
    // Pointers to the three flags, so the loop can set the members themselves. A flag once set
    // stays set, and a star is neither counted nor animated twice, even if the score falls and
    // rises again.
    bool* won[3] = {&start1Statue, &start2Statue, &start3Statue};
    for (int k = 0; k < 3; ++k) {
        if (top <= 0 || share < starShare_[k] || *won[k]) {
            continue;
        }
        *won[k] = true;
        ++starLevel;
        // Star animations start in order, at least a second apart.
        const double now = platform::Director::instance().getTotalTime();
        float delay = 0;
        if (starLevel > 1 && now - starTime < 1) {
            starTime += 1;
            delay = static_cast<float>(starTime - now);
        } else {
            starTime = now;
        }
        // The number passed is the count of stars won so far, which selects the sound; the mark is
        // the one whose threshold was crossed.
        lightStar(starLevel, starUI_[k], delay);
    }
    part<platform::ui::Slider>("HuaDongTiaoslider")
        ->setPercent(static_cast<float>(std::clamp(share, 0.0, 100.0)));
}

void GameMainUI::lightStar(int number, gmuiStarUI* mark, float delay) {
    Widget* panel = part("XingXianShipanel");
    auto holder = platform::Node::create();
    holder->setPosition(panel->getContentSize().width / 2, panel->getContentSize().height / 2);
    panel->addChild(holder, 20);
    // The steps below run after a delay and over several animations, during which the HUD may be
    // closed. They hold weak references and test them again at each stage.
    platform::WeakRef<platform::Node> weakHolder(holder.get());
    platform::WeakRef<platform::ui::Widget> weakMark(mark != nullptr ? mark->node() : nullptr);
    platform::WeakRef<platform::Node> weakPanel(panel);
    auto comeOut = [weakHolder, weakMark, weakPanel, number] {
        platform::Node* h = weakHolder.get();
        if (h == nullptr) {
            return;
        }
        auto armature = platform::Armature::create("02_QiuChuXian_Animation");
        h->addChild(armature);
        armature->getAnimation()->play("UI_Star_ComeOut_Animation", -1, 0);
        platform::audio::AudioEngine::instance().playEffect(
            std::string(resListValue("g_name_music_affair_star_get_0" + std::to_string(number)).value_or("")),
            false);
        platform::WeakRef<platform::Node> weakArmature(armature.get());
        armature->getAnimation()->setMovementEventCallFunc(
            [weakHolder, weakMark, weakPanel, weakArmature](
                platform::Armature*, platform::MovementEventType type, const std::string&) {
                // The callback also hears other movement events, such as the start; flying off on
                // those would launch the star too early or more than once.
                if (type != platform::MovementEventType::Complete) {
                    return;
                }
                platform::Node* hold = weakHolder.get();
                if (auto* a = dynamic_cast<platform::Armature*>(weakArmature.get())) {
                    a->getAnimation()->stop();
                    // The armature is hidden, not removed, inside its own callback; it is
                    // destroyed together with the holder at the end of the flight.
                    a->setVisible(false);
                }
                if (hold == nullptr || weakPanel.get() == nullptr) {
                    return;
                }
                hold->addChild(platform::Sprite::create("CommonRes/Image/Common_icon_star.png"));
                // The holder's own position is the fallback, so without a mark the star plays out
                // its ending in place.
                Vec2 target = hold->getPosition();
                if (platform::ui::Widget* m = weakMark.get()) {
                    const platform::Size size = m->getContentSize();
                    // The mark sits in the slider and the holder in the panel, so the mark's
                    // centre goes through world coordinates into the panel's, which MoveTo on the
                    // holder needs.
                    target = weakPanel.get()->convertToNodeSpace(
                        m->convertToWorldSpace({size.width / 2, size.height / 2}));
                }
                auto light = platform::CallFunc::create([weakMark] {
                    if (auto* star = dynamic_cast<gmuiStarUI*>(weakMark.get())) {
                        star->showStar(true);
                    }
                });
                // In the first second the star moves, shrinks to a quarter and turns twice. It
                // then swells by 2.6 for 0.3 s (0.25 to 0.65) and shrinks back in 0.1 s. At about
                // 1.4 s the mark lights up, and the holder removes itself last, taking the picture
                // with it.
                hold->runAction(platform::Spawn::create(
                    platform::Sequence::create(
                        platform::EaseIn::create(platform::MoveTo::create(1.0f, target), 0.6f),
                        platform::ScaleBy::create(0.3f, 2.6f), platform::ScaleBy::create(0.1f, 1 / 2.6f),
                        std::move(light), platform::RemoveSelf::create()),
                    platform::ScaleBy::create(1.0f, 0.25f), platform::RotateBy::create(1.0f, 720)));
            });
    };
    holder->runAction(platform::Sequence::create(platform::DelayTime::create(delay),
                                                 platform::CallFunc::create(std::move(comeOut))));
}

void GameMainUI::onMoves(int moves) {
    auto* white = part<platform::ui::TextBase>("BuShu00label");
    auto* red = part<platform::ui::TextBase>("BuShu01label");
    // kRedMoves itself already counts as low. The text goes to the label about to be shown; the
    // hidden one keeps its old number until the count returns to its range.
    const bool low = moves <= kRedMoves;
    (low ? red : white)->setString(std::to_string(moves));
    white->setVisible(!low);
    red->setVisible(low);
}

void GameMainUI::onProgress(int value) {
    auto* label = part<platform::ui::TextBase>("ShuZiTiaoJianlabel");
    const GameData* data = figures();
    const auto& row = data != nullptr ? data->getSceneInfo() : std::nullopt;
    // Here value is the number of free cells around the ghost: 5 shows 0/1 and 6 shows 1/1.
    if (row && row->getType() == StageType::Release) {
        // Free once all six cells around the ghost are.
        label->setString(value >= 6 ? "1/1" : "0/1");
        return;
    }
    const int target = row ? data->getTarget() : 0;
    // The figures are preferred to the event's value, and the result is capped at the target: 12
    // of 10 is shown as 10/10.
    const int progress = std::min(data != nullptr ? data->getProgress() : value, target);
    label->setString(std::to_string(progress) + "/" + std::to_string(target));
}

// ---- Controls ----

void GameMainUI::wireControls() {
    disablePauseButton();
    // The swap reacts to the start of the press, while the pause button below waits for a full
    // click.
    regEvent(prefix_ + "HuanQiupanel", ccBegin::create([this](Widget*, WidgetEventKind) {
                 if (!_buttonEnabled) {
                     return;
                 }
                 removePromptPorpUserTag();
                 dispatch(g_name_event_ui_exchangeBall);
             }));
    part<platform::ui::Layout>("FaShepanel")->removeBackGroundImage();
    regEvent(prefix_ + "SheZhibutton", ccClick::create([this](Widget*, WidgetEventKind) {
                 if (!_buttonEnabled) {
                     return;
                 }
                 removePromptPorpUserTag();
                 // Hidden while the pause menu is open; showMenuBtnUI brings it back.
                 part("SheZhibutton")->setVisible(false);
                 node()->addChild(GameMenuPauseUI::create(this, _cpLevel));
             }));
    UIUtil::registButtonMusic(this, prefix_ + "SheZhibutton");

    auto touch_listener = platform::TouchListener::create();
    touch_listener->setSwallowTouches(true);
    touch_listener->onTouchBegan = [this](platform::Touch& t, platform::TouchEvent&) {
        // touchBegan sets claimed when the touch starts an aim. Other touches are returned
        // unclaimed, so this listener follows no further moves of theirs.
        bool claimed = false;
        touchBegan(t, claimed);
        return claimed;
    };
    touch_listener->onTouchMoved = [this](platform::Touch& t, platform::TouchEvent&) {
        // Only the finger that started the aim may move it; a second finger has another id and is
        // ignored.
        if (!_rootHitted || t.getId() != _rootHitID) {
            return;
        }
        removePromptPorpUserTag();
        // One record serves every move of the drag (a move comes every frame): only its numbers change.
        const Vec2 at = toBoardPanel(t.getLocation());
        if (_moveEvent.isNil()) {
            _moveEvent = Value::record({{"position", Value::record({{"x", at.x}, {"y", at.y}})}});
        } else {
            // position refers to the record inside _moveEvent, so writing through it is enough and
            // nothing is set back. A listener that keeps the event sees its numbers change with
            // the next move, so it should read them during the dispatch.
            Value position = _moveEvent.get("position");
            position.set("x", at.x);
            position.set("y", at.y);
        }
        dispatch(g_name_event_ui_moveddrawline, _moveEvent);
    };
    touch_listener->onTouchEnded = [this](platform::Touch& t, platform::TouchEvent&) { touchEnded(t); };
    // A cancelled touch must end the aim as well: otherwise _rootHitted would stay set, touchBegan
    // would refuse later touches and the buttons would stay off.
    touch_listener->onTouchCancelled = [this](platform::Touch& t, platform::TouchEvent&) { touchEnded(t); };
    platform::Director::instance().input().addTouchListener(touch_listener, getRoot());
    keepInputListener(touch_listener);

    auto key_listener = platform::KeyListener::create();
    key_listener->onKeyReleased = [this](platform::KeyCode key, platform::KeyEvent& event) {
        // While the buttons are off, any released key is consumed here, so the back key cannot
        // open the exit dialog during an aim or before play starts.
        if (!_buttonEnabled) {
            event.stopPropagation();
            return;
        }
        if (key != platform::KeyCode::Back) {
            return;
        }
        event.stopPropagation();
        // The tag marks an open exit dialog, so pressing back again does not stack a second one.
        if (node()->getChildByTag(kExitDialogTag) != nullptr) {
            return;
        }
        node()->addChild(gmuiExitUI::create(node(), _cpLevel), 0, kExitDialogTag);
    };
    platform::Director::instance().input().addKeyListener(key_listener, node());
    keepInputListener(key_listener);
}

void GameMainUI::keepInputListener(platform::RefPtr<platform::EventListener> listener) {
    // The closure owns a reference to the listener, which keeps it alive until the closure has
    // removed it from the dispatcher.
    keepListener([listener = std::move(listener)] {
        platform::Director::instance().input().removeListener(listener.get());
    });
}

void GameMainUI::touchBegan(platform::Touch& touch, bool& claimed) {
    // One aim at a time: while a finger holds it, further touches are turned away unclaimed.
    if (_rootHitted) {
        return;
    }
    const Vec2 point = touch.getLocation();
    Widget* root = getRoot();
    // A point inside the root but cut off by a clipping parent is not visible, so it does not
    // count as a hit.
    if (!root->hitTest(point) || !root->isClippingParentContainsPoint(point)) {
        return;
    }
    _rootHitted = true;
    _rootHitID = touch.getId();
    removePromptPorpUserTag();
    const Vec2 at = toBoardPanel(point);
    // The assistant is paused before the line starts, and touchEnded resumes it before the line
    // ends; the two functions have to stay paired.
    dispatch(g_name_event_bulletController_setAssistantPause);
    dispatch(g_name_event_ui_startdrawline,
             Value::record({{"position", Value::record({{"x", at.x}, {"y", at.y}})}}));
    // The weak form, matched by the weak enable in touchEnded: a touch made while the buttons are
    // strongly disabled does not switch them on when it ends.
    disableAllButton(true);
    claimed = true;
}

void GameMainUI::touchEnded(platform::Touch& touch) {
    if (!_rootHitted || touch.getId() != _rootHitID) {
        return;
    }
    removePromptPorpUserTag();
    // The finger is released before the events go out, so a handler that leads to a new touch
    // finds the HUD ready for it.
    _rootHitted = false;
    _rootHitID = 0;
    const Vec2 at = toBoardPanel(touch.getLocation());
    dispatch(g_name_event_bulletController_setAssistantResume);
    dispatch(g_name_event_ui_endeddrawline,
             Value::record({{"position", Value::record({{"x", at.x}, {"y", at.y}})}}));
    enableAllButton(true);
}

void GameMainUI::disableAllButton(bool weak) {
    // A strong call is remembered until a strong enable. If a result or a lesson disables the
    // buttons strongly during a drag, the end of that drag leaves them off.
    if (!weak) {
        strongDisableButton = true;
    }
    _buttonEnabled = false;
    dispatch(g_name_event_ui_banPropUi, Value::record({{"state", true}}));
    dispatch(g_name_event_ui_close_pause, Value::record({{"state", true}}));
    disablePauseButton();
}

void GameMainUI::enableAllButton(bool weak) {
    // A weak enable gives way to a strong disable; a strong one clears the mark and switches the
    // buttons on in either case.
    if (weak && strongDisableButton) {
        return;
    }
    strongDisableButton = false;
    _buttonEnabled = true;
    dispatch(g_name_event_ui_banPropUi, Value::record({{"state", false}}));
    Widget* pause = part("SheZhibutton");
    pause->setEnabled(true);
    pause->setBright(true);
}

void GameMainUI::disablePauseButton() {
    Widget* pause = part("SheZhibutton");
    pause->setEnabled(false);
    pause->setBright(false);
}

void GameMainUI::showMenuBtnUI() {
    part("SheZhibutton")->setVisible(true);
}

void GameMainUI::continueMode() {
    // Undoes the disablePauseButton of resultCallBack after a bought continuation. It leaves
    // _buttonEnabled and the strong mark as they are.
    Widget* pause = part("SheZhibutton");
    pause->setEnabled(true);
    pause->setBright(true);
}

// ---- Start of play ----

void GameMainUI::startMode() {
    const GameData* data = figures();
    const auto& row = data != nullptr ? data->getSceneInfo() : std::nullopt;
    // The demo banner takes precedence over the stage's lesson. With either one the buttons go off
    // strongly; with neither, play is open at once and the finish event goes out from here.
    if (g_show_start_demo) {
        disableAllButton();
        gmuiStartUI* banner = gmuiStartUI::shared();
        // The banner is a shared object, so it is bound to this HUD before it is added to the
        // tree.
        banner->preinit(this);
        node()->addChild(banner->nodeRef());
    } else if (row && row->getIfguide() == 1) {
        disableAllButton();
        node()->addChild(gmuiTeachUI::create(this, *row));
    } else {
        enableAllButton();
        dispatch(g_name_event_ui_startUIFinish);
    }
    // This lights the pause button in all three cases, but its click handler still returns early
    // until _buttonEnabled is true.
    Widget* pause = part("SheZhibutton");
    pause->setEnabled(true);
    pause->setBright(true);
}

void GameMainUI::addOneTeachAnimate() {
    Widget* panel = part("XingXianShipanel");
    // Both sources give a point in the board panel's coordinates, which is why it is converted
    // from that panel to world and then into the panel that holds the hint.
    const Vec2 launcher =
        g_gi != nullptr && g_gi->ruler ? g_gi->ruler->getCurrentBulletBornPosition() : getCurrentBuleltPos();
    auto holder = platform::Node::create();
    holder->setPosition(panel->convertToNodeSpace(getGameMapPanel()->convertToWorldSpace(launcher)));
    auto hint = platform::Armature::create("Common_UI_Animation");
    hint->getAnimation()->play("UI_Teach_Show_Animation");
    holder->addChild(hint);
    // Removing the earlier hint first keeps at most one on screen, so a repeated call moves the
    // hint instead of adding another.
    panel->removeChildByTag(kTapHintTag);
    panel->addChild(holder, 10000, kTapHintTag);
}

void GameMainUI::removeTeachAnimate() {
    part("XingXianShipanel")->removeChildByTag(kTapHintTag);
}

// ---- Geometry ----

Widget* GameMainUI::getGameMapPanel() const {
    return part("XianShiQiupanel");
}

Widget* GameMainUI::part(std::string_view name) const {
    // The full name, with this HUD's prefix, is the key, so a HUD with another prefix finds its
    // own widgets.
    const std::string_view full = partName(name);
    for (KeptPart& kept : keptParts_) {
        if (kept.name == full) {
            Widget* widget = kept.widget.get();
            // A remembered widget that was destroyed or taken out of its parent is searched for
            // again. This lets a layout part be replaced without telling the HUD.
            if (widget == nullptr || widget->getParent() == nullptr) {
                widget = seekWidgetByName(full);
                kept.widget = widget;
            }
            return widget;
        }
    }
    Widget* widget = seekWidgetByName(full);
    // A failed search is kept as well; its null reference makes the next call search again, so a
    // widget added later is still found.
    keptParts_.push_back({std::string(full), widget});
    return widget;
}

Widget* GameMainUI::getGameBulletPanel() const {
    return part("FaShepanel");
}

Widget* GameMainUI::getCharacterPanel() const {
    return part("JueSepanel");
}

Vec2 GameMainUI::toBoardPanel(Vec2 world) const {
    return getGameMapPanel()->convertToNodeSpace(world);
}

Vec2 GameMainUI::slotPoint(std::string_view name, bool centre) const {
    // The widget's own point in its parent, placed where the screen shows it: the layout's root already
    // stands shifted by (W - 1440) / 2, which is the x shift the slots need.
    Widget* widget = part(name);
    const platform::Size size = widget->getContentSize();
    // The bullet slots use the widget's centre. The moves label uses its anchor point, which stays
    // put when the text, and with it the label's size, changes.
    const Vec2 own = centre ? Vec2{size.width / 2, size.height / 2} : widget->getAnchorPointInPoints();
    return toBoardPanel(widget->convertToWorldSpace(own));
}

Vec2 GameMainUI::getCurrentBuleltPos() const {
    return slotPoint("FaSheQiupanel", true);
}

Vec2 GameMainUI::getPrepareBulletPos() const {
    return slotPoint("BeiXuanQiupanel", true);
}

Vec2 GameMainUI::getMovesDisplayPos() const {
    return slotPoint("BuShu00label", false);
}

Vec2 GameMainUI::getMagicArraysPos() const {
    return slotPoint("HuanQiupanel", true);
}

Vec2 GameMainUI::getTargetPos() const {
    Widget* goal = part("TiaoJianpanel");
    const platform::Size size = goal->getContentSize();
    // In world coordinates, unlike the slot positions above, which are in the board panel's; a
    // caller must not mix the two.
    return goal->convertToWorldSpace({size.width / 2, size.height / 2});
}

float GameMainUI::getLimitLine() const {
    Widget* frame = part("BuZhenpanel");
    // The world height of the frame's lower edge; getTopLine gives the upper edge in the same way.
    return frame->convertToWorldSpace({0, 0}).y;
}

float GameMainUI::getTopLine() const {
    Widget* frame = part("BuZhenpanel");
    return frame->convertToWorldSpace({0, frame->getContentSize().height}).y;
}

// ---- Pot labels ----

void GameMainUI::initPotText() {
    // Cleared first, so a second call does not leave ten entries; showPotText and hidePotText do
    // nothing unless there are exactly five.
    _potText.clear();
    for (int i = 1; i <= 5; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "FenShu%02dlabel", i);
        auto* label = part<platform::ui::TextBase>(name);
        label->setVisible(false);
        _potText.push_back(label);
    }
    // Zero stands for no multiple shown yet.
    _lastMulti = 0;
}

void GameMainUI::showPotText(const std::array<int, 5>& scores, int multiple) {
    // While the labels are visible, a call with the same multiple returns early and spares the
    // text updates; a new multiple rewrites all five. A score of 100 at multiple 2 reads 200.
    if (_potText.size() != 5 || (_potText[0]->isVisible() && multiple == _lastMulti)) {
        return;
    }
    for (std::size_t i = 0; i < 5; ++i) {
        _potText[i]->setVisible(true);
        _potText[i]->setString(std::to_string(scores[i] * multiple));
    }
    _lastMulti = multiple;
}

void GameMainUI::hidePotText() {
    // The five labels are shown and hidden together, so the first one speaks for all.
    if (_potText.size() != 5 || !_potText[0]->isVisible()) {
        return;
    }
    for (auto* label : _potText) {
        label->setVisible(false);
    }
}

// ---- Events ----

void GameMainUI::listen(std::string_view event, std::function<void(const Value&)> handler) {
    if (g_gi == nullptr || !g_gi->eventCenter) {
        return;
    }
    // The HUD may go without ever entering a scene: the listener checks it still exists.
    platform::WeakRef<platform::ui::Widget> self(node());
    screenListen::onEvent(*this, event, [self, handler = std::move(handler)](const Value& e) {
        if (self.get() != nullptr) {
            handler(e);
        }
    });
}

void GameMainUI::dispatch(std::string_view event, Value fields) {
    announce(event, std::move(fields));
}

void GameMainUI::onExit() {
    // The destructor releases the listeners too, so this has to be harmless when done twice.
    releaseListeners();
}

// ---- Energy, play count and records ----

void GameMainUI::spendEnergy(bool freePlay) {
    GameDataInfo& d = GAME_DATA_INFO;
    // With unlimited energy nothing is charged, saved or announced.
    if (d.infiniteSpriteStatus.value != 0) {
        return;
    }
    const std::int64_t old = d.curEnergy_t.value;
    // A free play skips the charge but still commits, saves and announces, with old and value
    // equal. A paid one goes, for example, from 5 to 4 and announces both numbers.
    if (!freePlay) {
        --d.curEnergy_t.value;
    }
    commitEnergy();
    saveEnergy();
    announce(g_name_event_data_energyc, Value::record({{"old", old}, {"value", d.curEnergy_t.value}}));
}

void GameMainUI::addWinSpirit() {
    GameDataInfo& d = GAME_DATA_INFO;
    if (d.infiniteSpriteStatus.value != 0) {
        return;
    }
    const std::int64_t old = giveEnergyBack();
    if (g_gi != nullptr && g_gi->_ud) {
        // Both values are written in one batch, after giveEnergyBack has settled them.
        // resultCallBack does not use this function: there the energy goes out with the stage
        // records.
        g_gi->_ud->writeBatch([&d] {
            g_gi->_ud->setInteger_Value(d.restoreEnergy_Time_t, d.restoreEnergy_Time_t.value);
            g_gi->_ud->setInteger_Value(d.curEnergy_t, d.curEnergy_t.value);
        });
    }
    announce(g_name_event_data_energyc, Value::record({{"old", old}, {"value", d.curEnergy_t.value}}));
    commitEnergy();
}

void GameMainUI::updateGameTimes() {
    GameDataInfo& d = GAME_DATA_INFO;
    int unlocked = 0;
    for (const PropInfo& record : d.propInfos_t.value) {
        // Each comparison adds 0 or 1, so the sum counts the unlocked props among the three slots.
        unlocked +=
            record.propType >= kFirstProp && record.propType < kFirstProp + kSlots && record.propActive == 1;
    }
    // The play counter stands still until all three slot props are unlocked.
    if (unlocked < kSlots) {
        return;
    }
    // The counter runs from 1 to 5 and starts over: after 4 comes 5, and after 5 comes 1, not 0.
    std::int64_t times = d.gametimes_t.value + 1;
    if (times > 5) {
        times = 1;
    }
    if (g_gi != nullptr && g_gi->_ud) {
        g_gi->_ud->setInteger_Value(d.gametimes_t, times);
    } else {
        d.gametimes_t.value = times;
    }
}

void GameMainUI::saveStageRecords(int stageId, std::int64_t score, int stars) {
    GameDataInfo& d = GAME_DATA_INFO;
    // A better score takes its place with the better of the stars; a lower or equal one changes nothing.
    auto merge = [&](StageScoreEntry& entry) {
        // With 5000 points and 2 stars stored, a result of 6000 with 1 star becomes 6000 with 2,
        // while 4000 with 3 stars leaves the entry untouched.
        if (score > entry.score) {
            entry.score = score;
            entry.star = std::max<std::int64_t>(entry.star, stars);
        }
    };
    // The result goes into two lists: this one gathers changed stages, at most one new entry per
    // call, and the full list below holds the player's records.
    auto& changes = d.stageScoresInfo_t_Change.value;
    auto change = std::find_if(changes.begin(), changes.end(),
                               [&](const StageScoreEntry& e) { return e.stageid == stageId; });
    if (change != changes.end()) {
        merge(*change);
    } else {
        changes.push_back({stageId, score, stars});
    }
    d.stageScoresInfo_t_Change_S.value = static_cast<std::int64_t>(changes.size());

    StageScoreList& stages = d.stageScoresInfo_t.value;
    if (StageScoreEntry* entry = stages.find(stageId)) {
        merge(*entry);
    } else {
        stages.put({stageId, score, stars});
    }
    // Counted afresh over the full list after the merge, so the new result is included and a
    // replayed stage is not counted twice.
    std::int64_t threeStars = 0;
    for (const auto& [id, entry] : stages) {
        threeStars += entry.star >= 3 ? 1 : 0;
    }
    // The totals are refreshed before writeStageResult is called, so that the stored totals and
    // the new entry agree.
    d.stageScoresInfo_t_S.value = stages.highest();
    d.starSum_t.value = stages.starSum();
    if (g_gi != nullptr && g_gi->_ud) {
        g_gi->_ud->writeStageResult(stageId);
    }
    announce(g_name_event_data_starcountc, Value::record({}));

    AchieveLogic::updateAchieveById(2, score);
    auto progress = [&](int id) {
        const auto& list = d.achieveInfos_t.value;
        const auto it =
            std::find_if(list.begin(), list.end(), [id](const AchieveInfo& a) { return a.id == id; });
        // An achievement without an entry counts as 0, so its first progress passes the
        // comparisons below.
        return it == list.end() ? std::int64_t{0} : it->num;
    };
    // Reported only when the count has grown; a replay that adds no three-star stage sends
    // nothing.
    if (threeStars > progress(23)) {
        AchieveLogic::updateAchieveById(23, threeStars);
    }
    if (stageId / max_s_chapter > progress(1)) {
        AchieveLogic::updateAchieveById(1, stageId / max_s_chapter);
    }
}

void GameMainUI::resultCallBack(bool win) {
    disablePauseButton();
    // Runs for wins and losses alike, before either branch opens a screen.
    OneStageAchieveData::synStageAchieveData();
    if (win) {
        GameDataInfo& d = GAME_DATA_INFO;
        if (d.infiniteSpriteStatus.value == 0) {
            // The energy back goes with the stage records in their one batch.
            const std::int64_t old = giveEnergyBack();
            saveStageRecords(_cpLevel, m_Scroe, starLevel);
            announce(g_name_event_data_energyc,
                     Value::record({{"old", old}, {"value", d.curEnergy_t.value}}));
            commitEnergy();
        } else {
            saveStageRecords(_cpLevel, m_Scroe, starLevel);
        }
        // Opened after the records are saved, so a screen that reads them finds this result
        // included.
        node()->addChild(gmiResoutFrame::create(true, node(), _cpLevel, starLevel, m_Scroe), kResultZOrder);
        return;
    }
    // A stage equal to kLastStageWithoutOffer still goes straight to the fail panel; the offer
    // begins with the next one.
    if (_cpLevel > kLastStageWithoutOffer) {
        // Later stages offer to buy more shots first; declining it opens the fail panel.
        node()->addChild(FailBuyUI::create(node(), _cpLevel), kResultZOrder);
        return;
    }
    node()->addChild(gmiResoutFrame::create(false, node(), _cpLevel), kResultZOrder);
}
