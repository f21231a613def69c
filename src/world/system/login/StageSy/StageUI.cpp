#include "world/system/login/StageSy/StageUI.h"

#include <algorithm>

#include "config/config.h"
#include "config/constName.h"
#include "config/gameConfig.h"
#include "framwork/mvc/viewBase/ccEvents.h"
#include "game.h"
#include "platform/anim/Armature.h"
#include "platform/base/Log.h"
#include "platform/render/TextureCache.h"
#include "platform/scene/Actions.h"
#include "platform/scene/Director.h"
#include "platform/scene/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/Timeline.h"
#include "resList.h"
#include "world/mdata/mdataManager.h"
#include "world/system/login/StageSy/StageImageManager.h"
#include "world/system/login/StageSy/StageMapItemUI.h"
#include "world/system/login/StageSy/StageMapRules.h"
#include "world/system/login/StageSy/stageScrollFrame.h"
#include "world/utils/ERROE_SERVER_CODE.h"
#include "world/utils/GAME_DATA_INFO.h"
#include "world/utils/UIUtil.h"
#include "world/utils/errorParser.h"

namespace {

constexpr std::string_view kScroll = "01JM_GunDongChengscroll";
constexpr int kFigureTag = 7401;
// The map's texts of the text table c_uitext.
constexpr int kTextEndless = 146;
constexpr int kTextClosedChapter = 147;

void setText(uiBase* ui, std::string_view widget, const std::string& text) {
    UIUtil::reSetTextUISize(ui->seekWidgetByName<platform::ui::TextBase>(widget), text);
}

}  // namespace

NodePtr<StageUI> StageUI::create(bool replay, int cpLevel, int isShowUnlock, StageImageManager* images) {
    NodePtr<StageUI> map = uiBase::create<StageUI>(g_name_json_01_JieMian);
    current_ = map.get();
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

StageUI* StageUI::S_UI() {
    platform::ui::Widget* node = current_.get();
    return node != nullptr ? dynamic_cast<StageUI*>(node) : nullptr;
}

void StageUI::listen(const std::string& event, EventListener handler) {
    if (g_gi != nullptr && g_gi->eventCenter) {
        _event_handler.push_back(g_gi->eventCenter->addEventListener(event, std::move(handler)));
    }
}

void StageUI::onEnter() {
    if (platform::ui::Timeline* timeline = getRoot()->getTimeline()) {
        timeline->play("01JM_YouJian01_Animation");
    }
    screenY_ = 0;
    isInit_ = false;
    _event_handler.clear();
    initData();
    initMapUI();
    showUI();
    for (std::string_view event : {g_name_event_data_energyc, g_name_event_data_money,
                                   g_name_event_data_starcountc, g_name_event_ticketStatus}) {
        listen(std::string(event), [this](const platform::Value&) { showUI(); });
    }
    regEvent("01JM_WuJinbutton",
             ccClick::create([this](platform::ui::Widget*, WidgetEventKind) { addChildSelEndlessUI(); }));
    UIUtil::registButtonMusic(this, "01JM_WuJinbutton");
    showPromptUI();
    isInit_ = true;
}

void StageUI::onExit() {
    if (g_gi != nullptr && g_gi->eventCenter) {
        for (const std::string& handle : _event_handler) {
            g_gi->eventCenter->removeEventListener(handle);
        }
    }
    _event_handler.clear();
    _chapterUIList.clear();
    _chapterUIPos.clear();
    if (platform::ui::Timeline* timeline = getRoot()->getTimeline()) {
        timeline->stopAll();
    }
}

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
    figure_->setPosition(point);
    figure_->setVisible(true);
}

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

void StageUI::showUI() {
    const GameDataInfo& d = GAME_DATA_INFO;
    setText(this, "01JM_TiLiShulabel", std::to_string(d.curEnergy_t.value));
    setText(this, "01JM_JinBiShulabel", std::to_string(d.money_t.value));
    setText(this, "01JM_ShuZi01label", std::to_string(d.stageScoresInfo_t.value.starSum()));
    const std::int64_t tickets = d.curTicket_t.value + d.curTicket_freeNum_t.value;
    seekWidgetByName("01JM_MenPiaoimage")->setVisible(tickets > 0);
    seekWidgetByName("01JM_ShuZi02label")->setVisible(tickets > 0);
    setText(this, "01JM_ShuZi02label", std::to_string(tickets));
    const bool endlessOpen = d.curMaxStage_t.value >= unLockEndlessMode;
    seekWidgetByName("01JM_QiDaiimage")->setVisible(!endlessOpen);
    if (g_mdata_c_uitext != nullptr) {
        if (const auto row = g_mdata_c_uitext->getById(kTextEndless)) {
            setText(this, "01JM_WuJintext", row->getText());
        }
    }
}

