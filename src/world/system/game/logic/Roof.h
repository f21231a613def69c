#pragma once
// The strip picture along the top of the board in the classic, save and defeat types. It has no physics
// body; the scene adds its view to the board layer so that it scrolls with the board.
#include <memory>
#include <string_view>

#include "platform/base/Ref.h"
#include "platform/scene/Node.h"

class Roof {
  public:
    static constexpr float kWidth = 1040;
    static constexpr float kHeight = 100;
    static constexpr const char* kPicture = "Battle/Image/Battle_pic_dingbutiao.png";
    // The roof's place in the board layer: the middle of the playfield limits plus 30, half its height.
    static constexpr platform::Vec2 kPosition{550, 50};

    // The container is not used: the caller adds the view.
    static std::unique_ptr<Roof> create(platform::Node* container = nullptr);
    // A roof whose view is added to the board layer `board` at kPosition.
    static std::unique_ptr<Roof> hangIn(platform::Node& board);
    Roof();

    std::string_view getName() const { return "roof"; }
    const platform::RefPtr<platform::Node>& getView() const { return _view; }

    platform::RefPtr<platform::Node> _view;
};
