// The reward fly-in of the tutorial steps and its two ends: a unit credited to the stock, or a free prop
// loaded into the launcher.
#include <fmt/format.h>
#include <algorithm>
#include <functional>
#include <vector>

#include "config/constName.h"
#include "game.h"
#include "platform/anim/ArmatureDataManager.h"
#include "platform/anim/ArmaturePool.h"
#include "platform/base/Log.h"
#include "platform/scene/Actions.h"
#include "platform/scene/Director.h"
#include "platform/scene/Sprite.h"
#include "platform/ui/Helper.h"
#include "resList.h"
#include "world/mdata/mdataManager.h"
#include "world/system/GameEvents.h"
#include "world/system/game/gameui/GameMainUI.h"
#include "world/system/game/guide/GuideStep.h"
#include "world/system/game/logic/GameData.h"
#include "world/system/game/logic/SceneEffect.h"
#include "world/system/game/scene/BattleScene.h"
#include "world/system/game/scene/SceneManager.h"
#include "world/utils/GAME_DATA_INFO.h"
#include "world/utils/userDefaultData.h"

namespace {

using platform::Vec2;

constexpr const char* kGiveArmature = "Common_UI2_Animation";
constexpr const char* kGiveMovement = "UI_ItemGive_Back_Ani";
constexpr const char* kSparkleArmature = "Common_UI_Animation";
constexpr const char* kSparkleMovement = "UI_Gift_Fore_Ani";
constexpr float kGiveScale = 3;
constexpr int kSparkleZ = 120;
constexpr float kSparkleRemoveDelay = 0.05f;
constexpr float kEndDelay = 0.15f;
// The opening of the stage gift and the free prop: the icon grows from 0.2 to 0.7 in 0.2 s.
constexpr float kIconFrom = 0.2f;
constexpr float kIconTo = 0.7f;
constexpr float kIconGrow = 0.2f;
// The gift chest's icon waits hidden, smaller and raised, while the give animation starts.
constexpr float kChestIconScale = 0.35f;
constexpr float kChestIconRaise = 30;
constexpr float kChestIconWait = 0.4f;
constexpr float kChestRise = 130;
// The curve's offset is measured from 100 above the start although the rise before it is 130. As
// the curve is relative, the holder comes to rest 30 above the given end.
constexpr float kChestCurveFrom = 100;
constexpr float kChestRiseTime = 0.4f;
constexpr float kChestCurveTime = 0.8f;
// The three flights.
constexpr float kGiftFlight = 0.7f;
// In degrees, 1.4 turns over the flight.
constexpr float kGiftTurn = 504;
// A factor on the holder's scale: an icon opened at 0.7 arrives at 0.7 * 0.15, about 0.1.
constexpr float kShrink = 0.15f;
constexpr float kCurveAcross = 0.8f;
constexpr float kCurveUp = 0.5f;
constexpr float kFreeFlight = 1;
// This one is a duration in seconds, not a factor: the free prop has finished shrinking 0.3 s
// before its 1 s flight ends.
constexpr float kFreeShrink = 0.7f;
constexpr float kFreeTurn = 720;
// The types rewardSlotIndex counts. The order here does not matter; the slots follow the order of
// the stock entries.
constexpr int kBattleProps[] = {145, 146, 147};
constexpr const char* kLineArmature = "Item_ExtraLine_Ani";
constexpr const char* kLineFirstMovement = "ExtraLife_New01_Ani";
constexpr const char* kLineSecondMovement = "ExtraLife_New02_Ani";

// Plays the movement once and calls `done` as it completes (stopped there); at once when the armature lacks
// the movement, so a missing drawing never holds the overlay.
void playOnce(platform::Armature& armature, const char* movement, std::function<void()> done) {
    // Set before play, so that no event of the movement is missed.
    armature.getAnimation()->setMovementEventCallFunc(
        [done](platform::Armature* played, platform::MovementEventType type, const std::string&) {
            // Other events of the movement must not end it early.
            if (type != platform::MovementEventType::Complete) {
                return;
            }
            // Stopped before done runs, so done may start something new on the same armature
            // without having it stopped afterwards.
            played->getAnimation()->stop();
            done();
        });
    // A loop value of 0 plays the movement a single time.
    armature.getAnimation()->play(movement, -1, 0);
    if (!armature.getAnimation()->isPlaying()) {
        // Cleared before done is called by hand, so that a later movement on this armature cannot
        // call it a second time.
        armature.getAnimation()->setMovementEventCallFunc(nullptr);
        done();
    }
}

// A curve relative to its start whose two control points lie at 0.8 of the way across and half the way up.
platform::BezierConfig curveTo(Vec2 offset) {
    // Both control points are the same: an offset of (200, -300) gives (160, -150) twice, which
    // bends the path sideways first and lets it drop late.
    const Vec2 control{kCurveAcross * offset.x, kCurveUp * offset.y};
    return {control, control, offset};
}

// Both points must be in the space of the holder's parent, and the holder must already stand at
// start: the curves are relative to where it is, while the MoveTo targets are absolute there.
platform::RefPtr<platform::FiniteTimeAction> flightOf(GuideStep::RewardKind kind, Vec2 start, Vec2 end) {
    switch (kind) {
        case GuideStep::RewardKind::StageGift:
            // Turn, shrink and curve share one duration and end together after 0.7 s.
            return platform::Spawn::create(platform::RotateBy::create(kGiftFlight, kGiftTurn),
                                           platform::ScaleBy::create(kGiftFlight, kShrink),
                                           platform::BezierBy::create(kGiftFlight, curveTo(end - start)));
        case GuideStep::RewardKind::GiftChest: {
            const Vec2 risen = start + Vec2{0, kChestCurveFrom};
            // The two scalings multiply: 1.2 on the rise and then 0.6 on the curve leave the
            // holder at 0.72 of its size. The whole flight takes 0.4 + 0.8 = 1.2 s.
            return platform::Sequence::create(
                platform::Spawn::create(platform::MoveTo::create(kChestRiseTime, start + Vec2{0, kChestRise}),
                                        platform::ScaleBy::create(kChestRiseTime, 1.2f)),
                platform::Spawn::create(platform::ScaleBy::create(kChestCurveTime, 0.6f),
                                        platform::BezierBy::create(kChestCurveTime, curveTo(end - risen))));
        }
        case GuideStep::RewardKind::FreeProp:
            break;
    }
    // The free prop flies in a straight line, unlike the two gifts.
    return platform::Spawn::create(platform::MoveTo::create(kFreeFlight, end),
                                   platform::ScaleBy::create(kFreeShrink, kShrink),
                                   platform::RotateBy::create(kFreeFlight, kFreeTurn));
}

// The reward's end: the shade and the holder hide, then 0.15 s later the kind's end runs (the free prop's,
// else the gifts') and the overlay goes last.
platform::RefPtr<platform::CallFunc> rewardEnd(GuideStep::RewardKind kind, int propId, GuideUI& overlay,
                                               platform::Node& holder, GameMainUI& parent) {
    // The resulting action runs on the holder, so strong references in its closure would keep the
    // holder and the overlay alive through their own action. The HUD can also go away during the
    // flight.
    platform::WeakRef<platform::Node> overlayRef(overlay.node());
    platform::WeakRef<platform::Node> holderRef(&holder);
    platform::WeakRef<platform::Node> parentRef(parent.node());
    return platform::CallFunc::create([kind, propId, overlayRef, holderRef, parentRef] {
        auto* shown = dynamic_cast<GuideUI*>(overlayRef.get());
        // With the overlay gone nothing further happens, and the kind's end is not run either.
        if (shown == nullptr) {
            return;
        }
        shown->setShadeOpacity(0);
        if (platform::Node* node = holderRef.get()) {
            node->setVisible(false);
        }
        // The wait runs on the overlay's node, so it ends with the overlay if that is removed
        // first.
        shown->node()->runAction(platform::Sequence::create(
            platform::DelayTime::create(kEndDelay),
            platform::CallFunc::create([kind, propId, overlayRef, parentRef] {
                if (kind == GuideStep::RewardKind::FreeProp) {
                    // The cast yields null once the HUD has gone, which adFreeProp_end accepts.
                    GuideStep::adFreeProp_end(propId, dynamic_cast<GameMainUI*>(parentRef.get()));
                } else {
                    GuideStep::locGivProp_End(propId);
                }
                // Looked up again because the kind's end sends events and may go on with the
                // opening, after which the overlay need not exist any more.
                if (auto* still = dynamic_cast<GuideUI*>(overlayRef.get())) {
                    still->stop();
                }
            })));
    });
}

// A gift chest's prop: the chest opens, the icon shows after a wait and flies, sparkling at the start.
void flyChest(platform::Node& holder, platform::Armature& give, platform::Node& icon,
              const platform::RefPtr<platform::FiniteTimeAction>& flight,
              const platform::RefPtr<platform::CallFunc>& finish) {
    icon.setVisible(false);
    icon.setScale(kChestIconScale);
    // Added to the icon's own position inside the holder, so it goes along with the holder's
    // flight and scaling.
    icon.setPositionY(icon.getPositionY() + kChestIconRaise);
    give.setScale(1);
    // Nothing waits for this movement: the flight below is timed by the fixed delay alone, so a
    // long or missing give movement does not shift it.
    playOnce(give, kGiveMovement, [] {});
    platform::WeakRef<platform::Node> iconRef(&icon);
    // The wait of 0.4 s and the flight of 1.2 s put finish 1.6 s after the start.
    holder.runAction(platform::Sequence::create(platform::DelayTime::create(kChestIconWait),
                                                platform::CallFunc::create([iconRef] {
                                                    if (platform::Node* shown = iconRef.get()) {
                                                        shown->setVisible(true);
                                                    }
                                                }),
                                                flight, finish));
    platform::ArmatureDataManager::instance().addArmatureFileInfo(
        std::string(g_name_animation_Common_UI_Animation));
    platform::RefPtr<platform::Armature> sparkle = platform::ArmaturePool::instance().get(kSparkleArmature);
    // Well above the give armature at 1 and the icon at 2, so the sparkle is drawn over both.
    holder.addChild(sparkle, kSparkleZ);
    platform::WeakRef<platform::Armature> sparkleRef(sparkle.get());
    playOnce(*sparkle, kSparkleMovement, [sparkleRef] {
        if (platform::Armature* shown = sparkleRef.get()) {
            // Removal is left to an action a moment later, so the armature is not taken out of the
            // tree from within its own movement callback.
            shown->runAction(platform::Sequence::create(platform::DelayTime::create(kSparkleRemoveDelay),
                                                        platform::RemoveSelf::create()));
        }
    });
}

// A gift's or the free prop's icon: it grows, the give movement plays once, then the holder flies.
void flyIcon(platform::Node& holder, platform::Armature& give, platform::Node& icon,
             const platform::RefPtr<platform::FiniteTimeAction>& flight,
             const platform::RefPtr<platform::CallFunc>& finish) {
    // Hidden until the icon has grown; the callback below shows it just before its movement plays.
    give.setVisible(false);
    icon.setScale(kIconFrom);
    platform::WeakRef<platform::Armature> giveRef(&give);
    platform::WeakRef<platform::Node> holderRef(&holder);
    // Three stages, each started by the end of the one before: the icon grows for 0.2 s, the give
    // movement plays through, then the holder runs the flight and finish. The flight thus begins
    // only when the movement completes, or at once if the armature lacks it.
    icon.runAction(
        platform::Sequence::create(platform::ScaleTo::create(kIconGrow, kIconTo),
                                   platform::CallFunc::create([giveRef, holderRef, flight, finish] {
                                       platform::Armature* shown = giveRef.get();
                                       // The chain ends here when the armature has gone, and
                                       // finish is not reached.
                                       if (shown == nullptr) {
                                           return;
                                       }
                                       shown->setVisible(true);
                                       playOnce(*shown, kGiveMovement, [holderRef, flight, finish] {
                                           if (platform::Node* node = holderRef.get()) {
                                               // The holder is moved rather than the icon, so the
                                               // give armature and the icon travel, turn and shrink
                                               // together.
                                               node->runAction(platform::Sequence::create(flight, finish));
                                           }
                                       });
                                   })));
}

}  // namespace

