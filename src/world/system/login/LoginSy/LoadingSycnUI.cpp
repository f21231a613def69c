/*
 * Spreads the start-up loading over frames, one numbered step per update, so that the bar can move
 * between steps. onEnter computes cumulative bounds for the five phases (sheets, character
 * textures, armatures, sounds, screens built ahead); update advances the position and loadStep
 * finds the phase by comparing it with those bounds. Armature files have to be registered before
 * their pools are filled. The step after the last bound loads nothing and hands over to
 * LoginStartUI.
 */
#include "world/system/login/LoginSy/LoadingSycnUI.h"

#include <string>

#include "config/desText.h"
#include "platform/anim/ArmatureDataManager.h"
#include "platform/anim/ArmaturePool.h"
#include "platform/audio/AudioEngine.h"
#include "platform/base/Log.h"
#include "platform/render/TextureCache.h"
#include "platform/scene/SpriteFrameCache.h"
#include "platform/ui/LoadingBar.h"
#include "platform/ui/Text.h"
#include "platform/ui/Timeline.h"
#include "resList.h"
#include "world/system/achievement/AchievementUI.h"
#include "world/system/game/gameui/gmiFail.h"
#include "world/system/game/gameui/gmiWin.h"
#include "world/system/game/gameui/gmuiStartUI.h"
#include "world/system/login/LoginSy/LoadingBgUI.h"
#include "world/system/login/LoginSy/LoginStartUI.h"
#include "world/utils/UIUtil.h"

namespace {

// Taken from the resource lists, so a longer list adds steps and moves the later bounds by itself.
constexpr int kSheets = static_cast<int>(g_name_list_plist.size());
constexpr int kSounds = static_cast<int>(g_name_list_sound.size());
constexpr const char* kComboArmature = "Common_Combo_Animation";
constexpr const char* kPlainBallArmature = "02_PuTongQiu_Animation";
constexpr const char* kPlainBallFile = "Battle/Animation/02_PuTongQiu_Animation.ExportJson";

// Fills the pool of a defined armature up to `count`; a name no loaded file defines (the combo counter
// has no armature of its own in this game) prepares nothing.
void preloadPool(const std::string& name, std::size_t count) {
    if (platform::ArmatureDataManager::instance().getArmatureData(name) != nullptr) {
        platform::ArmaturePool::instance().preload(name, count);
    }
}

}  // namespace

const std::array<LoadingSycnUI::AheadScreen, 4>& LoadingSycnUI::aheadScreens() {
    // The achievements window and the battle's start banner, win panel and fail panel: built here once,
    // so that neither the map nor the first battle loads their layouts.
    static const std::array<AheadScreen, 4> screens = {{
        {"AchievementUI", [] { return platform::RefPtr<platform::Node>(AchievementUI::create()); }},
        {"gmuiStartUI", [] { return platform::RefPtr<platform::Node>(gmuiStartUI::create()); }},
        {"gmiWin", [] { return platform::RefPtr<platform::Node>(WinUI::create()); }},
        {"gmifail", [] { return platform::RefPtr<platform::Node>(FailUI::create()); }},
    }};
    return screens;
}

std::array<int, 5> LoadingSycnUI::bounds(int sheets, int sounds) {
    const int textures = static_cast<int>(kCharacterTextures.size());
    const int screens = static_cast<int>(aheadScreens().size());
    // Each bound is the last position of its phase, inclusive. With 3 sheets and 5 sounds the
    // result is {3, 11, 21, 26, 30}: 8 textures, 10 armature steps and 4 screens are added in
    // between.
    return {sheets, sheets + textures, sheets + textures + kArmatureSteps,
            sheets + textures + kArmatureSteps + sounds,
            sheets + textures + kArmatureSteps + sounds + screens};
}

NodePtr<LoadingSycnUI> LoadingSycnUI::create() {
    return uiBase::create<LoadingSycnUI>(g_name_json_00_GengXin);
}

