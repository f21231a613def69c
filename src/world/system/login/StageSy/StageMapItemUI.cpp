/*
 * Draws one chapter's buttons, stars, avatar stacks and gate from the stage table and
 * GAME_DATA_INFO, and turns taps into calls on the map screen. onEnter draws everything and binds
 * the handlers; updateTagPos repeats the drawing at a new height. The avatars belong to the scroll
 * view, not to the item, and are found again by a tag made from the entry's index in statgeInfos_t
 * and the place in its stack, so that list and the sprites have to change together. The spread
 * state of a stack lives in its list entry and steers both the touch handling and the height of
 * the player's figure.
 */
#include "world/system/login/StageSy/StageMapItemUI.h"

#include "config/constName.h"
#include "config/gameConfig.h"
#include "framwork/mvc/viewBase/ccEvents.h"
#include "game.h"
#include "platform/anim/Armature.h"
#include "platform/base/Log.h"
#include "platform/scene/ActionEase.h"
#include "platform/scene/Actions.h"
#include "platform/scene/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "resList.h"
#include "world/mdata/mdataManager.h"
#include "world/system/login/StageSy/StageSelPropUI.h"
#include "world/system/login/StageSy/StageUI.h"
#include "world/system/login/StageSy/stageScrollFrame.h"
#include "world/utils/GAME_DATA_INFO.h"
#include "world/utils/UIUtil.h"

namespace {

constexpr int kEggDrawingTag = 7302;

std::optional<mdata::c_stage> stageRow(int stage) {
    return g_mdata_c_stage != nullptr ? g_mdata_c_stage->getById(stage) : std::nullopt;
}

// Stages are numbered from 1 straight through the chapters: with fifteen to a chapter, chapter 3
// starts at 2 * 15 + 1 = 31.
int firstStageOf(int chapter) {
    return (chapter - 1) * max_s_chapter + 1;
}

}  // namespace

NodePtr<StageMapItemUI> StageMapItemUI::create(StageUI* parentUI, platform::ui::ScrollView* scrollView,
                                               float vHeight, int chapterID) {
    const std::string_view file = chapterFileOf(stage_map_item_config, chapterID);
    if (file.empty()) {
        return nullptr;
    }
    NodePtr<StageMapItemUI> item = uiBase::create<StageMapItemUI>(file);
    item->map_ = parentUI != nullptr ? parentUI->node() : nullptr;
    item->mapScreen_ = parentUI;
    item->scrollView_ = scrollView;
    item->offset_ = vHeight;
    item->chapter_ = chapterID;
    return item;
}

// Gives the map screen only while the weak reference still finds its node, so callers test the
// result for null on each use and do not keep it.
StageUI* StageMapItemUI::map() const {
    return map_.get() != nullptr ? mapScreen_ : nullptr;
}

void StageMapItemUI::onEnter() {
    const int first = firstStageOf(chapter_);
    for (int s = first; s < first + max_s_chapter; ++s) {
        const auto row = stageRow(s);
        if (!row) {
            platform::logf(platform::LogLevel::Error, "stage map: no stage row {}", s);
            continue;
        }
        // Hidden before drawAvatars runs, which shows the anchor again only for a stage that has
        // avatars.
        seekWidgetByName(row->getHeadicon())->setVisible(false);
        seekWidgetByName<platform::ui::TextBase>(row->getBtnnum())->setString(std::to_string(s));
        drawStars(s);
        drawAvatars(s, offset_);
    }
    // onEnter runs each time the item enters a running scene, while the handlers are to be
    // registered once.
    if (!bound_) {
        bound_ = true;
        for (int s = first; s < first + max_s_chapter; ++s) {
            const auto row = stageRow(s);
            if (!row) {
                continue;
            }
            platform::ui::Widget* anchor = seekWidgetByName(row->getHeadicon());
            // From chapter max_chapter on, the anchors are dimmed and take no touch, so a tap
            // cannot spread a stack there.
            const bool bright = static_cast<int>(row->getChapter()) < max_chapter;
            anchor->setBright(bright);
            anchor->setTouchEnabled(bright);
            regEvent(row->getHeadicon(),
                     ccDown::create([this, s](platform::ui::Widget*, WidgetEventKind) { spreadOut(s); }));
            regEvent(row->getMapbtn(),
                     ccClick::create([this, s](platform::ui::Widget*, WidgetEventKind) { changecp(s); }));
            UIUtil::registButtonMusic(this, row->getMapbtn());
        }
    }
    reportPositions();
    updateMenuBtnEvent(chapter_);
}

