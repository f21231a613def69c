#pragma once
// The hint frames of the map: pulsing pictures beside the heads-up buttons whose reward can be claimed,
// addressed by number (1 star reward, 2 achievements, 3 squirrel task, 5 newcomer task, 6 endless
// reward; 4 belongs to no panel of the map). One flag per number says that its frame was added. The map
// screen holds the one set (StageUI::arrowEffect).
#include <array>
#include <string_view>

#include "platform/base/Geometry.h"

class uiBase;

class ArrowEffect {
  public:
    static constexpr int kFrames = 6;
    // The tag of the node that holds a frame inside its panel.
    static constexpr int kNodeTag = 7301;
    static constexpr float kPulseSeconds = 0.5f;

    struct Row {
        std::string_view panel;
        std::string_view image;
        platform::Vec2 anchor;
    };
    // Row n − 1 describes frame n.
    static const std::array<Row, kFrames>& rows();

    // Adds frame `number` to its panel of `screen`, pulsing for ever; nothing when its flag is set, the
    // number has no row or the screen lacks the panel.
    void initAni(uiBase* screen, int number);
    // Clears flag `number`; a frame already added stays in its panel (the caller hides the panel).
    void cleanOneTag(int number);
    void cleanAllTag();
    bool isOn(int number) const;

  private:
    std::array<int, kFrames> tagTable{};
};