// Counts the battle props in the stock up to and including the wanted one. With entries 145, 146,
// 147 the prop 146 stops at a count of 2 and gets index 1. A prop without an entry lets the count
// run to 3 and gets index 2; one of another type that has an entry stops the count there. The
// clamp covers a stock with no battle prop (-1 becomes 0) and repeated entries (above 2 becomes
// 2).
int GuideStep::rewardSlotIndex(int propId) {
    int count = 0;
    for (const PropInfo& info : GAME_DATA_INFO.propInfos_t.value) {
        // Tested before the match below, so the wanted prop counts itself; the 1 taken off at the
        // end relies on this.
        if (std::find(std::begin(kBattleProps), std::end(kBattleProps), info.propType) !=
            std::end(kBattleProps)) {
            ++count;
        }
        if (info.propType == propId) {
            break;
        }
    }
    return std::clamp(count - 1, 0, 2);
}

Vec2 GuideStep::rewardSlotCentre(const GameMainUI& hud, int propId) {
    // The index is padded to two digits: index 1 looks for 02JM_DaoJu01panel.
    platform::ui::Widget* slot = platform::ui::Helper::seekWidgetByName(
        hud.node(), fmt::format("02JM_DaoJu{:02d}panel", rewardSlotIndex(propId)));
    if (slot == nullptr) {
        // A HUD without the stage's slots (the endless one): the prop flies to the screen's middle.
        const platform::Director& director = platform::Director::instance();
        const platform::Size visible = director.getVisibleSize();
        return director.getVisibleOrigin() + Vec2{visible.width / 2, visible.height / 2};
    }
    // The middle is given in the slot's own space, so the conversion takes in the slot's position
    // and scaling.
    const platform::Size size = slot->getContentSize();
    return slot->convertToWorldSpace({size.width / 2, size.height / 2});
}

