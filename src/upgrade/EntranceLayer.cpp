#include "upgrade/EntranceLayer.h"

#include "platform/scene/Actions.h"
#include "platform/scene/Director.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Helper.h"
#include "platform/ui/LayoutLoader.h"

EntranceLayer::Look EntranceLayer::lookFor(float visibleWidth, float visibleHeight) {
    if (visibleHeight > 0 && visibleWidth / visibleHeight == 0.75f) {
        const float r = visibleWidth / 1536;
        return {1536, r, 0, -20 * r, "00RK_Loading01image"};
    }
    const float r = visibleWidth / 1080;
    return {1080, r, 24 * r, 100 * r, "00RK_Loading00image"};
}

void EntranceLayer::run(std::function<void()> callback) {
    if (ENTRANCE_LAYER_HAS_RUN) {
        if (callback) {
            callback();
        }
        return;
    }
    ENTRANCE_LAYER_HAS_RUN = true;
    platform::Director& director = platform::Director::instance();
    platform::Scene* scene = director.getRunningScene();
    const platform::Size visible = director.getVisibleSize();
    const platform::Vec2 origin = director.getVisibleOrigin();
    if (!scene) {
        if (callback) {
            callback();
        }
        return;
    }
    const Look look = lookFor(visible.width, visible.height);
    platform::ui::LayoutFile file = platform::ui::LayoutLoader::load("Login/00_RuKou.json");
    if (!file.ok()) {
        if (callback) {
            callback();
        }
        return;
    }
    platform::RefPtr<platform::ui::Widget> layer = file.root;
    layer->setContentSize(visible);
    layer->setPosition(origin);
    platform::ui::Widget* picture = nullptr;
    for (const char* name : {"00RK_Loading00image", "00RK_Loading01image"}) {
        platform::ui::Widget* image = platform::ui::Helper::seekWidgetByName(layer.get(), name);
        if (image) {
            image->setVisible(look.picture == name);
            if (look.picture == name) {
                picture = image;
            }
        }
    }
    if (picture) {
        picture->setPosition({visible.width / 2 + look.offsetX, visible.height / 2 + look.offsetY});
        picture->setScale(look.scale);
        picture->runAction(
            platform::Sequence::create(platform::DelayTime::create(1), platform::FadeOut::create(0.4f)));
    }
    scene->addChild(layer);
    layer->runAction(platform::Sequence::create(platform::DelayTime::create(1),
                                                platform::FadeOut::create(0.4f),
                                                platform::CallFunc::create([callback](platform::Node* node) {
                                                    node->removeFromParent();
                                                    if (callback) {
                                                        callback();
                                                    }
                                                })));
}