void StageMapItemUI::reportPositions() {
    StageUI* stageUI = map();
    if (stageUI == nullptr) {
        return;
    }
    const GameDataInfo& d = GAME_DATA_INFO;
    const int first = firstStageOf(chapter_);
    for (int s = first; s < first + max_s_chapter; ++s) {
        const auto row = stageRow(s);
        if (!row) {
            continue;
        }
        platform::ui::Widget* button = seekWidgetByName(row->getMapbtn());
        // Two separate tests, because the selected and the highest stage can be the same button
        // and then both reports are due. An item holding neither stage reports nothing.
        if (s == d.curSelStage_t.value) {
            stageUI->saveCurStageScreenTagPos(chapter_, button->getPositionY());
        }
        if (s == d.curMaxStage_t.value) {
            stageUI->updateCurStageTagAnimatePos(chapter_, button);
        }
    }
}

void StageMapItemUI::drawStars(int stage) {
    const auto row = stageRow(stage);
    if (!row) {
        return;
    }
    platform::ui::Widget* button = seekWidgetByName(row->getMapbtn());
    // The stars of a button share one tag and the lookup gives one node at a time, so the loop
    // runs until none is left. Without it a redraw would pile new stars on the old ones.
    while (platform::Node* old = button->getChildByTag(kStarTag)) {
        old->removeFromParent(true);
    }
    const StageScoreEntry* entry = GAME_DATA_INFO.stageScoresInfo_t.value.find(stage);
    // A stage without a score entry counts as 0 stars, for which starPlaces returns no places.
    const int stars = entry != nullptr ? static_cast<int>(entry->star) : 0;
    const platform::Size size = button->getContentSize();
    for (const stageMap::StarPlace& place : stageMap::starPlaces(stars, 48)) {
        auto star = platform::Sprite::createWithSpriteFrameName("Stage_icon_xing_00.png");
        if (!star) {
            continue;
        }
        // Anchored at the middle of its lower edge, so the star stands on the button's top edge.
        // With the width 48, three stars sit at -57.6, 0 and 57.6 from the button's middle.
        star->setAnchorPoint({0.5f, 0});
        star->setPosition(size.width / 2 + place.dx, size.height);
        star->setScale(place.scale);
        star->setRotation(place.rotation);
        button->addChild(star, 1, kStarTag);
    }
}

// Stage buttons and gate are both derived from the unlocked chapter and the lock status, read once
// here so that they agree. The gate hangs on the chapter's last stage: for chapter 2 that is row
// 30.
void StageMapItemUI::updateMenuBtnEvent(int chapter) {
    const GameDataInfo& d = GAME_DATA_INFO;
    const int U = static_cast<int>(d.unLockChapter.value);
    const int lock = static_cast<int>(d.lockStatus.value);
    const int curMax = static_cast<int>(d.curMaxStage_t.value);
    const int first = firstStageOf(chapter);
    for (int s = first; s < first + max_s_chapter; ++s) {
        const auto row = stageRow(s);
        if (!row) {
            continue;
        }
        platform::ui::Widget* button = seekWidgetByName(row->getMapbtn());
        const bool open = stageMap::stageOpen(chapter, s, U, lock, curMax);
        button->setBright(open);
        button->setEnabled(open);
        button->setTouchEnabled(open);
    }
    const stageMap::egg_Status state = stageMap::eggState(chapter, U, lock, max_chapter);
    const auto last = stageRow(chapter * max_s_chapter);
    if (state == stageMap::egg_Status::Wait && last && !last->getUnlockimage1().empty()) {
        platform::ui::Widget* egg = seekWidgetByName(last->getUnlockimage1());
        regEvent(last->getUnlockimage1(),
                 ccClick::create([this](platform::ui::Widget*, WidgetEventKind) { touchEgg(); }));
        if (StageUI* stageUI = map()) {
            const platform::Size size = egg->getContentSize();
            // The position refers to the widget's anchor point, so the lower-left corner is worked
            // out first and half the size added for the centre. At x = 300 and width 100, an
            // anchor of 0.5 gives corner 250 and centre 300, an anchor of 0 gives corner 300 and
            // centre 350.
            const platform::Vec2 corner =
                egg->getPosition() -
                platform::Vec2{size.width * egg->getAnchorPoint().x, size.height * egg->getAnchorPoint().y};
            stageUI->saveCurStageTagAnimatePos(chapter, corner.x + size.width / 2, corner.y + size.height / 2,
                                               size.width, size.height);
        }
    }
    // An empty image name means that the chapter has no gate. drawEgg reads the row without
    // checking it, so this test has to come first.
    if (last && !last->getUnlockimage1().empty()) {
        drawEgg(state);
    }
    eggStatus_ = state;
}