GameMainUI* GuideStep::currentHud() {
    // Each link may be missing, such as the game object, its scene manager or the current scene,
    // and any gap ends in null.
    BattleScene* scene =
        g_gi != nullptr && g_gi->sceneManager ? g_gi->sceneManager->getCurrentScene() : nullptr;
    return scene != nullptr ? hudOf(*scene) : nullptr;
}

// All tests come before the first change, so a false return leaves the records untouched and shows
// nothing. Without a HUD the gift is not marked as given and stays due for a later entry.
bool GuideStep::giveStageGift(BattleScene& scene) {
    GameMainUI* hud = hudOf(scene);
    if (hud == nullptr || g_mdata_c_stage == nullptr || g_gi == nullptr || !g_gi->_ud) {
        return false;
    }
    GameDataInfo& d = GAME_DATA_INFO;
    const int stage = scene.stageId();
    // With 11 scores stored only stage 12 passes; a replay of stage 11 or below does not. This
    // relies on one entry for each scored stage.
    if (stage != static_cast<int>(d.stageScoresInfo_t.value.size()) + 1) {
        return false;
    }
    const auto row = g_mdata_c_stage->getById(stage);
    const std::string gift = row ? row->getGift() : std::string();
    // Keeps std::stoi below from throwing: it would do so on an empty or non-numeric text and on a
    // number too large for int. Nine digits reach at most 999999999, which fits. Text with a sign
    // or a space is turned down as well.
    if (gift.empty() || gift.size() > 9 || gift.find_first_not_of("0123456789") != std::string::npos) {
        return false;
    }
    // Asks the store for this one stage. No entry or a zero means the gift was not given yet.
    const auto given = g_gi->_ud->getInteger_Array(d.localGivProp_t.name, stage, stage);
    if (const auto it = given.find(stage); it != given.end() && it->second != 0) {
        return false;
    }
    // Marked in memory and in the store before the animation starts, so entering the stage again
    // while the icon flies does not give a second one. The stock itself is credited later, by
    // locGivProp_End.
    d.localGivProp_t.value[stage] = 1;
    g_gi->_ud->setInteger_Array(d.localGivProp_t.name, {{stage, 1}});
    const platform::Director& director = platform::Director::instance();
    const platform::Size visible = director.getVisibleSize();
    // 60 above the visible centre: on a visible area 640 by 960 with its origin at (0, 0) this is
    // (320, 540).
    const Vec2 start =
        director.getVisibleOrigin() + Vec2{visible.width / 2, visible.height / 2 + kRewardStartRaise};
    const int propId = std::stoi(gift);
    platform::logf(platform::LogLevel::Info, "guide: stage {} gives prop {}", stage, propId);
    // No end point is passed, so the icon flies to the prop's slot on this HUD.
    showReward(RewardKind::StageGift, *hud, propId, start, std::nullopt);
    return true;
}

