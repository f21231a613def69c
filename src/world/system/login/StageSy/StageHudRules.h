#pragma once
// The map screen's counters and side columns without a screen: where the function buttons stand for the
// visible size, how the star, ticket and countdown figures read and when they show. The map screen
// applies them; tests check them as tables.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace stageHud {

// The design size the map is drawn for and its icon grid: a row step of 220 and a column centre 110
// from its edge, all times the scale.
inline constexpr float kDesignWidth = 1080;
inline constexpr float kDesignHeight = 1920;
inline constexpr float kRowStep = 220;
inline constexpr float kColumnInset = 110;

// The smaller of the two ratios of the visible size to the design size.
float ratioFor(float visibleWidth, float visibleHeight);

// Where one widget of the map's function panel stands: its centre, anchor and scale.
struct Placement {
    std::string_view widget;
    float x = 0;
    float y = 0;
    float anchorX = 0.5f;
    float anchorY = 0.5f;
    float scale = 1;
};

// The side columns (five rows, the shifted number panels and badge), the menu button at the bottom-left
// corner and, when `showEndless`, the endless button and its gift, for a function panel of width w and
// height h shown at `ratio`.
std::vector<Placement> placements(float w, float h, float ratio, bool showEndless);

// A row of the star-reward table: the stars it needs and whether the next star stage is open.
struct StarLevel {
    std::int64_t starlevel = 0;
    std::int64_t open = 0;
};
// The star label: collected/needed, with one trailing blank below 100 needed; a level of 100 or more
// that is not open reads against the level before it (the current one when there is none).
std::string starLabel(std::int64_t starSum, StarLevel current, std::optional<StarLevel> previous);
// The star-reward table's row of `level`, when the table is loaded and has one.
std::optional<StarLevel> starLevelRow(std::int64_t level);

// The energy countdown: the minutes and seconds (two digits each) left to the next point, shown only
// while the energy is below the cap. A step of 0 or less shows 00:00.
struct Countdown {
    std::string first;
    std::string second;
    bool visible = false;
};
Countdown energyCountdown(std::int64_t restoreTime, std::int64_t step, std::int64_t energy, std::int64_t cap);
// The unlimited-energy countdown: hours and minutes left, shown only while more than 60 seconds remain.
Countdown unlimitedCountdown(std::int64_t secondsLeft);

// Two digits of a clock figure (never negative).
std::string twoDigits(std::int64_t value);

}  // namespace stageHud