void LoadingSycnUI::onEnter() {
    centreLoginRoot(this);
    getRoot()->getTimeline()->play("00GX_Logo_Animation");
    UIUtil::reSetTextUISize(seekWidgetByName<platform::ui::TextBase>("00GX_GenXinTiShitext"),
                            descriptionText.getTextById(17));
    seekWidgetByName<platform::ui::TextBase>("00GX_BanBenHaotext")->setString(versionText());
    _schedule = bounds(kSheets, kSounds);
    // One more than the last bound: with bounds ending at 30 the length is 31, so the title opens
    // on a frame of its own, after the last screen was built.
    _len = _schedule[4] + 1;
    _pos = 0;
    _progress = 0;
    _start = false;
    seekWidgetByName<platform::ui::LoadingBar>("00GX_JinDubar")->setPercent(0);
    node()->schedule([this](float dt) { update(dt); }, 0);
}

void LoadingSycnUI::loadStep(int pos) {
    const auto& b = _schedule;
    // Positions start at 1, because update increments before calling, hence the - 1 in each index.
    // The branches rely on the bounds rising in order.
    if (pos <= b[0]) {
        const std::string sheet(g_name_list_plist[static_cast<std::size_t>(pos - 1)]);
        auto& frames = platform::SpriteFrameCache::instance();
        // A sheet that is already loaded is skipped but still uses up its step, so the bar's pace
        // does not depend on what is cached.
        if (!frames.isSpriteFramesWithFileLoaded(sheet)) {
            frames.addSpriteFramesWithFile(sheet);
        }
    } else if (pos <= b[1]) {
        // Called for its effect on the cache; the returned texture is not used here. With b[0] =
        // 3, position 4 gives index 0.
        platform::render::TextureCache::instance().getTexture(
            std::string(kCharacterTextures[static_cast<std::size_t>(pos - b[0] - 1)]));
    } else if (pos <= b[2]) {
        auto& armatures = platform::ArmatureDataManager::instance();
        // Registration comes in the first armature step, ahead of the pool calls: preloadPool does
        // nothing for a name that has no armature data yet.
        if (pos == b[1] + 1) {
            for (std::string_view file : g_name_list_animation) {
                armatures.addArmatureFileInfo(std::string(file));
            }
            // The plain ball's file is the battle's own; the pool needs it to build the balls ahead.
            armatures.addArmatureFileInfo(std::string(kPlainBallFile));
            preloadPool(kComboArmature, 6);
        }
        // The count is a total, not an increment: 20 at the first armature step, 40 at the second
        // and 200 at the tenth, which spreads the building of the balls over ten frames.
        preloadPool(kPlainBallArmature, static_cast<std::size_t>(20 * (pos - b[1])));
    } else if (pos <= b[3]) {
        platform::audio::AudioEngine::instance().preloadEffect(
            std::string(g_name_list_sound[static_cast<std::size_t>(pos - b[2] - 1)]));
    } else if (pos <= b[4]) {
        const AheadScreen& screen = aheadScreens()[static_cast<std::size_t>(pos - b[3] - 1)];
        // Built once for the whole run: a return to the title finds them here.
        if (preload_list_ui.count(screen.key) == 0) {
            preload_list_ui.emplace(std::string(screen.key), screen.create());
        }
    }
}

void LoadingSycnUI::update(float) {
    // Clearing _connectNet pauses the loading without losing the position; _start ends it once the
    // title screen has been started.
    if (!_connectNet || _start) {
        return;
    }
    ++_pos;
    loadStep(_pos);
    // At position 15 of 31 this is about 0.48, so the bar shows 48 %.
    _progress = static_cast<float>(_pos) / static_cast<float>(_len);
    if (_pos >= _len) {
        // dtor closes this screen from inside its own update; the reference keeps the widget alive
        // until the return, which also skips the bar of the closed screen.
        platform::RefPtr<platform::ui::Widget> hold = nodeRef();
        _start = true;
        LoginStartUI::create()->run();
        dtor();
        return;
    }
    seekWidgetByName<platform::ui::LoadingBar>("00GX_JinDubar")->setPercent(_progress * 100);
}