void GuideStep::showReward(RewardKind kind, GameMainUI& parent, int propId, std::optional<Vec2> start,
                           std::optional<Vec2> end) {
    const platform::Director& director = platform::Director::instance();
    const platform::Size visible = director.getVisibleSize();
    const Vec2 from =
        start.value_or(director.getVisibleOrigin() + Vec2{visible.width / 2, visible.height / 2});
    // A size of 0 leaves the overlay no live spot, and the empty names give it no operation to
    // call: it just holds off taps until rewardEnd stops it.
    NodePtr<GuideUI> overlay = GuideUI::create({from.x, from.y, 0}, {});
    parent.node()->addChild(overlay, kRewardZ);
    if (kind == RewardKind::GiftChest) {
        // The chest's reward is shown without darkening the HUD.
        overlay->setShadeOpacity(0);
    }
    platform::ui::Widget* inner = overlay->innerPanel();
    // Converted after the overlay has joined the HUD, when the panel's place on screen is settled.
    // Start and end both go into the inner panel's space because the holder that flies is its
    // child.
    const Vec2 at = worldPosToNodePos(from, *inner);
    const Vec2 to = worldPosToNodePos(end.value_or(rewardSlotCentre(parent, propId)), *inner);
    auto holder = platform::Node::create();
    holder->setPosition(at);
    inner->addChild(holder, kHolderZ);

    // Registered before the armature is created by name.
    platform::ArmatureDataManager::instance().addArmatureFileInfo(
        std::string(g_name_animation_Common_UI2_Animation));
    auto give = platform::Armature::create(kGiveArmature);
    give->setScale(kGiveScale);
    holder->addChild(give, 1);
    std::string picture;
    if (g_mdata_Bubble != nullptr) {
        // The prop's id is also its id in the bubble table, whose picture path is stored without
        // the extension.
        if (auto row = g_mdata_Bubble->getById(propId)) {
            picture = row->getPicpath() + ".png";
        }
    }
    auto icon = platform::Sprite::create(picture);
    holder->addChild(icon, 2);

    // The end is built first and handed on, since both flights run it as the last action of their
    // sequence.
    const platform::RefPtr<platform::CallFunc> finish = rewardEnd(kind, propId, *overlay, *holder, parent);
    if (kind == RewardKind::GiftChest) {
        flyChest(*holder, *give, *icon, flightOf(kind, at, to), finish);
        return;
    }
    flyIcon(*holder, *give, *icon, flightOf(kind, at, to), finish);
}