// Rebuilds the gate's picture from nothing, so it can be called again for a changed state. Needs a
// row for the chapter's last stage that names an unlock image. Only the waiting gate has full size
// and takes touches; the other states show a smaller still picture.
void StageMapItemUI::drawEgg(stageMap::egg_Status state) {
    const auto last = stageRow(chapter_ * max_s_chapter);
    platform::ui::Widget* egg = seekWidgetByName(last->getUnlockimage1());
    egg->removeAllChildren();
    const platform::Size size = egg->getContentSize();
    if (state == stageMap::egg_Status::Wait) {
        egg->setScale(1);
        egg->setTouchEnabled(true);
        auto armature = platform::Armature::create("Map_Common_Animation");
        // Without the animation the gate stays empty but can still be touched.
        if (armature) {
            armature->getAnimation()->play("Map_Lock_UnLock_Animation");
            armature->setPosition(size.width / 2, size.height / 2);
            egg->addChild(armature, 1, kEggDrawingTag);
        }
        return;
    }
    egg->setScale(0.7f);
    egg->setTouchEnabled(false);
    auto sprite =
        platform::Sprite::create(state == stageMap::egg_Status::Open ? "Stage/Image/Stage_pic_jiesuo_03.png"
                                                                     : "Stage/Image/Stage_pic_jiesuo_02.png");
    sprite->setPosition(size.width * 0.4f, size.height / 2);
    egg->addChild(sprite, 1, kEggDrawingTag);
}

void StageMapItemUI::updateTagPos(int chapter, float H) {
    // Kept so that a later onEnter draws the avatars at the same height.
    offset_ = H;
    const int first = firstStageOf(chapter);
    for (int s = first; s < first + max_s_chapter; ++s) {
        drawStars(s);
        drawAvatars(s, H);
    }
    reportPositions();
    updateMenuBtnEvent(chapter);
}

platform::ui::Widget* StageMapItemUI::anchorOf(int stage) const {
    const auto row = stageRow(stage);
    return row ? seekWidgetByName(row->getHeadicon()) : nullptr;
}

// Puts the stage's avatars into the scroll view, so their height is the item's offset y0 plus the
// anchor's position inside the item. Draws nothing when the scroll view is gone or the stage has
// no row. An existing sprite with the same tag is replaced, which makes repeated calls harmless.
void StageMapItemUI::drawAvatars(int stage, float y0) {
    platform::ui::ScrollView* scroll = scrollView_.get();
    platform::ui::Widget* anchor = anchorOf(stage);
    if (scroll == nullptr || anchor == nullptr) {
        return;
    }
    GameDataInfo& d = GAME_DATA_INFO;
    std::vector<StageRankEntry>& entries = d.statgeInfos_t.value;
    for (std::size_t key = 0; key < entries.size(); ++key) {
        StageRankEntry& e = entries[key];
        if (e.pStageId != stage) {
            continue;
        }
        const platform::Vec2 a = anchor->getPosition();
        const platform::Size size = anchor->getContentSize();
        // Entries beyond kAvatarsPerStage stay in the list but get no sprite.
        for (std::size_t k = 0; k < e.pSarsranks.size() && k < stageMap::kAvatarsPerStage; ++k) {
            StageRankFriend& f = e.pSarsranks[k];
            anchor->setVisible(true);
            // Written back to the entry: an icon id of 0 or less becomes 1.
            f.iconid = std::max<std::int64_t>(f.iconid, 1);
            // Both parts of the tag count from 1. moveStack and updateremoveIcon build it the same
            // way and would miss the sprites if this differed.
            const int tag = stageMap::avatarTag(static_cast<int>(k + 1), static_cast<int>(key + 1));
            if (platform::Node* old = scroll->getInnerContainer()->getChildByTag(tag)) {
                old->removeFromParent(true);
            }
            auto sprite = platform::Sprite::create(StagePropPanel::headIconPath(f.iconid));
            sprite->setScale(0.7f);
            // Each avatar stands a fifth of the anchor's height above the one before. With y0 =
            // 1000, anchor y = 400 and height 100, the first three are at 1455, 1475 and 1495.
            const platform::Vec2 at{a.x + 0.5f * size.width, y0 + a.y + 0.55f * size.height +
                                                                 static_cast<float>(k) * 0.2f * size.height};
            sprite->setPosition(at);
            scroll->addChild(sprite, tag - 1000, tag);
            // Remembers the player's own sprite; updateRolePosH starts from this position.
            if (f.roleid == d.roleid_t.value) {
                d.headiconStageTag_t.value = tag;
                d.headiconStageOrder_t.value = tag - 1000;
                d.headiconStagePos_t.value = at;
            }
        }
        // Comes after the loop because it reads the position the loop may just have stored.
        updateRolePosH(stage, e);
    }
}

