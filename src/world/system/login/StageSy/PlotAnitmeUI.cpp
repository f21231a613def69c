/*
 * Steps through a row of full-screen pictures and hands control back to the map at the end. step()
 * starts a fade on the current picture, and the fade's last action calls fadeEnded(), which either
 * shows the next picture or closes the story. current_ counts from 1 while pictures_ and textures_
 * count from 0, so both are read at current_ - 1. onExit() does the clean-up and wakes the map,
 * however the story was closed.
 */
#include "world/system/login/StageSy/PlotAnitmeUI.h"

#include <fmt/format.h>

#include <cmath>

#include "framwork/mvc/viewBase/ccEvents.h"
#include "platform/audio/AudioEngine.h"
#include "platform/base/Utf8.h"
#include "platform/input/InputDispatcher.h"
#include "platform/render/TextureCache.h"
#include "platform/scene/Actions.h"
#include "platform/scene/Director.h"
#include "platform/scene/Label.h"
#include "platform/scene/SpriteFrameCache.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Text.h"
#include "resList.h"
#include "world/mdata/mdataManager.h"
#include "world/system/MapHost.h"
#include "world/utils/UIUtil.h"

namespace {

constexpr int kTextStory = 134;

// The story's line is long: it wraps inside its text area, at the largest font (up to the layout's) whose
// lines all fit the area's height.
void fitWrapped(platform::ui::TextBase* label, const std::string& text) {
    // The text's width is estimated in ems: a wide character counts as one and any other as half,
    // so four wide and four narrow ones make 6.
    float ems = 0;
    for (char32_t c : platform::utf8Decode(text)) {
        ems += platform::isWideCharacter(c) ? 1.0f : 0.5f;
    }
    const platform::Size area = label->getContentSize();
    float size = label->getFontSize();
    // A line takes 1.25 times the font size. Forty wide characters in an area of 600 by 100 need 3
    // lines at size 40, 150 high, which is too much; the loop goes down to 30, where 2 lines take
    // 75. Shrinking stops at about 12 even if the text still does not fit.
    while (size > 12 && std::ceil(ems * size / area.width) * size * 1.25f > area.height) {
        size -= 2;
    }
    label->setFontSize(size);
    label->setString(text);
}

}  // namespace

NodePtr<PlotAnitmeUI> PlotAnitmeUI::create(MapHost* parentUI) {
    NodePtr<PlotAnitmeUI> story = uiBase::create<PlotAnitmeUI>(g_name_json_01_GuShiBeiJing);
    if (story && parentUI != nullptr) {
        story->map_ = parentUI->mapScreen()->node();
    }
    return story;
}

void PlotAnitmeUI::onEnter() {
    platform::audio::AudioEngine::instance().playEffect(std::string(g_name_music_ui_popup_open), false);
    // Emptied first, so that entering again does not append the same pictures a second time and
    // put the indexes out of step with kPictures.
    pictures_.clear();
    textures_.clear();
    for (int k = 1; k <= kPictures; ++k) {
        auto* picture = seekWidgetByName<platform::ui::ImageView>(fmt::format("01GSBJ_BeiJing0{}image", k));
        pictures_.push_back(picture);
        // The file names are kept because the caches are cleared by name, in fadeEnded() and
        // onExit().
        textures_.push_back(picture->getTextureFile());
    }
    current_ = 1;
    getRoot()->setContentSize(platform::Director::instance().getVisibleSize());
    platform::ui::Widget* panel = seekWidgetByName("01GSBJ_BeiJingpanel");
    const platform::Size visible = platform::Director::instance().getVisibleSize();
    panel->setAnchorPoint({0.5f, 0.5f});
    panel->setPosition(visible.width / 2, visible.height / 2);
    // The scale follows the height alone: 1920 gives 1 and 1280 gives about 0.67.
    panel->setScale(visible.height / 1920.0f);
    // If the table or its row is absent, the label keeps the text of the layout.
    if (g_mdata_c_uitext != nullptr) {
        if (const auto row = g_mdata_c_uitext->getById(kTextStory)) {
            fitWrapped(seekWidgetByName<platform::ui::TextBase>("01GSBJ_WenZitext"), row->getText());
        }
    }
    regEvent("01GSBJ_Genroot", ccClick::create([this](platform::ui::Widget*, WidgetEventKind) { step(); }));
    UIUtil::registButtonMusic(this, "01GSBJ_Genroot");
    // The back key steps like a tap; it never closes the story at once.
    keyListener_ = platform::KeyListener::create();
    platform::WeakRef<platform::ui::Widget> self(node());
    keyListener_->onKeyReleased = [self](platform::KeyCode key, platform::KeyEvent& event) {
        // Other keys return before stopPropagation(), so they still reach the listeners behind the
        // story.
        if (key != platform::KeyCode::Back) {
            return;
        }
        event.stopPropagation();
        if (auto* story = dynamic_cast<PlotAnitmeUI*>(self.get())) {
            story->step();
        }
    };
    platform::Director::instance().input().addKeyListener(keyListener_, node());
}

void PlotAnitmeUI::step() {
    platform::audio::AudioEngine::instance().playEffect(std::string(g_name_music_ui_click), false);
    platform::ui::Widget* picture = pictures_[static_cast<std::size_t>(current_ - 1)];
    // A tap during a fade replaces it. Two fades running on one picture would call fadeEnded()
    // twice and skip a page.
    picture->stopActionByTag(kFadeTag);
    platform::WeakRef<platform::ui::Widget> self(node());
    auto fade = platform::Sequence::create(platform::FadeOut::create(kFadeSeconds),
                                           platform::CallFunc::create([self] {
                                               if (auto* story = dynamic_cast<PlotAnitmeUI*>(self.get())) {
                                                   story->fadeEnded();
                                               }
                                           }));
    fade->setTag(kFadeTag);
    picture->runAction(fade);
}

void PlotAnitmeUI::fadeEnded() {
    // The last picture is not released here; onExit() goes through the whole of textures_ and
    // takes it too.
    if (current_ >= kPictures) {
        stop();
        return;
    }
    pictures_[static_cast<std::size_t>(current_ - 1)]->setVisible(false);
    // A page once passed is not shown again: its pixels go (each page is a full-screen picture).
    const std::string& passed = textures_[static_cast<std::size_t>(current_ - 1)];
    platform::SpriteFrameCache::instance().removeSpriteFrameByName(passed);
    platform::render::TextureCache::instance().removeTexture(passed);
    ++current_;
    platform::ui::Widget* next = pictures_[static_cast<std::size_t>(current_ - 1)];
    // Full opacity is set before the picture is shown, so it never appears partly faded.
    next->setOpacity(255);
    next->setVisible(true);
}

void PlotAnitmeUI::onExit() {
    if (keyListener_) {
        platform::Director::instance().input().removeListener(keyListener_.get());
        keyListener_.reset();
    }
    auto* map = MapHost::of(map_.get());
    // The prompts go on only while the map is on the running scene, whereas showMapAgain() below
    // is called whenever the map still exists.
    if (map != nullptr && map->isOnRunningScene()) {
        map->isHasNewNameUI();
        map->showPromptUI(node());
    }
    // Pages already passed are removed again by name; the loop is there for the last page and for
    // those not reached when the story closes early.
    for (const std::string& file : textures_) {
        platform::SpriteFrameCache::instance().removeSpriteFrameByName(file);
        platform::render::TextureCache::instance().removeTexture(file);
    }
    if (map != nullptr) {
        map->showMapAgain();
    }
}
