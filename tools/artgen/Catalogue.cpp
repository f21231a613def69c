/*
 * Builds the list of pictures and sprite sheets to generate, without drawing any of them: each
 * entry holds a name, a size and a closure that draws it later on a Cairo context. Names come from
 * the data tables, then from a fixed list, then from the layouts under res/, and a shared set of
 * names already taken lets the earlier source win. Table and layout names are turned into drawings
 * by the words they contain, and those that fit no rule go to the unknown list. Sprite sheets are
 * added last and stand apart from that set, so a frame may share its name with a picture.
 */
#include "tools/artgen/Catalogue.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <tuple>

#include "tools/artgen/Art.h"

namespace artgen {
namespace fs = std::filesystem;
namespace {

constexpr int kBubbleSize = 256;  // shown at scale 0.35: a 90-pixel bubble on the board
constexpr int kIconSize = 128;

// Parses without exceptions. A missing or malformed file is reported on stderr and comes back as a
// null document, over which a range loop runs zero times, so a caller that loops over rows simply
// adds nothing.
nlohmann::json readJson(const fs::path& file) {
    std::ifstream in(file);
    auto doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_discarded()) {
        std::cerr << "artgen: cannot read " << file.string() << "\n";
        return nlohmann::json();
    }
    return doc;
}

std::string stemOf(const std::string& path) {
    return fs::path(path).stem().string();
}

std::string lower(std::string s) {
    // The character goes through unsigned char because std::tolower is undefined for negative
    // values, which a plain char can hold for non-ASCII bytes.
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// Splits at underscore, hyphen and space and lowers the case, so "Common_Button-red" gives
// "common", "button", "red". Doubled or leading separators yield no empty words, and an empty stem
// yields an empty list.
std::vector<std::string> tokens(const std::string& stem) {
    std::vector<std::string> out;
    std::string cur;
    for (char c : lower(stem)) {
        if (c == '_' || c == '-' || c == ' ') {
            if (!cur.empty()) {
                out.push_back(cur);
            }
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!cur.empty()) {
        out.push_back(cur);
    }
    return out;
}

// Compares whole words, which is what lets short keys such as "di" be used: "disabled" does not
// match it.
bool hasToken(const std::vector<std::string>& words, std::initializer_list<const char*> any) {
    for (const auto& w : words) {
        for (const char* a : any) {
            if (w == a) {
                return true;
            }
        }
    }
    return false;
}

// The colour a name's words give: a board colour word, else `fallback`.
Rgb colourWord(const std::vector<std::string>& words, const Rgb& fallback) {
    // Each colour has two accepted spellings, and its number is the index into palette::kBubble,
    // where 0 is white. The outer loop below runs over the name's words, so with two colours in a
    // name the one written first wins, not the one listed first here.
    static const std::array<std::pair<std::array<const char*, 2>, int>, 5> colours = {
        {{{"red", "hong"}, 1},
         {{"yellow", "huang"}, 2},
         {{"blue", "lan"}, 3},
         {{"green", "lv"}, 4},
         {{"purple", "zi"}, 5}}};
    for (const auto& w : words) {
        for (const auto& [names, index] : colours) {
            if (w == names[0] || w == names[1]) {
                return palette::kBubble[index];
            }
        }
    }
    return fallback;
}

// Pressed is tested before disabled, so a name holding words of both kinds counts as pressed
// wherever they stand. A name with neither is normal.
ButtonState stateWord(const std::vector<std::string>& words) {
    if (hasToken(words, {"pressed", "press", "down", "selected"})) {
        return ButtonState::Pressed;
    }
    if (hasToken(words, {"disabled", "disable", "gray", "grey"})) {
        return ButtonState::Disabled;
    }
    return ButtonState::Normal;
}

// Zero means "not a colour word", which is how tablePicture uses it. "random" has a non-zero
// number so that it is recognised as a suffix like the real colours.
int colourIndex(const std::string& word) {
    static const std::map<std::string, int> index = {{"red", 1},   {"yellow", 2}, {"blue", 3},
                                                     {"green", 4}, {"purple", 5}, {"random", 99}};
    auto it = index.find(word);
    return it == index.end() ? 0 : it->second;
}

// A picture of the bubble table: "Battle/Image/Bubble_fog_red", "Battle/Image/Prop_rainbow",
// "CommonRes/Image/Item_energy", ...
bool tablePicture(const std::string& path, int color, bool gray, Picture& out) {
    // The table gives paths without an extension. Adding one first keeps stem() from cutting the
    // name at a dot of its own.
    const std::string stem = stemOf(path + ".png");
    std::string kind;
    if (stem.starts_with("Bubble_") || stem.starts_with("Prop_")) {
        // What follows the first underscore is the kind plus optional suffixes.
        // "Bubble_fog_red_gray" goes from "fog_red_gray" to "fog_red" to "fog". The grey suffix
        // has to go first, because the colour test looks at the last word.
        kind = stem.substr(stem.find('_') + 1);
        if (kind.ends_with("_gray")) {
            kind.resize(kind.size() - 5);
        }
        const auto cut = kind.rfind('_');
        // Only a known colour word is cut off, so "countdown_1" keeps its number and stays a kind
        // of its own. A kind with no underscore, such as "rainbow", is left whole.
        if (cut != std::string::npos && colourIndex(kind.substr(cut + 1)) != 0) {
            kind = kind.substr(0, cut);
        }
        if (!isBubbleKind(kind)) {
            return false;
        }
        // The drawing takes its colour from the table row, not from the word just removed from the
        // name. The closure copies both values, since it runs after this function has returned.
        out = {path + ".png",
               kBubbleSize,
               kBubbleSize,
               gray,
               [kind, color](cairo_t* cr) { drawBubble(cr, kind, color, kBubbleSize); },
               stem.starts_with("Prop_") ? "prop" : "bubble"};
        return true;
    }
    // Matched as prefixes, so a numbered variant such as "Item_energy_01" finds the same icon. No
    // key is a prefix of another, so the map's order does not affect the result.
    static const std::map<std::string, std::string> items = {{"Item_energy", "energy"},
                                                             {"Item_ticket", "ticket"},
                                                             {"Achievement_pic_jinbi", "coin"},
                                                             {"Common_pic_tiliping", "bottle"},
                                                             {"Shop_pic_daojv", "props"}};
    for (const auto& [prefix, icon] : items) {
        if (stem.starts_with(prefix)) {
            out = {path + ".png",
                   kBubbleSize,
                   kBubbleSize,
                   gray,
                   [icon = icon](cairo_t* cr) { drawIcon(cr, icon, kBubbleSize); },
                   "icon"};
            return true;
        }
    }
    return false;
}

// Adds the bubble table's pictures, coloured and grey, and then the stage table's backgrounds. It
// must run before the other sources to give the tables' drawings priority. Rows have to be JSON
// objects, because value() throws on anything else; a key that is absent falls back to the default
// given.
void addTablePictures(const fs::path& repo, Catalogue& cat, std::set<std::string>& seen) {
    for (const auto& row : readJson(repo / "data" / "Bubble.json")) {
        const int color = row.value("color", 0);
        const std::string pic = row.value("picpath", "");
        const std::string grey = row.value("picgray", "");
        for (const auto& [path, gray] : {std::pair{pic, false}, std::pair{grey, true}}) {
            // Rows may share a picture; the first row that names it decides its colour and whether
            // it is grey. An empty path means the row has no such picture.
            if (path.empty() || seen.count(path + ".png")) {
                continue;
            }
            // A grey picture named like another row's picture ("..._01" of "..._00") is that drawing in grey.
            Picture p;
            if (tablePicture(path, color, gray, p)) {
                seen.insert(p.name);
                cat.pictures.push_back(std::move(p));
            } else {
                // Unknown names do not enter `seen`, so one that several rows use is listed once
                // for each use.
                cat.unknown.push_back(path + ".png");
            }
        }
    }
    for (const auto& row : readJson(repo / "data" / "c_stage.json")) {
        const std::string pic = row.value("pic", "");
        // Unlike the bubble table, this one gives names with their extension, so the name is
        // compared and stored as it stands.
        if (pic.empty() || seen.count(pic)) {
            continue;
        }
        const std::string stem = stemOf(pic);
        std::string theme;
        if (stem.ends_with("wujin")) {
            theme = "endless";
        } else if (stem.starts_with("Battle_pic_beijing_0")) {
            // The last character of the stem becomes the chapter: "Battle_pic_beijing_03" gives
            // "chapter3". One digit is all this carries, and a stem matching neither rule leaves
            // the theme empty and is reported as unknown.
            theme = "chapter" + stem.substr(stem.size() - 1);
        }
        if (theme.empty()) {
            cat.unknown.push_back(pic);
            continue;
        }
        seen.insert(pic);
        cat.pictures.push_back({pic, 1440, 1920, false,
                                [theme](cairo_t* cr) { drawBackground(cr, 1440, 1920, theme); },
                                "background"});
    }
}

// Pictures the code names by constant, and the shared kit later screens use.
void addFixedPictures(Catalogue& cat, std::set<std::string>& seen) {
    // Drops a picture whose name is already taken, whether by the tables or by an earlier line
    // here. The set stores its own copy of the name, so moving the picture afterwards does no harm
    // to it.
    auto add = [&](Picture p) {
        if (seen.insert(p.name).second) {
            cat.pictures.push_back(std::move(p));
        }
    };
    add({"Battle/Image/Battle_pic_dingbutiao.png", 1080, 130, false,
         [](cairo_t* cr) { drawRoof(cr, 1080, 130); }, "battle"});
    // The aiming dots: the five board colours and the rainbow ball's white.
    for (int c = 1; c <= 6; ++c) {
        // The number in the file name is the same one handed to the drawing, so the two cannot
        // drift apart. The single "0" in front suits one-digit numbers only.
        add({"Battle/Image/Battle_spot_0" + std::to_string(c) + ".png", 18, 18, false,
             [c](cairo_t* cr) { drawAimDot(cr, 18, c); }, "battle"});
    }
    // The extended aiming line's white glow behind each dot.
    add({"Battle/Image/item_extraline_white.png", 18, 18, false,
         [](cairo_t* cr) {
             // The glow's radius of 9 just fills the 18-pixel square. It falls from full white at
             // the centre to 0.7 alpha at about 5 pixels and to nothing at the edge, so no hard
             // rim shows where the picture ends.
             cairo_pattern_t* glow = cairo_pattern_create_radial(9, 9, 0, 9, 9, 9);
             cairo_pattern_add_color_stop_rgba(glow, 0, 1, 1, 1, 1);
             cairo_pattern_add_color_stop_rgba(glow, 0.55, 1, 1, 1, 0.7);
             cairo_pattern_add_color_stop_rgba(glow, 1, 1, 1, 1, 0);
             cairo_set_source(cr, glow);
             cairo_arc(cr, 9, 9, 9, 0, 6.2832);
             cairo_fill(cr);
             cairo_pattern_destroy(glow);
         },
         "battle"});
    // The achievement row's icon once all three stars are claimed.
    add({"Achievement/Image/Achievement_pic_yiwancheng_00.png", 90, 90, false,
         [](cairo_t* cr) { drawIcon(cr, "star", 90); }, "icon"});
    // The engine demo's two sprites.
    add({"bubble_red.png", 90, 90, false, [](cairo_t* cr) { drawBubble(cr, "normal", 1, 90); }, "battle"});
    add({"launcher.png", 240, 240, false, [](cairo_t* cr) { drawLauncher(cr, 240, 240); }, "battle"});
    add({"Common_effect_sunshine.png", 200, 200, false, [](cairo_t* cr) { drawSunshine(cr, 200); },
         "battle"});
    // The score labels' digit atlas: cells of 40 x 55 from "*" on in code order, through "9".
    add({"CommonRes/Image/Common_pic_shuzi_04.png", 16 * 40, 55, false,
         [](cairo_t* cr) { drawDigitAtlas(cr, "*+,-./0123456789", 40, 55); }, "battle"});
    // The turning marker over each free cell of a classic stage's top row.
    add({"Battle/Image/Battle_icon_liangguang_00.png", 160, 160, false,
         [](cairo_t* cr) { drawStarMarker(cr, 160); }, "battle"});
    // The stage HUD's goal icons of the other stage types.
    for (const auto& [file, goal] : {std::pair{"youling", "ghost"}, {"zhuazi", "paw"}, {"nvwu", "witch"}}) {
        add({std::string("Battle/Image/Battle_icon_") + file + "_00.png", 128, 128, false,
             [goal = std::string(goal)](cairo_t* cr) { drawGoalIcon(cr, goal, 128); }, "icon"});
    }
    add({"Battle/Image/Battle_pic_launcher.png", 300, 300, false,
         [](cairo_t* cr) { drawLauncher(cr, 300, 300); }, "battle"});
    for (int n = 1; n <= 3; ++n) {
        add({"Battle/Image/Battle_pic_pot_" + std::to_string(n) + ".png", 200, 220, false,
             [n](cairo_t* cr) { drawPot(cr, 200, 220, n); }, "battle"});
    }
    // The combo counter's pictures: the combo number and the word beside it.
    for (int n = 3; n <= 5; ++n) {
        add({"Battle/Image/Battle_pic_" + std::to_string(n) + "_00.png", 110, 140, false,
             [n](cairo_t* cr) { drawDigitAtlas(cr, std::to_string(n), 110, 140); }, "battle"});
    }
    // Five cells of 28 pixels, one for each letter, make the width of 140; a longer word would
    // need more cells in the size as well.
    add({"Battle/Image/Battle_pic_lianji_00.png", 5 * 28, 40, false,
         [](cairo_t* cr) { drawDigitAtlas(cr, "COMBO", 28, 40); }, "battle"});
    add({"Battle/Image/Battle_pic_frame.png", 1440, 1920, false,
         [](cairo_t* cr) { drawBattleFrame(cr, 1440, 1920); }, "battle"});
    // The login screens: their backdrop, the preloader's groove and fill, and the eight characters the
    // preloader keeps loaded for the battle.
    add({"Login/Image/Login_pic_beijing_00.jpg", 1440, 1920, false,
         [](cairo_t* cr) { drawBackground(cr, 1440, 1920, "title"); }, "background"});
    add({"Login/Image/Login_pic_jindutiao_00.png", 820, 56, false,
         [](cairo_t* cr) { drawLoadingBar(cr, 820, 56, true); }, "panel"});
    // The fill is 20 pixels narrower and 20 lower than its groove, which leaves a border of 10 all
    // round when it is centred there. The flag passed to drawLoadingBar is true for the groove and
    // false for the fill.
    add({"Login/Image/Login_pic_jindutiao_01.png", 800, 36, false,
         [](cairo_t* cr) { drawLoadingBar(cr, 800, 36, false); }, "panel"});
    for (int n = 1; n <= 8; ++n) {
        add({"Battle/Image/Battle_pic_jiaose_0" + std::to_string(n) + ".png", 300, 300, false,
             [n](cairo_t* cr) { drawCharacter(cr, 300, n); }, "battle"});
    }

    // The stage map's ground strips, bottom to top (shown at 1080 / 1024), and the chapter gates.
    for (int i = 0; i <= 2 * 6; ++i) {
        char name[64];
        // Two-digit numbering gives 13 strips, "..._00.jpg" to "..._12.jpg". The picture makes its
        // own string from the buffer, which may then go out of scope.
        std::snprintf(name, sizeof name, "Stage/Image/Stage_pic_map_%02d.jpg", i);
        add({name, 1024, 512, false, [i](cairo_t* cr) { drawMapStrip(cr, 1024, 512, i); }, "background"});
    }
    for (const auto& [file, look] : std::array<std::pair<const char*, const char*>, 3>{
             {{"Stage/Image/Stage_pic_jiesuo_01.png", "base"},
              {"Stage/Image/Stage_pic_jiesuo_02.png", "closed"},
              {"Stage/Image/Stage_pic_jiesuo_03.png", "open"}}}) {
        // The look is captured as a string of its own, because the closure is kept in the
        // catalogue and called long after the loop's variables are gone. The other loops here
        // capture copies for the same reason.
        add({file, 160, 160, false,
             [look = std::string(look)](cairo_t* cr) { drawChapterGate(cr, 160, look); }, "frame"});
    }
    // The stage map's function buttons.
    for (const char* icon : {"calendar", "mail", "trophy", "acorn", "flower", "menu", "gift"}) {
        add({std::string("Stage/Image/Stage_icon_") + icon + ".png", kIconSize, kIconSize, false,
             [name = std::string(icon)](cairo_t* cr) { drawIcon(cr, name, kIconSize); }, "icon"});
    }
    // The newcomer task window's flower slots: claimed in colour, still to come in grey.
    for (const bool gray : {false, true}) {
        // Both slots use the same flower drawing; the grey flag alone sets them apart, with 0 in
        // the name for the coloured one and 1 for the grey.
        add({std::string("Achievement/Image/Achievement_pic_huaduo_0") + (gray ? "1" : "0") + ".png",
             kIconSize, kIconSize, gray, [](cairo_t* cr) { drawIcon(cr, "flower", kIconSize); }, "icon"});
    }
    // The nine avatars a player can wear, each a round face of its own colour.
    for (int i = 0; i < 9; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "CommonRes/Image/Common_pic_touxiang_%02d.png", i);
        add({name, 120, 120, false, [i](cairo_t* cr) { drawAvatar(cr, 120, i); }, "icon"});
    }
    // The hint frames beside the map's claimable buttons: 01 points up to its left, 02 to its right.
    for (const auto& [file, tailLeft] : std::array<std::pair<const char*, bool>, 2>{
             {{"CommonRes/Image/Common_pic_tishikuang01.png", false},
              {"CommonRes/Image/Common_pic_tishikuang02.png", true}}}) {
        add({file, 120, 96, false,
             [tailLeft = tailLeft](cairo_t* cr) { drawHintFrame(cr, 120, 96, tailLeft); }, "icon"});
    }
    // The sign-in board: the day slots, the wrapping of a day to come and the leaves reward.
    for (const auto& [file, look] : std::array<std::pair<const char*, const char*>, 3>{
             {{"CommonRes/Image/Common_pic_lingquqian_00.png", "coming"},
              {"CommonRes/Image/Common_pic_lingquzhong_00.png", "today"},
              {"CommonRes/Image/Common_pic_lingquhou_00.png", "claimed"}}}) {
        add({file, 200, 240, false,
             [look = std::string(look)](cairo_t* cr) { drawSignInSlot(cr, 200, 240, look); }, "panel"});
    }
    add({"CommonRes/Image/Common_pic_gift_wrap.png", 200, 240, false,
         [](cairo_t* cr) { drawGiftWrap(cr, 200, 240); }, "panel"});
    add({"CommonRes/Image/Common_icon_jinbi_00.png", kIconSize, kIconSize, false,
         [](cairo_t* cr) { drawIcon(cr, "leaf", kIconSize); }, "icon"});
    add({"CommonRes/Image/Common_pic_lantern.png", 140, 240, false,
         [](cairo_t* cr) { drawLantern(cr, 140, 240); }, "panel"});
    // The crowns of a ranking's first three places.
    const std::array<const char*, 3> crowns = {"huangguan", "yinguan", "tongguan"};
    for (int place = 1; place <= 3; ++place) {
        // Places count from 1 for the drawing and from 0 in the array of names, so place 1 takes
        // "huangguan".
        add({std::string("Friend/Image/Friend_icon_") + crowns[place - 1] + "_00.png", kIconSize, kIconSize,
             false, [place](cairo_t* cr) { drawCrown(cr, kIconSize, place); }, "icon"});
    }
    // The share picture: its background (drawn at twice its size), the logo and the code.
    add({"CommonRes/Image/Common_pic_fenxiang_00.png", 540, 960, false,
         [](cairo_t* cr) { drawBackground(cr, 540, 960, "title"); }, "background"});
    add({"CommonRes/Image/Common_pic_logo_00.png", 900, 300, false,
         [](cairo_t* cr) { drawShareLogo(cr, 900, 300); }, "panel"});
    add({"CommonRes/Image/Common_pic_erweima.png", 200, 200, false,
         [](cairo_t* cr) { drawShareCode(cr, 200); }, "panel"});
    // The story a new player sees, three pictures.
    for (int i = 1; i <= 3; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "Stage/Image/Stage_pic_story_%02d.png", i);
        add({name, 1440, 1920, false, [i](cairo_t* cr) { drawStory(cr, 1440, 1920, i); }, "background"});
    }
    // The heart an energy bottle sends flying to the energy pop-up's heart.
    add({"Shop/Image/Shop_pic_xin_00.png", kIconSize, kIconSize, false,
         [](cairo_t* cr) { drawIcon(cr, "heart", kIconSize); }, "icon"});
    // The check mark of a chosen pre-game prop.
    add({"CommonRes/Image/Common_icon_check.png", 96, 96, false,
         [](cairo_t* cr) { drawChapterGate(cr, 96, "open"); }, "icon"});
    // The mail box's row pictures: a friend request, a chapter-help request, and the agreed and ignored
    // marks (a check and a red cross).
    add({"CommonRes/Image/Common_pic_jiahaoyou_00.png", kIconSize, kIconSize, false,
         [](cairo_t* cr) { drawIcon(cr, "heart", kIconSize); }, "icon"});
    add({"CommonRes/Image/Common_pic_suo_01.png", kIconSize, kIconSize, false,
         [](cairo_t* cr) { drawIcon(cr, "lock", kIconSize); }, "icon"});
    // The name contains the word "button", so by the naming rules of pictureFromName a layout
    // asking for it would get a plain green button. Listing it here, ahead of the layout pass,
    // makes it a check mark.
    add({"CommonRes/Image/Common_button_xuankuang_01.png", 96, 96, false,
         [](cairo_t* cr) { drawChapterGate(cr, 96, "open"); }, "icon"});
    add({"CommonRes/Image/Common_pic_shibai_00.png", 96, 96, false,
         [](cairo_t* cr) {
             cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
             // The cross is stroked twice, first 22 wide in dark brown and then 14 wide in red,
             // which leaves a brown outline of 4 pixels. The order matters, as the wider stroke
             // would hide the narrower. The path is built anew each time because cairo_stroke
             // clears it.
             for (const auto& [width, r, g, b] :
                  {std::tuple{22.0, 0.37, 0.23, 0.11}, {14.0, 0.91, 0.25, 0.23}}) {
                 cairo_set_line_width(cr, width);
                 cairo_set_source_rgb(cr, r, g, b);
                 cairo_move_to(cr, 22, 22);
                 cairo_line_to(cr, 74, 74);
                 cairo_move_to(cr, 74, 22);
                 cairo_line_to(cr, 22, 74);
                 cairo_stroke(cr);
             }
         },
         "icon"});
    for (const char* theme : {"title", "map", "loading"}) {
        add({std::string("CommonRes/Image/Common_bg_") + theme + ".png", 1080, 1920, false,
             [theme = std::string(theme)](cairo_t* cr) { drawBackground(cr, 1080, 1920, theme); },
             "background"});
    }
    const std::array<std::pair<const char*, int>, 4> buttons = {
        {{"green", 4}, {"yellow", 2}, {"red", 1}, {"blue", 3}}};
    // Shared by the coloured buttons and the close button below. The suffixes are words that
    // stateWord also knows, so a button name read from a layout gets its state by the same
    // vocabulary.
    const std::array<std::pair<const char*, ButtonState>, 3> states = {
        {{"", ButtonState::Normal},
         {"_pressed", ButtonState::Pressed},
         {"_disabled", ButtonState::Disabled}}};
    // Four colours in three states make twelve pictures, for example
    // "Common_button_red_pressed.png" from index 1 and the pressed state.
    for (const auto& [colour, index] : buttons) {
        for (const auto& [suffix, state] : states) {
            add({std::string("CommonRes/Image/Common_button_") + colour + suffix + ".png", 320, 110, false,
                 [index = index, state = state](cairo_t* cr) {
                     drawButton(cr, 320, 110, palette::kBubble[index], state);
                 },
                 "button"});
        }
    }
    for (const auto& [suffix, state] : states) {
        add({std::string("CommonRes/Image/Common_button_close") + suffix + ".png", 96, 96, false,
             [state = state](cairo_t* cr) { drawCloseButton(cr, 96, state); }, "button"});
    }
    add({"CommonRes/Image/Common_panel.png", 900, 700, false, [](cairo_t* cr) { drawPanel(cr, 900, 700); },
         "panel"});
    add({"CommonRes/Image/Common_plate.png", 600, 160, false, [](cairo_t* cr) { drawPlate(cr, 600, 160); },
         "panel"});
    add({"CommonRes/Image/Common_toast_plate.png", 900, 200, false,
         [](cairo_t* cr) { drawToastPlate(cr, 900, 200); }, "panel"});
    add({"CommonRes/Image/Common_loading_bar.png", 600, 24, false,
         [](cairo_t* cr) { drawLoadingBar(cr, 600, 24, false); }, "panel"});
    // Sixteen pixels larger than the bar in both directions, so a centred bar sits 8 pixels inside
    // it; a change to one size has to be matched in the other.
    add({"CommonRes/Image/Common_loading_bar_trough.png", 616, 40, false,
         [](cairo_t* cr) { drawLoadingBar(cr, 616, 40, true); }, "panel"});
    for (const auto& [colour, index] : buttons) {
        add({std::string("CommonRes/Image/Common_ribbon_") + colour + ".png", 600, 130, false,
             [index = index](cairo_t* cr) { drawRibbon(cr, 600, 130, palette::kBubble[index]); }, "panel"});
    }
    for (const char* icon :
         {"energy", "bottle", "leaf", "star", "star_empty", "coin", "heart", "ticket", "props", "moves",
          "score", "clock", "pause", "settings", "sound", "music", "lock", "back", "combo"}) {
        // The whole word goes to the drawing, which matters for "star_empty": the naming rules
        // split at underscores and could not find it as one icon word.
        add({std::string("CommonRes/Image/Common_icon_") + icon + ".png", kIconSize, kIconSize, false,
             [name = std::string(icon)](cairo_t* cr) { drawIcon(cr, name, kIconSize); }, "icon"});
    }
}

// Collects every picture name a layout widget gives, with the widget's size when it has one.
void layoutPictures(const nlohmann::json& node, std::vector<std::tuple<std::string, int, int>>& out) {
    // Walks the layout tree depth first and appends to `out`. The size belongs to the object that
    // holds the picture name; it is not handed down, so a picture in a nested object without a
    // size of its own gets 0 x 0, which pictureFromName replaces with default measures.
    if (node.is_object()) {
        int w = 0, h = 0;
        if (auto s = node.find("size"); s != node.end() && s->is_array() && s->size() == 2 &&
                                        (*s)[0].is_number() && (*s)[1].is_number()) {
            // Layout sizes may be fractions, while pictures need whole pixels: 96.5 becomes 97.
            w = static_cast<int>(std::lround((*s)[0].get<double>()));
            h = static_cast<int>(std::lround((*s)[1].get<double>()));
        }
        for (const auto& [key, value] : node.items()) {
            // Whichever key holds it, a string ending in ".png" counts as a picture, so new widget
            // properties need no change here. "name" is left out because a widget's own label
            // could end that way too. Strings with another ending, such as ".jpg", are passed
            // over.
            if (value.is_string() && key != "name") {
                const std::string text = value.get<std::string>();
                if (text.ends_with(".png")) {
                    out.emplace_back(text, w, h);
                }
            } else {
                layoutPictures(value, out);
            }
        }
    } else if (node.is_array()) {
        for (const auto& v : node) {
            layoutPictures(v, out);
        }
    }
}

// Draws what the layouts ask for and nothing else supplies. It needs `seen` filled by the earlier
// passes, and repo/res must exist, since the directory iterator throws when it cannot open it.
void addLayoutPictures(const fs::path& repo, Catalogue& cat, std::set<std::string>& seen) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(repo / "res")) {
        if (entry.is_regular_file() && entry.path().extension() == ".json") {
            files.push_back(entry.path());
        }
    }
    // Directory order is unspecified, and the first layout to name a picture sets its size.
    // Sorting makes the same tree give the same pictures on every machine.
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        const auto doc = readJson(file);
        // Other JSON files under res/ are skipped here, as is one that could not be parsed. The
        // check also guards the lookup below, because operator[] on a const document requires the
        // key to exist.
        if (!doc.is_object() || !doc.contains("root")) {
            continue;
        }
        std::vector<std::tuple<std::string, int, int>> names;
        layoutPictures(doc["root"], names);
        for (const auto& [name, w, h] : names) {
            // A picture that is already a file in res/ is left to that file, so hand-made art is
            // not replaced by a generated one.
            if (seen.count(name) || fs::exists(repo / "res" / name)) {
                continue;
            }
            Picture p;
            if (pictureFromName(name, w, h, p)) {
                seen.insert(name);
                cat.pictures.push_back(std::move(p));
            } else {
                // As with the tables, an unknown name is not remembered and appears again for each
                // further widget that uses it.
                cat.unknown.push_back(name);
            }
        }
    }
}