void StageUI::initMapUI() {
    auto& director = platform::Director::instance();
    const platform::Size visible = director.getVisibleSize();
    seekWidgetByName("01JM_GongNengQupanel")->setContentSize({g_resolutionSize.width, visible.height});
    getRoot()->setContentSize(visible);
    scrollView_ = seekWidgetByName<platform::ui::ScrollView>(kScroll);
    scrollView_->setContentSize(visible);

    imageLayer_ = platform::Node::create();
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

    std::optional<int> current;
    if (g_mdata_c_stage != nullptr) {
        if (const auto row = g_mdata_c_stage->getById(GAME_DATA_INFO.curSelStage_t.value)) {
            current = static_cast<int>(row->getChapter());
        }
    }
    if (images_ != nullptr) {
        images_->loadTexturesAnsync(current);
    }

    float y = 0;
    for (int c = 1; c <= max_chapter; ++c) {
        NodePtr<StageMapItemUI> item = StageMapItemUI::create(this, scrollView_, y, c);
        if (!item) {
            platform::logf(platform::LogLevel::Error, "stage map: chapter {} has no layout", c);
            return;
        }
        _chapterUIPos.push_back(y);
        item->setPosition(0, y);
        scrollView_->addChild(item, max_chapter - c, c);
        auto list = std::make_shared<StageChapterList>();
        list->push_back({item, {}});
        _chapterUIList.push_back(list);
        const std::string_view decorations = chapterFileOf(stage_animation_config, c);
        if (decorations.empty()) {
            platform::logf(platform::LogLevel::Error, "stage map: chapter {} has no decorations", c);
            return;
        }
        if (c < max_chapter) {
            const float delay = current && *current == c ? 0.1f : 0.3f * static_cast<float>(c);
            platform::WeakRef<platform::Node> armatures = armatureLayer_.get();
            platform::WeakRef<platform::Node> particles = particleLayer_.get();
            armatureLayer_->runAction(platform::Sequence::create(
                platform::DelayTime::create(delay),
                platform::CallFunc::create(
                    [file = std::string(decorations), armatures, particles, y, list, this] {
                        if (armatures && particles) {
                            StageAnimationParser::parse(file, armatures.get(), particles.get(), y, list);
                            // New decorations of a hidden chapter start hidden.
                            if (!shown_.empty() &&
                                !shown_[static_cast<std::size_t>(list->front().node->getTag() - 1)]) {
                                for (const StageChapterElement& e : *list) {
                                    e.hide();
                                }
                            }
                        }
                    })));
        }
        y += item->getRoot()->getContentSize().height;
        if (c == 1) {
            placeImage(0, c);
        }
        placeImage(2 * c - 1, c);
        placeImage(2 * c, c);
    }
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
    mapHeight_ = y;
    scrollView_->setInnerContainerSize({scrollView_->getContentSize().width, y});
    regEvent(kScroll, ccScrolling::create(
                          [this](platform::ui::Widget*, WidgetEventKind) { updateChapterVisibility(); }));
    locateStages();
    updateCurStagePos();
    updateChapterVisibility();
}

void StageUI::locateStages() {
    if (g_mdata_c_stage == nullptr) {
        return;
    }
    const GameDataInfo& d = GAME_DATA_INFO;
    const std::vector<uiBase*> items = chapterItems();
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
    updateRolePos(static_cast<int>(d.curMaxStage_t.value));
}

void StageUI::placeImage(int index, int chapter) {
    if (images_ == nullptr || index < 0 || index > images_->highestIndex()) {
        return;
    }
    const std::string path = images_->textures()[static_cast<std::size_t>(index)];
    const std::size_t list = static_cast<std::size_t>(chapter - 1);
    auto place = [this, index, list, path] {
        if (!imageLayer_ || list >= _chapterUIList.size()) {
            return;
        }
        auto sprite = platform::Sprite::create(path);
        sprite->setAnchorPoint({0, 0});
        sprite->setPosition(0, 512.0f * static_cast<float>(index));
        imageLayer_->addChild(sprite);
        _chapterUIList[list]->push_back({sprite, {}});
        if (!shown_.empty() && !shown_[list]) {
            sprite->setVisible(false);
        }
    };
    if (platform::render::TextureCache::instance().hasTexture(path)) {
        place();
    } else {
        listen(path, [place](const platform::Value&) { place(); });
    }
}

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