void StageMapItemUI::updateRolePos(int stage) {
    for (const StageRankEntry& e : GAME_DATA_INFO.statgeInfos_t.value) {
        if (e.pStageId == stage) {
            updateRolePosH(stage, e);
            return;
        }
    }
}

// Acts only for the highest stage reached. The figure stands one anchor height above the player's
// own avatar plus one step for each avatar drawn. With height 100, three avatars and the own one
// at 1455, that is 1455 + 100 + 3 * 20 = 1615 for a closed stack and 1455 + 100 + 3 * 70 = 1765
// for a spread one.
void StageMapItemUI::updateRolePosH(int stage, const StageRankEntry& entry) {
    const GameDataInfo& d = GAME_DATA_INFO;
    platform::ui::Widget* anchor = anchorOf(stage);
    StageUI* stageUI = map();
    if (stage != d.curMaxStage_t.value || anchor == nullptr || stageUI == nullptr) {
        return;
    }
    const auto n =
        static_cast<int>(std::min<std::size_t>(entry.pSarsranks.size(), stageMap::kAvatarsPerStage));
    const float ah = anchor->getContentSize().height;
    const platform::Vec2 p = d.headiconStagePos_t.value;
    stageUI->updateCurRolePos(
        {p.x, p.y + ah + stageMap::figureStep(n, entry.pSpreadOut, ah) * static_cast<float>(n)});
}

// Moves each avatar by its place in the stack times the distance, so the lowest one stays put and
// a later call with the opposite distance brings the others back. `key` is the entry's index
// counted from 0, and `endState` is the spread state once the movement is over.
void StageMapItemUI::moveStack(std::size_t key, float distance, std::int64_t endState) {
    platform::ui::ScrollView* scroll = scrollView_.get();
    std::vector<StageRankEntry>& entries = GAME_DATA_INFO.statgeInfos_t.value;
    if (scroll == nullptr || key >= entries.size()) {
        return;
    }
    // Marks the stack as moving. spreadOut reacts only to 0 and 1, so touches during the movement
    // do not start a second one.
    entries[key].pSpreadOut = 3;
    const int stage = static_cast<int>(entries[key].pStageId);
    platform::WeakRef<platform::ui::Widget> self = node();
    for (std::size_t k = 0; k < entries[key].pSarsranks.size() && k < stageMap::kAvatarsPerStage; ++k) {
        const int tag = stageMap::avatarTag(static_cast<int>(k + 1), static_cast<int>(key + 1));
        platform::Node* sprite = scroll->getInnerContainer()->getChildByTag(tag);
        if (sprite == nullptr) {
            continue;
        }
        // For an anchor of height 100 spreadOut passes 80, so the second avatar rises by 80 and
        // the third by 160.
        auto move = platform::MoveBy::create(0.2f, {0, distance * static_cast<float>(k)});
        sprite->runAction(platform::Sequence::create(
            platform::EaseElasticOut::create(move), platform::CallFunc::create([self, key, endState, stage] {
                std::vector<StageRankEntry>& list = GAME_DATA_INFO.statgeInfos_t.value;
                // The list may have changed while the sprites moved, so the index and its stage
                // are checked again before the entry is written.
                if (key >= list.size() || list[key].pStageId != stage) {
                    return;
                }
                // Set before the figure is placed, since its step depends on the spread state, and
                // before the item is looked up, so the stack settles even if the item is gone.
                // Each moving sprite repeats the same write.
                list[key].pSpreadOut = endState;
                auto* item = dynamic_cast<StageMapItemUI*>(self.get());
                if (item == nullptr) {
                    return;
                }
                if (StageUI* stageUI = item->map()) {
                    stageUI->updateRolePos(stage);
                }
            })));
    }
}