// The two animations live in different trees: the first under the overlay, the second on the
// battle's display layer. Stopping the overlay therefore does not take the second one along, and
// the end has to remove it itself.
void GuideStep::showSublineProp(GameMainUI& parent, std::optional<Vec2> start) {
    const platform::Director& director = platform::Director::instance();
    const platform::Size visible = director.getVisibleSize();
    const Vec2 centre = director.getVisibleOrigin() + Vec2{visible.width / 2, visible.height / 2};
    NodePtr<GuideUI> overlay = GuideUI::create({centre.x, centre.y, 0}, {});
    parent.node()->addChild(overlay, kRewardZ);
    overlay->setShadeOpacity(0);
    platform::ui::Widget* inner = overlay->innerPanel();
    auto first = platform::Node::create();
    first->setPosition(worldPosToNodePos(start.value_or(centre), *inner));
    inner->addChild(first, kHolderZ);
    platform::ArmatureDataManager::instance().addArmatureFileInfo(
        std::string(g_name_animation_Item_ExtraLine_Ani));
    auto firstAni = platform::Armature::create(kLineArmature);
    first->addChild(firstAni);

    auto second = platform::Node::create();
    // Made ready now but kept hidden until the first animation is over.
    second->setVisible(false);
    auto secondAni = platform::Armature::create(kLineArmature);
    second->addChild(secondAni);
    sceneEffect::add(second, 1, SceneLayerID.DISPLAY_LAYER);
    // Only an added node has a parent to convert with; without a layer the position is left alone
    // and the node is freed when this function returns.
    if (platform::Node* layer = second->getParent()) {
        second->setPosition(layer->convertToNodeSpace(centre));
    }

    // The callbacks outlive this function and are stored on the armatures, so strong references
    // would tie the nodes to themselves.
    platform::WeakRef<platform::Node> overlayRef(overlay.get());
    platform::WeakRef<platform::Node> firstRef(first.get());
    platform::WeakRef<platform::Node> secondRef(second.get());
    platform::WeakRef<platform::Armature> secondAniRef(secondAni.get());
    auto end = [overlayRef, firstRef, secondRef] {
        platform::Node* shown = overlayRef.get();
        if (shown == nullptr) {
            return;
        }
        // The short wait moves the clean-up out of the armature's movement callback, which would
        // otherwise remove the very armature that is calling it.
        shown->runAction(platform::Sequence::create(
            platform::DelayTime::create(kSparkleRemoveDelay),
            platform::CallFunc::create([overlayRef, firstRef, secondRef] {
                for (const platform::WeakRef<platform::Node>& holder : {secondRef, firstRef}) {
                    if (platform::Node* node = holder.get()) {
                        node->removeFromParent();
                    }
                }
                if (auto* still = dynamic_cast<GuideUI*>(overlayRef.get())) {
                    still->stop();
                }
                // Comes after the overlay was stopped, so what the opening shows next is not
                // covered by it. Without game data there is no sequence to go on with.
                GameData* figures = g_gi != nullptr && g_gi->gameData ? g_gi->gameData.get() : nullptr;
                if (figures != nullptr && figures->_propSeqLogic != nullptr) {
                    figures->_propSeqLogic->showPropEffect();
                }
            })));
    };
    // The first movement's end swaps the two holders and starts the second movement, whose end
    // runs the shared clean-up.
    playOnce(*firstAni, kLineFirstMovement, [firstRef, secondRef, secondAniRef, end] {
        if (platform::Node* node = firstRef.get()) {
            node->setVisible(false);
        }
        if (platform::Node* node = secondRef.get()) {
            node->setVisible(true);
        }
        if (platform::Armature* ani = secondAniRef.get()) {
            playOnce(*ani, kLineSecondMovement, end);
        } else {
            // The second armature has gone, so the clean-up runs straight away; otherwise the
            // overlay would stay and block the HUD.
            end();
        }
    });
}

