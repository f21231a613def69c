/*
 * Adds pulsing hint frames to panels of a screen, using a fixed table for the panel, picture and
 * anchor. Methods take numbers from 1, check them with inRange() and then index the table and the
 * flags with number - 1. The flags stop a frame from being added twice.
 */
#include "world/system/login/StageSy/ArrowEffect.h"

#include "framwork/mvc/uiBase.h"
#include "platform/scene/Actions.h"
#include "platform/scene/Sprite.h"

namespace {

constexpr const char* kLeftFrame = "CommonRes/Image/Common_pic_tishikuang01.png";
constexpr const char* kRightFrame = "CommonRes/Image/Common_pic_tishikuang02.png";

// Accepts 1 to 6, which become indexes 0 to 5; 0 and 7 are refused before they reach an array.
bool inRange(int number) {
    return number >= 1 && number <= ArrowEffect::kFrames;
}

}  // namespace

const std::array<ArrowEffect::Row, ArrowEffect::kFrames>& ArrowEffect::rows() {
    // The order is the numbering. Row 4 has an empty panel name and holds its place so that 5 and
    // 6 keep their rows.
    static const std::array<Row, kFrames> table = {{
        {"01JM_JiangLiDongHuapanel", kRightFrame, {-0.6f, 1.3f}},
        {"01JM_ChengJiuDongHuapanel", kRightFrame, {-0.6f, 1.3f}},
        {"01JM_SongSupanel", kLeftFrame, {1, 1.3f}},
        {"", kRightFrame, {-0.6f, 1.3f}},
        {"01JM_Huapanel", kRightFrame, {-0.6f, 1.3f}},
        {"01JM_WuJinLiBaopanel", kLeftFrame, {1, 1.3f}},
    }};
    return table;
}

void ArrowEffect::initAni(uiBase* screen, int number) {
    if (screen == nullptr || !inRange(number) || tagTable[number - 1] == 1) {
        return;
    }
    const Row& row = rows()[number - 1];
    platform::ui::Widget* panel = row.panel.empty() ? nullptr : screen->seekWidgetByName(row.panel);
    if (panel == nullptr) {
        return;
    }
    // Set only once the panel is found, so a call that failed can be repeated later.
    tagTable[number - 1] = 1;
    platform::RefPtr<platform::Node> holder = platform::Node::create();
    platform::RefPtr<platform::Sprite> frame = platform::Sprite::create(std::string(row.image));
    frame->setAnchorPoint(row.anchor);
    holder->addChild(frame);
    panel->addChild(holder, 0, kNodeTag);
    // The pulse runs on the holder and scales the frame with it; one cycle takes two steps of
    // kPulseSeconds, 1 second in all.
    holder->runAction(platform::RepeatForever::create(platform::Sequence::create(
        platform::ScaleTo::create(kPulseSeconds, 1.1f), platform::ScaleTo::create(kPulseSeconds, 1.0f))));
}

void ArrowEffect::cleanOneTag(int number) {
    if (inRange(number)) {
        tagTable[number - 1] = 0;
    }
}

void ArrowEffect::cleanAllTag() {
    tagTable.fill(0);
}

bool ArrowEffect::isOn(int number) const {
    // The range test comes first, so a number outside the table gives false without reading the
    // flags.
    return inRange(number) && tagTable[number - 1] == 1;
}
