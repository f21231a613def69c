#pragma once
// The boss of a defeat stage (type 19) with the filler bubbles of its six neighbour cells (type 20). A
// boss sleeps behind a glass shield, colourless, until its scene wakes it; awake it takes a colour of the
// board's colour cycle, moves to the next colour when a wrong colour strikes it, and bursts with its
// fillers when its own colour does. The trigger classes decide when; these classes only do it.
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/Armature.h"
#include "platform/base/Ref.h"
#include "world/system/game/logic/Bubble.h"

class MapData;

class Morgana : public Bubble {
  public:
    static constexpr int kRandomColor = 99;
    static constexpr const char* kArmature = "Mode_Boss_Animation";
    static constexpr const char* kGlassNew = "Mode_Boss_Glass_New_Animation";
    static constexpr const char* kGlassNormal = "Mode_Boss_Glass_Normal_Animation";
    static constexpr const char* kGlassBreak = "Mode_Boss_Glass_Break_Animation";
    static constexpr const char* kComeOutEvent = "Boss_ComeOut";
    // Colour names by colour number 1 to 5; they form the boss's movement names.
    static constexpr std::string_view kColorNames[] = {"Red", "Yellow", "Blue", "Green", "Purple"};

    // After a layout load and before any boss wakes: the board's stage colours in a random order become
    // the colour cycle of every boss on the board.
    static void initColorTable(MapData& mapData);
    // After a layout load: each boss of `bosses` is related to the fillers about it
    // (RelativeLogic::setMaxRelative), and the bosses and their fillers count no clear yet.
    static void relateBosses(MapData& mapData, std::span<const platform::RefPtr<Bubble>> bosses);

    static platform::RefPtr<Morgana> create(int type, int color) { return createKind<Morgana>(type, color); }
    using Bubble::Bubble;
    std::string_view className() const override { return "Morgana"; }

    // Asleep, with the sleeping picture.
    void init();
    // Nothing while the colour is 99; otherwise a random colour of the cycle, whose table row the boss
    // takes with its clear value held back (the boss still looks asleep).
    void initColor();
    // With true, the boss and its fillers take the held-back clear value.
    void setRealClear(bool clear);
    // The waking: a laugh, the show movement, then the coloured idle and the glass shield.
    void initAni();
    // The scene's waking steps: a colour of the cycle, awake, blasts reach it, the waking animation.
    void wake();
    // Whether the boss still stands in its cell of the board (a cleared board holds it no more).
    bool standsOn(const MapData& board) const;
    // Beaten: the shield shows its break and the boss's picture goes.
    void breakGlass();
    // Falls unseen.
    void drop(std::optional<platform::Vec2> impulse = {}) override;
    // Bursts at once, whatever the delay; an awake boss announces that the next one may wake.
    void eliminate(std::optional<double> delay = {}) override;
    void pass() override { Bubble::pass(); }
    void trigger() override { Bubble::trigger(); }
    // The next colour of the cycle (after the last, the first), with its table row.
    void changeColor(MapData* mapdata);

    // The board's colour cycle shared by its bosses; null until initColorTable.
    std::shared_ptr<const std::vector<int>> _colorCycle;
    bool _issleep = true;
    // 1-based index of the colour in the cycle; 0 until the boss has a colour.
    int _colorPos = 0;
    int _realClear = 0;
    std::string _colorName;
    platform::RefPtr<platform::Armature> _glassAni;

  private:
    void showPicture(const std::string& picpath);
    void playColourIdle();
};

// A filler cell of a boss (type 20): hidden, since the boss's picture covers it.
class FillBubble : public Bubble {
  public:
    static platform::RefPtr<FillBubble> create(int type, int color) {
        return createKind<FillBubble>(type, color);
    }
    using Bubble::Bubble;
    std::string_view className() const override { return "FillBubble"; }
    void init();
    platform::RefPtr<Bubble> getFather() const { return _father.lock(); }
};

// The bubbles around a boss's seven cells.
class MorganaAroundLogic {
  public:
    // The bubbles of the cells next to any of the boss's fillers, each once, in visiting order, without
    // the boss's cell, the fillers' cells, empty cells and cells outside the board.
    static std::vector<platform::RefPtr<Bubble>> getMorganaAround(const Bubble& morgana, MapData& mapData);
};
