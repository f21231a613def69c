/*
 * Builds a scene from a dark colour layer of window size with the title centred over it.
 */
#include "world/system/PlaceholderScene.h"

#include "platform/scene/Director.h"
#include "platform/scene/Label.h"
#include "platform/scene/LayerColor.h"

platform::RefPtr<platform::Scene> makePlaceholderScene(const std::string& title) {
    auto scene = platform::Scene::create();
    const platform::Size size = platform::Director::instance().getWinSize();
    // Order -1 draws the backdrop behind the label, which is added without an order.
    scene->addChild(platform::LayerColor::create(platform::Color4B(24, 32, 64, 255), size.width, size.height),
                    -1);
    auto label = platform::Label::createWithSystemFont(title, "DejaVu Sans", 64);
    label->setPosition(size.width / 2, size.height / 2);
    scene->addChild(label);
    return scene;
}
