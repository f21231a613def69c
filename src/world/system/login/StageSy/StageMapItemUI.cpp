#include "world/system/login/StageSy/StageMapItemUI.h"

#include "config/constName.h"
#include "config/gameConfig.h"
#include "framwork/mvc/viewBase/ccEvents.h"
#include "game.h"
#include "platform/anim/Armature.h"
#include "platform/base/Log.h"
#include "platform/scene/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "resList.h"
#include "world/mdata/mdataManager.h"
#include "world/system/game/logic/GameData.h"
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
    item->scrollView_ = scrollView;
    item->offset_ = vHeight;
    item->chapter_ = chapterID;
    return item;
}

StageUI* StageMapItemUI::map() const {
    platform::ui::Widget* node = map_.get();
    return node != nullptr ? dynamic_cast<StageUI*>(node) : nullptr;
}

void StageMapItemUI::onEnter() {
    const int first = firstStageOf(chapter_);
    for (int s = first; s < first + max_s_chapter; ++s) {
        const auto row = stageRow(s);
        if (!row) {
            platform::logf(platform::LogLevel::Error, "stage map: no stage row {}", s);
            continue;
        }
        seekWidgetByName(row->getHeadicon())->setVisible(false);
        seekWidgetByName<platform::ui::TextBase>(row->getBtnnum())->setString(std::to_string(s));
        drawStars(s);
    }
    if (!bound_) {
        bound_ = true;
        for (int s = first; s < first + max_s_chapter; ++s) {
            const auto row = stageRow(s);
            if (!row) {
                continue;
            }
            platform::ui::Widget* anchor = seekWidgetByName(row->getHeadicon());
            const bool bright = static_cast<int>(row->getChapter()) < max_chapter;
            anchor->setBright(bright);
            anchor->setTouchEnabled(bright);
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
    while (platform::Node* old = button->getChildByTag(kStarTag)) {
        old->removeFromParent(true);
    }
    const StageScoreEntry* entry = GAME_DATA_INFO.stageScoresInfo_t.value.find(stage);
    const int stars = entry != nullptr ? static_cast<int>(entry->star) : 0;
    const platform::Size size = button->getContentSize();
    for (const stageMap::StarPlace& place : stageMap::starPlaces(stars, 48)) {
        auto star = platform::Sprite::createWithSpriteFrameName("Stage_icon_xing_00.png");
        if (!star) {
            continue;
        }
        star->setAnchorPoint({0.5f, 0});
        star->setPosition(size.width / 2 + place.dx, size.height);
        star->setScale(place.scale);
        star->setRotation(place.rotation);
        button->addChild(star, 1, kStarTag);
    }
}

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
            const platform::Vec2 corner =
                egg->getPosition() -
                platform::Vec2{size.width * egg->getAnchorPoint().x, size.height * egg->getAnchorPoint().y};
            stageUI->saveCurStageTagAnimatePos(chapter, corner.x + size.width / 2, corner.y + size.height / 2,
                                               size.width, size.height);
        }
    }
    if (last && !last->getUnlockimage1().empty()) {
        drawEgg(state);
    }
    eggStatus_ = state;
}

void StageMapItemUI::drawEgg(stageMap::egg_Status state) {
    const auto last = stageRow(chapter_ * max_s_chapter);
    platform::ui::Widget* egg = seekWidgetByName(last->getUnlockimage1());
    egg->removeAllChildren();
    const platform::Size size = egg->getContentSize();
    if (state == stageMap::egg_Status::Wait) {
        egg->setScale(1);
        egg->setTouchEnabled(true);
        auto armature = platform::Armature::create("Map_Common_Animation");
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
    offset_ = H;
    const int first = firstStageOf(chapter);
    for (int s = first; s < first + max_s_chapter; ++s) {
        drawStars(s);
    }
    reportPositions();
    updateMenuBtnEvent(chapter);
}

void StageMapItemUI::touchEgg() {
    const GameDataInfo& d = GAME_DATA_INFO;
    if (d.unLockChapter.value >= max_chapter || d.unLockTime.value <= 2) {
        return;
    }
    // The chapter-unlock offer belongs to the shop; until it exists the tap is only logged.
    platform::logf(platform::LogLevel::Info, "stage map: chapter unlock offer for stage {}",
                   chapter_ * max_s_chapter);
}

void StageMapItemUI::changecp(int stage) {
    const auto row = stageRow(stage);
    StageUI* stageUI = map();
    if (!row || stageUI == nullptr) {
        return;
    }
    GAME_DATA_INFO.curSelStage_t.value = stage;
    if (g_gi != nullptr && g_gi->gameData) {
        g_gi->gameData->setSceneInfo(row);
    }
    if (stage == 1) {
        StageSelPropUI::startGameDirect(stageUI);
        return;
    }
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

NodePtr<StageMapItemLockUI> StageMapItemLockUI::create(StageUI*) {
    return uiBase::create<StageMapItemLockUI>(g_name_json_01_GuanKaSuo);
}
