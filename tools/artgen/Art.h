#pragma once
// The drawings of the game's pictures. Each function paints into a context whose origin is the top left
// of its picture, at the picture's full size (w x h pixels); the pictures share the palette and the light
// from the upper left (Canvas.h).
#include <string>

#include "tools/artgen/Canvas.h"

namespace artgen {

enum class ButtonState { Normal, Pressed, Disabled };

// A board bubble or prop ball of `kind` ("normal", "fog", "bomb", "rainbow", ...), colour 0 (none),
// 1-5 (the board colours) or 99 (any colour), in a square of `size`. False for a kind it does not know.
bool drawBubble(cairo_t* cr, const std::string& kind, int color, double size);
// The kinds drawBubble knows, for the catalogue and the sheet.
bool isBubbleKind(const std::string& kind);

void drawButton(cairo_t* cr, double w, double h, const Rgb& color, ButtonState state);
void drawCloseButton(cairo_t* cr, double size, ButtonState state);
// A wooden-rimmed cream panel; a plate is the lighter inset card that sits on a panel.
void drawPanel(cairo_t* cr, double w, double h);
void drawPlate(cairo_t* cr, double w, double h);
// A title ribbon with folded tails.
void drawRibbon(cairo_t* cr, double w, double h, const Rgb& color);
// An icon of `name` ("energy", "leaf", "star", "coin", ...) in a square. False for an unknown name.
bool drawIcon(cairo_t* cr, const std::string& name, double size);
bool isIconName(const std::string& name);

void drawLauncher(cairo_t* cr, double w, double h);
// A pot at the bottom of the board; `points` picks its band colour (1 lowest .. 3 highest).
void drawPot(cairo_t* cr, double w, double h, int points);
void drawRoof(cairo_t* cr, double w, double h);
// The battle frame: side posts and bottom rail around a transparent middle.
void drawBattleFrame(cairo_t* cr, double w, double h);
// A full-screen backdrop. Themes: "chapter1".."chapter6", "endless", "title", "map", "loading".
void drawBackground(cairo_t* cr, double w, double h, const std::string& theme);

// The launcher's turning halo behind the ball, in a bubble colour (0 white).
void drawLaunchHalo(cairo_t* cr, double size, int color);
// A soft sun glow laid over bubbles.
void drawSunshine(cairo_t* cr, double size);
// A leaf bumper above the pots, seen from above: a round leaf with its midrib, yellow, red or green
// (colour 1 to 3).
void drawLeafBumper(cairo_t* cr, double size, int color);
// The row of a digit atlas: `text`'s characters one per cell of cellW x cellH, gold figures with a dark
// outline, lit from above.
void drawDigitAtlas(cairo_t* cr, const std::string& text, double cellW, double cellH);
// The turning marker over a free cell of the top row: a gold star in a soft glow with a ring of rays.
void drawStarMarker(cairo_t* cr, double size);
// The stage HUD's goal icons of the release, save and defeat stages: a little ghost, a paw, a witch's hat.
void drawGoalIcon(cairo_t* cr, const std::string& goal, double size);
// Vine pieces: 1 a knot at a branching, 2 a bud at an end, 5 and 6 stems leaving and entering.
void drawVinePiece(cairo_t* cr, double w, double h, int piece);
// The frozen shell over an iced bubble: translucent ice with a bright rim and frost cracks.
void drawIceShell(cairo_t* cr, double size);
// The lava ball's layers: the molten bottom, two turning crack rings and the glowing top.
void drawLavaLayer(cairo_t* cr, double size, const std::string& layer);
// One dot of the aiming line.
void drawAimDot(cairo_t* cr, double size, int color);
// A map stage button: "normal", "locked" or "current".
void drawStageButton(cairo_t* cr, double size, const std::string& look);
// One strip of the stage map's ground (1024 x 512): the chapter's land in its theme colours with a
// winding path, bushes and flowers; `index` is the strip's place from the bottom of the map.
void drawMapStrip(cairo_t* cr, double w, double h, int index);
// Avatar `index` (0 to 8): a round face in a ring, its colour and look by the index.
void drawAvatar(cairo_t* cr, double size, int index);
// The chapter gate between two chapters: "base" the stone pedestal, "closed" a padlock, "open" an open
// gate with a green check.
void drawChapterGate(cairo_t* cr, double size, const std::string& look);
// Frame `frame` of `count` of a movement's pictures: "burst", "fall" (a ball of `color` 1-5), "shimmer",
// "banner", "star", "ring", "spinner", "sparkle", "leaf", "arrow", "check" or "flame". White pictures
// (burst, shimmer, ring, spinner, sparkle) take the colour of the armature's sprite.
void drawMovementFrame(cairo_t* cr, double w, double h, const std::string& movement, int frame, int count,
                       int color = 0);
// One of the game's eight animal characters (1-8), a round critter in a square of `size`.
void drawCharacter(cairo_t* cr, double size, int index);
// The loading bar: its green fill, or the dark groove it runs in.
void drawLoadingBar(cairo_t* cr, double w, double h, bool trough);
// The plate under a short message: dark wood for light text.
// A hint frame: a rounded gold plate with an exclamation mark and a tail pointing up from its left (or
// right) corner.
void drawHintFrame(cairo_t* cr, double w, double h, bool tailLeft);
void drawToastPlate(cairo_t* cr, double w, double h);

// A day slot of the sign-in board: "coming" (plain wood), "today" (gold, glowing) or "claimed" (green).
void drawSignInSlot(cairo_t* cr, double w, double h, const std::string& look);
// The wrapping over a reward not yet claimed: a ribbon cross with a bow over a light veil.
void drawGiftWrap(cairo_t* cr, double w, double h);
// One of the three story pictures (1 to 3): the witch over the forest, the friends caught in bubbles,
// the hero setting out with the launcher.
void drawStory(cairo_t* cr, double w, double h, int index);
// A red paper lantern hanging from its cord, with a tassel: the festival look of the notice board.
void drawLantern(cairo_t* cr, double w, double h);
// A crown of a ranking's first three places: `place` 1 gold, 2 silver, 3 bronze.
void drawCrown(cairo_t* cr, double size, int place);
// The game's logo on a share picture: three bubbles in a cluster on a plate.
void drawShareLogo(cairo_t* cr, double w, double h);
// The share picture's square code: a seeded pattern of dark cells with the three corner marks.
void drawShareCode(cairo_t* cr, double size);

}  // namespace artgen