bool StageUI::chapterShown(int chapter) const {
    const auto c = static_cast<std::size_t>(chapter - 1);
    return c < shown_.size() && shown_[c];
}

std::vector<uiBase*> StageUI::chapterItems() const {
    std::vector<uiBase*> items;
    for (const auto& list : _chapterUIList) {
        items.push_back(dynamic_cast<uiBase*>(list->front().node.get()));
    }
    return items;
}

void StageUI::saveCurStageScreenTagPos(int chapter, float y) {
    const auto c = static_cast<std::size_t>(chapter - 1);
    // An item draws on entering, before the map has recorded its bottom: its offset is then the map's
    // running height, which is the last bottom recorded.
    const float bottom =
        c < _chapterUIPos.size() ? _chapterUIPos[c] : (_chapterUIPos.empty() ? 0 : _chapterUIPos.back());
    screenY_ = bottom + y;
}

void StageUI::updateCurStageTagAnimatePos(int, platform::ui::Widget* button) {
    // The highest stage's button wears the current look; the figure stands over the player's avatar.
    if (auto* b = dynamic_cast<platform::ui::Button*>(button)) {
        b->loadTextureNormal("Stage_Button_current.png");
    }
}

void StageUI::saveCurStageTagAnimatePos(int chapter, float x, float y, float, float h) {
    if (!figure_ || GAME_DATA_INFO.lockStatus.value != 1) {
        return;
    }
    const auto c = static_cast<std::size_t>(chapter - 1);
    const float bottom =
        c < _chapterUIPos.size() ? _chapterUIPos[c] : (_chapterUIPos.empty() ? 0 : _chapterUIPos.back());
    figure_->setPosition(x, bottom + y + h * 0.6f);
    figure_->setVisible(true);
}

void StageUI::updateCurStagePos() {
    if (scrollView_ == nullptr) {
        return;
    }
    const float view = scrollView_->getContentSize().height;
    const float target = screenY_ == 0 ? 0 : stageMap::centredContentY(screenY_, view, mapHeight_);
    scrollView_->setInnerContainerPosition({0, target});
}

void StageUI::scrollByWheel(float lines) {
    if (scrollView_ == nullptr || lines == 0) {
        return;
    }
    const platform::Vec2 at = scrollView_->getInnerContainerPosition();
    scrollView_->setInnerContainerPosition({at.x, at.y - lines * kWheelStep});
}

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
    auto frame = stageScrollFrame::create(this, stageMap::kEndlessStage, 0);
    if (!frame) {
        return nullptr;
    }
    node()->addChild(frame, 999, g_UI_tag_StageSelPropUI);
    return frame.get();
}

void StageUI::showPromptUI() {
    if (!replay_) {
        return;
    }
    replay_ = false;
    switch (stageMap::returnFollowUp(isShowUnlock_, static_cast<int>(GAME_DATA_INFO.lockStatus.value))) {
        case stageMap::ReturnFollowUp::StartPanel: {
            if (g_mdata_c_stage == nullptr || !g_mdata_c_stage->getById(cpLevel_)) {
                return;
            }
            if (cpLevel_ == stageMap::kEndlessStage) {
                addChildSelEndlessUI();
                return;
            }
            const StageScoreEntry* entry = GAME_DATA_INFO.stageScoresInfo_t.value.find(cpLevel_);
            auto frame = stageScrollFrame::create(this, cpLevel_,
                                                  entry != nullptr ? static_cast<int>(entry->star) : 0);
            if (frame) {
                node()->addChild(frame, 999, g_UI_tag_StageSelPropUI);
            }
            return;
        }
        case stageMap::ReturnFollowUp::EndlessPanel:
            addChildSelEndlessUI();
            return;
        case stageMap::ReturnFollowUp::UnlockOffer:
            // The chapter-unlock offer belongs to the shop; until it exists the follow-up is only logged.
            platform::logf(platform::LogLevel::Info, "stage map: chapter unlock offer for stage {}",
                           cpLevel_ - 1);
            return;
        case stageMap::ReturnFollowUp::None:
            return;
    }
}