// Shorthand for a sheet's frame, which is drawn in colour and filed under the group "frame".
Picture frame(std::string name, int w, int h, std::function<void(cairo_t*)> draw) {
    return {std::move(name), w, h, false, std::move(draw), "frame"};
}

// Builds four sheets, each with its plist path, its texture's file name and its frames. Each sheet
// is moved into the catalogue once complete, so frames must be added before that push_back.
void addSheets(Catalogue& cat) {
    Sheet common{"Battle/Animation/Common.plist", "Common.png", {}};
    common.frames.push_back(
        frame("Common_effect_sunshine.png", 200, 200, [](cairo_t* cr) { drawSunshine(cr, 200); }));
    // The black stone's idle glow, smaller than the falling one.
    common.frames.push_back(
        frame("Common_effect_sunshine_Peanut.png", 140, 140, [](cairo_t* cr) { drawSunshine(cr, 140); }));
    const std::array<const char*, 6> halos = {"white", "red", "yellow", "blue", "green", "purple"};
    // The numbers run from 0 because the list of halo names starts with white, in the same order
    // as palette::kBubble.
    for (int c = 0; c <= 5; ++c) {
        common.frames.push_back(
            frame(std::string("launch_background_") + halos[static_cast<std::size_t>(c)] + ".png", 120, 120,
                  [c](cairo_t* cr) { drawLaunchHalo(cr, 120, c); }));
    }
    // The leaf bumpers above the pots, yellow, red and green.
    const std::array<const char*, 3> leaves = {"yellow", "red", "green"};
    // These numbers are the leaf's own and not the board's colour numbers: here 1 is yellow and 2
    // is red, while in palette::kBubble it is the other way round.
    for (int c = 1; c <= 3; ++c) {
        common.frames.push_back(
            frame(std::string("leaf_") + leaves[static_cast<std::size_t>(c - 1)] + "_01.png", 96, 96,
                  [c](cairo_t* cr) { drawLeafBumper(cr, 96, c); }));
    }
    cat.sheets.push_back(std::move(common));

    Sheet element{"Battle/Animation/Element.plist", "Element.png", {}};
    element.frames.push_back(
        frame("Vine_leaf_01.png", 40, 40, [](cairo_t* cr) { drawVinePiece(cr, 40, 40, 1); }));
    element.frames.push_back(
        frame("Vine_leaf_02.png", 32, 32, [](cairo_t* cr) { drawVinePiece(cr, 32, 32, 2); }));
    element.frames.push_back(
        frame("Vine_leaf_05.png", 50, 24, [](cairo_t* cr) { drawVinePiece(cr, 50, 24, 5); }));
    element.frames.push_back(
        frame("Vine_leaf_06.png", 50, 24, [](cairo_t* cr) { drawVinePiece(cr, 50, 24, 6); }));
    for (const auto& [name, layer] :
         std::array<std::pair<const char*, const char*>, 4>{{{"BombBall_normal_bottom.png", "bottom"},
                                                             {"BombBall_normal_top.png", "top"},
                                                             {"IceBall_normal_mark_01.png", "mark1"},
                                                             {"IceBall_normal_mark_02.png", "mark2"}}}) {
        element.frames.push_back(
            frame(name, 90, 90, [layer = std::string(layer)](cairo_t* cr) { drawLavaLayer(cr, 90, layer); }));
    }
    // The countdown bomb's falling look: the spent bomb.
    element.frames.push_back(
        frame("HoleCreate_Drop_Ani.png", 90, 90, [](cairo_t* cr) { drawBubble(cr, "countdown_1", 0, 90); }));

    // The shell of a frozen bubble.
    element.frames.push_back(
        frame("FrozenBall_shell.png", 96, 96, [](cairo_t* cr) { drawIceShell(cr, 96); }));
    // The stars a saved animal sends to the goal display.
    element.frames.push_back(
        frame("Blackhole_star_01.png", 32, 32, [](cairo_t* cr) { drawIcon(cr, "star", 32); }));
    // The goal pictures of the squirrel task's result slots: the five plain balls, the three animals
    // (small, middle, big) and the five boss heads.
    for (int c = 1; c <= 5; ++c) {
        element.frames.push_back(frame("Battle_ele_100" + std::to_string(c) + ".png", 90, 90,
                                       [c](cairo_t* cr) { drawBubble(cr, "normal", c, 90); }));
    }
    for (const auto& [size, kind] : std::array<std::pair<const char*, const char*>, 3>{
             {{"small", "mouse"}, {"middle", "frog"}, {"big", "owl"}}}) {
        element.frames.push_back(
            frame(std::string("Animal_") + size + "_save.png", 120, 120,
                  [kind = std::string(kind)](cairo_t* cr) { drawBubble(cr, kind, 0, 120); }));
    }
    const std::array<std::pair<const char*, int>, 5> bosses = {
        {{"red", 1}, {"yellow", 2}, {"blue", 3}, {"green", 4}, {"purple", 5}}};
    for (const auto& [colour, index] : bosses) {
        // The index goes into the closure under a new name as a copy, so every head keeps its own
        // colour after the loop has moved on.
        element.frames.push_back(frame(std::string("Boss_head_") + colour + ".png", 120, 120,
                                       [c = index](cairo_t* cr) { drawBubble(cr, "boss", c, 120); }));
    }
    cat.sheets.push_back(std::move(element));

    Sheet stage{"Stage/Image/Stage_Button.plist", "Stage_Button.png", {}};
    for (const char* look : {"normal", "locked", "current"}) {
        stage.frames.push_back(
            frame(std::string("Stage_Button_") + look + ".png", 160, 160,
                  [look = std::string(look)](cairo_t* cr) { drawStageButton(cr, 160, look); }));
    }
    // A stage not open yet: the button greyed, its number still readable.
    stage.frames.push_back(frame("Stage_Button_dim.png", 160, 160, [](cairo_t* cr) {
        softShadow(cr, 80, 136, 64, 16, 0.3);
        glossySphere(cr, 80, 75, 64, palette::kStone);
    }));
    // The star a stage button wears for each star earned.
    stage.frames.push_back(
        frame("Stage_icon_xing_00.png", 48, 48, [](cairo_t* cr) { drawIcon(cr, "star", 48); }));
    cat.sheets.push_back(std::move(stage));

    // The pictures of the armature movements, named Movement_<family>_NN (falls: Movement_fall_<colour>_NN).
    Sheet movements{"Common/Animation/Movement_Frames.plist", "Movement_Frames.png", {}};
    // Listed in board colour order, so colour c is found at c - 1.
    const std::array<const char*, 5> colours = {"red", "yellow", "blue", "green", "purple"};
    for (const auto& [family, count, w, h] :
         std::array<std::tuple<const char*, int, int, int>, 14>{{{"burst", 8, 128, 128},
                                                                 {"fall", 6, 128, 128},
                                                                 {"shimmer", 8, 128, 128},
                                                                 {"banner", 6, 400, 100},
                                                                 {"star", 8, 128, 128},
                                                                 {"ring", 8, 128, 128},
                                                                 {"spinner", 8, 128, 128},
                                                                 {"sparkle", 8, 128, 128},
                                                                 {"leaf", 8, 128, 128},
                                                                 {"arrow", 6, 128, 128},
                                                                 {"check", 6, 128, 128},
                                                                 {"flame", 6, 128, 128},
                                                                 {"give", 8, 128, 128},
                                                                 {"gift", 8, 128, 128}}}) {
        const bool coloured = std::string(family) == "fall";
        // Runs once with colour 0 for a plain family and five times, 1 to 5, for the falls. With
        // the counts above that makes 30 fall frames and 126 in the whole sheet.
        for (int c = coloured ? 1 : 0; c <= (coloured ? 5 : 0); ++c) {
            const std::string stem =
                std::string("Movement_") + family +
                (coloured ? std::string("_") + colours[static_cast<std::size_t>(c - 1)] : "");
            for (int i = 0; i < count; ++i) {
                char name[96];
                // Frames are numbered from 00: "burst" with 8 frames ends at
                // "Movement_burst_07.png", and the red fall starts at "Movement_fall_red_00.png".
                std::snprintf(name, sizeof name, "%s_%02d.png", stem.c_str(), i);
                movements.frames.push_back(frame(
                    name, w, h, [m = std::string(family), i, c, count = count, w = w, h = h](cairo_t* cr) {
                        // The drawing gets the frame's index together with the count, so it can
                        // tell how far through the movement it is; a changed count therefore
                        // changes every frame of that family and not just the last ones.
                        drawMovementFrame(cr, w, h, m, i, count, c);
                    }));
            }
        }
    }
    cat.sheets.push_back(std::move(movements));
}

}  // namespace

