#include "upgrade/EntranceLayer.h"

#include "platform/scene/Actions.h"
#include "platform/scene/Director.h"
#include "platform/scene/LayerColor.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Sprite.h"

EntranceLayer::Look EntranceLayer::lookFor(float visibleWidth, float visibleHeight) {
    if (visibleHeight > 0 && visibleWidth / visibleHeight == 0.75f) {
        const float r = visibleWidth / 1536;
        return {1536, r, 0, -20 * r, "Login/Image/Login_pic_loading_01.png"};
    }
    const float r = visibleWidth / 1080;
    return {1080, r, 24 * r, 100 * r, "Login/Image/Login_pic_loading_00.png"};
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
    platform::RefPtr<platform::LayerColor> layer =
        platform::LayerColor::create({255, 255, 255, 255}, visible.width, visible.height);
    layer->setPosition(origin);
    platform::RefPtr<platform::Sprite> picture = platform::Sprite::create(look.picture);
    picture->setPosition(visible.width / 2 + look.offsetX, visible.height / 2 + look.offsetY);
    picture->setScale(look.scale);
    layer->addChild(picture);
    scene->addChild(layer);
    picture->runAction(
        platform::Sequence::create(platform::DelayTime::create(1), platform::FadeOut::create(0.4f)));
    layer->runAction(platform::Sequence::create(platform::DelayTime::create(1),
                                                platform::FadeOut::create(0.4f),
                                                platform::CallFunc::create([callback](platform::Node* node) {
                                                    node->removeFromParent();
                                                    if (callback) {
                                                        callback();
                                                    }
                                                })));
}
