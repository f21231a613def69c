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

    // The container is not used: the caller adds the view.
    static std::unique_ptr<Roof> create(platform::Node* container = nullptr);
    Roof();

    std::string_view getName() const { return "roof"; }
    const platform::RefPtr<platform::Node>& getView() const { return _view; }

    platform::RefPtr<platform::Node> _view;
};
