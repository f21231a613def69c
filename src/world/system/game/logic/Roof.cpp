/*
 * Builds a view node with one strip picture in it; hangIn adds that view to the board and gives
 * the caller the owning object.
 */
#include "world/system/game/logic/Roof.h"

#include "platform/scene/Sprite.h"

std::unique_ptr<Roof> Roof::create(platform::Node*) {
    return std::make_unique<Roof>();
}

std::unique_ptr<Roof> Roof::hangIn(platform::Node& board) {
    std::unique_ptr<Roof> roof = create(&board);
    board.addChild(roof->getView());
    roof->getView()->setPosition(kPosition);
    return roof;
}

Roof::Roof() : _view(platform::Node::create()) {
    _view->setContentSize({kWidth, kHeight});
    auto strip = platform::Sprite::create(kPicture);
    strip->setAnchorPoint({0.5f, 0});
    // The anchor is the bottom middle, so the picture's lower edge lies at y -30.
    strip->setPosition(-6, -30);
    _view->addChild(strip);
}