// Tries its rules from top to bottom and takes the first that fits, so their order is part of the
// result: "Common_button_close" is a close button and "Common_title_bg" a ribbon. When nothing
// fits it returns false with `out` untouched. The grey flag is not set here, so the caller should
// pass a fresh Picture.
bool pictureFromName(const std::string& name, int width, int height, Picture& out) {
    const auto words = tokens(stemOf(name));
    const ButtonState state = stateWord(words);
    // Each measure falls back by itself: a button with width 400 and height 0 becomes 400 x 110.
    // The rules call this before making their closure, which copies the final size out of `out`.
    auto sized = [&](int w, int h) {
        out.name = name;
        out.width = width > 0 ? width : w;
        out.height = height > 0 ? height : h;
    };
    if (hasToken(words, {"guanbi", "close"})) {
        sized(96, 96);
        // The drawing is square, so in an oblong widget it takes the shorter side: 120 x 96 gives
        // 96.
        const double s = std::min(out.width, out.height);
        out.draw = [state, s](cairo_t* cr) { drawCloseButton(cr, s, state); };
        out.group = "button";
        return true;
    }
    if (hasToken(words, {"button", "btn", "anniu"})) {
        sized(320, 110);
        // Without a colour word a button is green, and a ribbon further down is yellow.
        const Rgb colour = colourWord(words, palette::kBubble[4]);
        out.draw = [w = out.width, h = out.height, colour, state](cairo_t* cr) {
            drawButton(cr, w, h, colour, state);
        };
        out.group = "button";
        return true;
    }
    if (hasToken(words, {"huangpai", "ribbon", "title"})) {
        sized(600, 120);
        const Rgb colour = colourWord(words, palette::kBubble[2]);
        out.draw = [w = out.width, h = out.height, colour](cairo_t* cr) { drawRibbon(cr, w, h, colour); };
        out.group = "panel";
        return true;
    }
    if (hasToken(words, {"plate"})) {
        sized(600, 160);
        out.draw = [w = out.width, h = out.height](cairo_t* cr) { drawPlate(cr, w, h); };
        out.group = "panel";
        return true;
    }
    if (hasToken(words, {"panel", "bg", "background", "di"})) {
        sized(900, 700);
        out.draw = [w = out.width, h = out.height](cairo_t* cr) { drawPanel(cr, w, h); };
        out.group = "panel";
        return true;
    }
    // An icon needs the word "icon" directly followed by a known icon name, as in
    // "Common_icon_star". Writing the bound as i + 1 < size avoids the wrap-around that size() - 1
    // would give for a name without words. As this rule comes last, "button_icon_star" is a
    // button.
    for (std::size_t i = 0; i + 1 < words.size(); ++i) {
        if (words[i] == "icon" && isIconName(words[i + 1])) {
            sized(kIconSize, kIconSize);
            const double s = std::min(out.width, out.height);
            out.draw = [icon = words[i + 1], s](cairo_t* cr) { drawIcon(cr, icon, s); };
            out.group = "icon";
            return true;
        }
    }
    return false;
}

Catalogue buildCatalogue(const fs::path& repo) {
    Catalogue cat;
    std::set<std::string> seen;
    // The order of the passes sets the priority: table pictures, then the fixed ones, then
    // whatever layouts still lack. Moving the layout pass up would let a widget's size and the
    // naming rules replace a fixed picture's own size and drawing.
    addTablePictures(repo, cat, seen);
    addFixedPictures(cat, seen);
    addLayoutPictures(repo, cat, seen);
    addSheets(cat);
    return cat;
}

}  // namespace artgen