void GuideStep::locGivProp_End(int propId) {
    // The event starts with name and id only; the count is added once a stock entry matches.
    platform::Value refresh =
        platform::Value::record({{"name", std::string(g_name_event_ui_refreshPropUi)}, {"id", propId}});
    for (PropInfo& info : GAME_DATA_INFO.propInfos_t.value) {
        // Matched by propType, not by the record's own id as in endGuideEvent_Out_Prop.
        if (info.propType != propId) {
            continue;
        }
        // Raised before the count is worked out and the entry is copied for saving, so both
        // include the new unit: propSum 2 and localGivNum 0 give a num of 3.
        info.localGivNum += 1;
        refresh.set("num", info.propSum + info.localGivNum);
        if (g_gi != nullptr && g_gi->_ud) {
            g_gi->_ud->setSavePropInfosTable(std::vector<PropInfo>{info});
        }
        platform::logf(platform::LogLevel::Info, "guide: prop {} given, {} now", propId,
                       info.propSum + info.localGivNum);
        // One entry is credited even if several share the type.
        break;
    }
    gameEvents::dispatch(refresh);
}

void GuideStep::adFreeProp_end(int propId, GameMainUI* parent) {
    GameData* figures = g_gi != nullptr && g_gi->gameData ? g_gi->gameData.get() : nullptr;
    // The opening sequence hangs on the game data too, so without it there is nothing left to do
    // here.
    if (figures == nullptr) {
        return;
    }
    if (figures->isFreeProp(propId)) {
        // isFirst is true for prop 148 alone, while isPropTech is set for each prop loaded this
        // way.
        platform::Value load =
            platform::Value::record({{"name", std::string(g_name_event_bulletController_changeCurrentBullet)},
                                     {"id", propId},
                                     {"isFirst", propId == 148},
                                     {"isPropTech", true}});
        // The HUD travels in the event as a counted reference, which keeps it alive while the
        // event is handled; the key is left out when the HUD has gone.
        if (parent != nullptr) {
            load.set("MainUi", platform::Value(platform::RefPtr<platform::Ref>(parent->node())));
        }
        gameEvents::dispatch(load);
    }
    // Stands outside the test above, so a free use that is no longer there does not hold up the
    // opening.
    if (figures->_propSeqLogic != nullptr) {
        figures->_propSeqLogic->showPropEffect();
    }
}