void StageMapItemUI::spreadOut(int stage) {
    platform::ui::Widget* anchor = anchorOf(stage);
    if (anchor == nullptr) {
        return;
    }
    // The touched stage's anchor gives the step for the other stacks too, so they return exactly
    // to their places only while the anchors share one height.
    const float step = 0.8f * anchor->getContentSize().height;
    std::vector<StageRankEntry>& entries = GAME_DATA_INFO.statgeInfos_t.value;
    for (std::size_t key = 0; key < entries.size(); ++key) {
        StageRankEntry& e = entries[key];
        if (e.pStageId == stage) {
            if (e.pSpreadOut == 0) {
                moveStack(key, step, 1);
            } else if (e.pSpreadOut == 1) {
                moveStack(key, -step, 0);
            }
        } else if (e.pSpreadOut == 1) {
            moveStack(key, -step, 0);
        }
    }
}

// Hides anchors in the given chapter only, but removes the sprites of all entries. The tags are
// derived from the list's present length, so this has to run before the list is shortened, or the
// sprites of dropped entries would not be found.
void StageMapItemUI::updateremoveIcon(int chapter) {
    platform::ui::ScrollView* scroll = scrollView_.get();
    const int first = firstStageOf(chapter);
    for (int s = first; s < first + max_s_chapter; ++s) {
        if (platform::ui::Widget* anchor = anchorOf(s)) {
            anchor->setVisible(false);
        }
    }
    if (scroll == nullptr) {
        return;
    }
    const auto keys = static_cast<int>(GAME_DATA_INFO.statgeInfos_t.value.size());
    for (int key = 1; key <= keys; ++key) {
        for (int k = 1; k <= stageMap::kAvatarsPerStage; ++k) {
            if (platform::Node* sprite =
                    scroll->getInnerContainer()->getChildByTag(stageMap::avatarTag(k, key))) {
                sprite->removeFromParent(true);
            }
        }
    }
}

// The offer opens only while a further chapter remains and unLockTime is above 2: a value of 2 is
// refused, 3 passes.
void StageMapItemUI::touchEgg() {
    const GameDataInfo& d = GAME_DATA_INFO;
    if (d.unLockChapter.value >= max_chapter || d.unLockTime.value <= 2) {
        return;
    }
    platform::logf(platform::LogLevel::Info, "stage map: chapter unlock offer for stage {}",
                   chapter_ * max_s_chapter);
    if (StageUI* stageUI = map()) {
        stageUI->openUnlockOffer(chapter_ * max_s_chapter);
    }
}

void StageMapItemUI::changecp(int stage) {
    const auto row = stageRow(stage);
    StageUI* stageUI = map();
    if (!row || stageUI == nullptr) {
        return;
    }
    // Stored before the branches below, so the selection changes even when a panel is already
    // open.
    GAME_DATA_INFO.curSelStage_t.value = stage;
    if (stage == 1) {
        StageSelPropUI::startGameDirect(stageUI, stage);
        return;
    }
    // The panel added below carries this tag, so a second tap finds it and does not stack another.
    if (stageUI->node()->getChildByTag(g_UI_tag_StageSelPropUI) != nullptr) {
        return;
    }
    const StageScoreEntry* entry = GAME_DATA_INFO.stageScoresInfo_t.value.find(stage);
    auto frame =
        stageScrollFrame::create(stageUI, stage, entry != nullptr ? static_cast<int>(entry->star) : 0);
    if (frame) {
        stageUI->node()->addChild(frame, 999, g_UI_tag_StageSelPropUI);
    }
}

// One fixed layout serves here, and no link to the map is kept, so this piece cannot report back
// to it.
NodePtr<StageMapItemLockUI> StageMapItemLockUI::create(StageUI*) {
    return uiBase::create<StageMapItemLockUI>(g_name_json_01_GuanKaSuo);
}
