#pragma once
// The colour-change bubble (type 11): takes another stage colour after every shot, with the change
// movement from the old colour to the new one. A shot in which its ice broke is skipped.
#include <optional>
#include <string_view>

#include "platform/base/Geometry.h"
#include "platform/base/Ref.h"
#include "world/system/game/logic/Bubble.h"

class MapData;

class ColorChangeBubble : public Bubble {
  public:
    static platform::RefPtr<ColorChangeBubble> create(int type, int color) {
        return createKind<ColorChangeBubble>(type, color);
    }
    using Bubble::Bubble;
    std::string_view className() const override { return "ColorChangeBubble"; }

    // The colour words of the movements, colours 1 to 5.
    static constexpr std::string_view kColourWords[5] = {"Red", "Yellow", "Blue", "Green", "Purple"};

    void init();
    // The idle of the current colour (held at scale 0.9 while frozen).
    void normalAni();
    // Draws stage colours until one differs from the current one, then takes that colour and its table
    // row. A stage with no other colour keeps the bubble as it is (false).
    bool changeRandomColor(MapData& mapdata);
    void colorChangeAni(int oldColor, int newColor);
    // Stops and hides the armature and removes it 0.02 s later.
    void delAni();
    void drop(std::optional<platform::Vec2> impulse = {}) override;
    void _eliminate() override;
    void playAssitant() override;
    void resetAssistant() override;
    void pauseAni() override { Bubble::pauseAni(); }
    void resumeAni() override;

    bool _justbreakice = false;
};
