/*
 * Draws a catalogue to disk and builds two preview images from it. renderCatalogue writes the
 * single pictures, and packs each sheet's frames into one texture with a JSON frame list.
 * renderContactSheet draws the pictures afresh from their callbacks, so it needs no earlier
 * output. renderBoardSheet instead loads finished PNGs from the output folder, so renderCatalogue
 * has to run on the same folder first.
 */
#include "tools/artgen/Render.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>

namespace artgen {
namespace fs = std::filesystem;
namespace {

constexpr int kSheetWidth = 1024;
constexpr int kPadding = 2;

// Save and restore keep a picture's transform, clip and source from leaking into later drawing.
// Desaturation comes last because it works on the finished pixels.
void paint(const Picture& p, Canvas& canvas) {
    cairo_save(canvas.cr());
    p.draw(canvas.cr());
    cairo_restore(canvas.cr());
    if (p.gray) {
        canvas.desaturate();
    }
}

// Points into the sheet's frame list, so the sheet must outlive the placement and its frames must
// not be moved meanwhile.
struct Placed {
    const Picture* picture;
    int x, y;
};

// Shelf packing in list order: deterministic, and good enough for sheets of a few dozen frames.
std::vector<Placed> pack(const Sheet& sheet, int& width, int& height) {
    // The width grows past 1024 only for a frame that would not fit with padding on both sides:
    // 1020 still fits, 1100 gives 1104. Every frame therefore fits on a fresh shelf.
    width = kSheetWidth;
    for (const auto& f : sheet.frames) {
        width = std::max(width, f.width + 2 * kPadding);
    }
    std::vector<Placed> out;
    int x = kPadding, y = kPadding, shelf = 0;
    for (const auto& f : sheet.frames) {
        // With frames of 600x100 and 500x80, the first sits at (2, 2) and moves x to 604. The
        // second would end at 1106, so it opens a shelf at y = 104, and the sheet becomes 186
        // high.
        if (x + f.width + kPadding > width) {
            x = kPadding;
            y += shelf + kPadding;
            shelf = 0;
        }
        out.push_back({&f, x, y});
        x += f.width + kPadding;
        shelf = std::max(shelf, f.height);
    }
    height = y + shelf + kPadding;
    return out;
}

bool writeText(const fs::path& path, const std::string& text) {
    std::error_code ec;
    // The error code overload keeps a failure here from throwing; a folder that is still missing
    // shows up as a failed open, and so as false. Binary mode keeps line endings the same on every
    // platform.
    fs::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::binary);
    out << text;
    return static_cast<bool>(out);
}

// The caller owns the returned surface and must destroy it. On failure cairo still hands back an
// error surface rather than null, so status is what gets tested, and that surface is released too.
cairo_surface_t* loadPng(const fs::path& path) {
    cairo_surface_t* s = cairo_image_surface_create_from_png(path.string().c_str());
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        std::cerr << "artgen: cannot read " << path.string() << "\n";
        cairo_surface_destroy(s);
        return nullptr;
    }
    return s;
}

// Draws the PNG centred on (cx, cy) at `w` pixels wide (height following its aspect).
void place(cairo_t* cr, const fs::path& png, double cx, double cy, double w, double rotation = 0) {
    // An unreadable picture is reported by loadPng and skipped, leaving the rest of the drawing to
    // go on.
    cairo_surface_t* s = loadPng(png);
    if (!s) {
        return;
    }
    const double sw = cairo_image_surface_get_width(s), sh = cairo_image_surface_get_height(s);
    const double k = w / sw;
    cairo_save(cr);
    // The order matters: with the origin moved to the centre first, and the source offset by half
    // its own size, rotation and scaling both act about (cx, cy). A 200x100 picture at w = 90 is
    // scaled by 0.45 to 90x45.
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, rotation);
    cairo_scale(cr, k, k);
    cairo_set_source_surface(cr, s, -sw / 2, -sh / 2);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_surface_destroy(s);
}

}  // namespace

// Returns how many pictures and sheets could not be written, 0 meaning full success. One failure
// does not stop the others, and a sheet counts once however many frames it has.
int renderCatalogue(const Catalogue& cat, const fs::path& out) {
    int failures = 0;
    const fs::path res = out / "res";
    for (const auto& p : cat.pictures) {
        Canvas canvas(p.width, p.height);
        paint(p, canvas);
        if (!canvas.savePng((res / p.name).string())) {
            std::cerr << "artgen: cannot write " << (res / p.name).string() << "\n";
            ++failures;
        }
    }
    for (const auto& sheet : cat.sheets) {
        int w = 0, h = 0;
        const auto placed = pack(sheet, w, h);
        Canvas texture(w, h);
        // The ordered JSON type keeps frames in list order, so the frame list's text is stable
        // between runs. Two frames with the same name would share one entry, holding the later
        // position.
        nlohmann::ordered_json frames = nlohmann::ordered_json::object();
        for (const auto& pl : placed) {
            Canvas one(pl.picture->width, pl.picture->height);
            paint(*pl.picture, one);
            cairo_set_source_surface(texture.cr(), one.surface(), pl.x, pl.y);
            cairo_paint(texture.cr());
            frames[pl.picture->name] = {
                {"x", pl.x}, {"y", pl.y}, {"w", pl.picture->width}, {"h", pl.picture->height}};
        }
        const fs::path atlas = res / sheet.atlas;
        nlohmann::ordered_json doc = {{"texture", sheet.texture}, {"frames", frames}};
        // The texture is saved first, and if that fails the frame list is not written.
        if (!texture.savePng((atlas.parent_path() / sheet.texture).string()) ||
            !writeText(atlas, doc.dump(1) + "\n")) {
            std::cerr << "artgen: cannot write " << atlas.string() << "\n";
            ++failures;
        }
    }
    return failures;
}

// Groups is a comma-separated list matched exactly, so a space after a comma becomes part of the
// name. An empty string selects everything except the "background" group.
bool renderContactSheet(const Catalogue& cat, const std::string& groups, const std::string& path) {
    std::set<std::string> wanted;
    std::stringstream in(groups);
    for (std::string g; std::getline(in, g, ',');) {
        wanted.insert(g);
    }
    std::vector<const Picture*> chosen;
    for (const auto& p : cat.pictures) {
        if (wanted.empty() ? p.group != "background" : wanted.count(p.group) != 0) {
            chosen.push_back(&p);
        }
    }
    for (const auto& sheet : cat.sheets) {
        for (const auto& f : sheet.frames) {
            // Sheet frames are chosen by the word "frame" alone; their own group field is not
            // looked at.
            if (wanted.empty() || wanted.count("frame")) {
                chosen.push_back(&f);
            }
        }
    }
    const int cell = 170, label = 26, columns = 12;
    // Rounds up, so 25 pictures take 3 rows of 12. With nothing chosen, the canvas below still
    // gets one blank row.
    const int rows = static_cast<int>((chosen.size() + columns - 1) / columns);
    Canvas sheet(columns * cell, std::max(1, rows) * (cell + label));
    cairo_t* cr = sheet.cr();
    cairo_set_source_rgb(cr, 0.93, 0.9, 0.84);
    cairo_paint(cr);
    for (std::size_t i = 0; i < chosen.size(); ++i) {
        const Picture& p = *chosen[i];
        const int cx = static_cast<int>(i % columns) * cell,
                  cy = static_cast<int>(i / columns) * (cell + label);
        Canvas one(p.width, p.height);
        paint(p, one);
        // Fits the longer side into 156 pixels, leaving at least 7 on each side. A 312-pixel
        // picture is halved, while small ones keep their size because the factor is capped at 1.
        const double k = std::min(1.0, (cell - 14.0) / std::max(p.width, p.height));
        cairo_save(cr);
        cairo_translate(cr, cx + (cell - p.width * k) / 2, cy + (cell - p.height * k) / 2);
        cairo_scale(cr, k, k);
        cairo_set_source_surface(cr, one.surface(), 0, 0);
        cairo_paint(cr);
        cairo_restore(cr);
        std::string name = fs::path(p.name).stem().string();
        if (name.size() > 24) {
            // Keeps both ends of a long name, 11 + 2 + 11 = 24 characters, so names that differ
            // only in their suffix can still be told apart.
            name = name.substr(0, 11) + ".." + name.substr(name.size() - 11);
        }
        centredText(cr, name, cx + cell / 2.0, cy + cell + label / 2.0 - 4, 11, palette::kInk, palette::kInk,
                    0);
    }
    return sheet.savePng(path);
}

// The result tells only whether the final image was saved; pictures that could not be loaded are
// just reported on stderr. Later calls paint over earlier ones, so the background comes first and
// the launcher's ball after the launcher.
bool renderBoardSheet(const Catalogue& cat, const fs::path& out, const std::string& path) {
    const fs::path res = out / "res";
    const double W = 1440, H = 1920, cell = 90, left = 200 + cell / 2, top = 180;
    Canvas board(static_cast<int>(W), static_cast<int>(H));
    cairo_t* cr = board.cr();
    place(cr, res / "Battle/Image/Battle_pic_beijing_01.png", W / 2, H / 2, W);
    place(cr, res / "Battle/Image/Battle_pic_frame.png", W / 2, H / 2, W);
    place(cr, res / "Battle/Image/Battle_pic_dingbutiao.png", W / 2, 65, 1080);
    // Rows of the hex board: every bubble and prop picture of the table, in table order, 11 and 10 a row.
    std::vector<const Picture*> balls;
    for (const auto& p : cat.pictures) {
        if ((p.group == "bubble" || p.group == "prop") && !p.gray) {
            balls.push_back(&p);
        }
    }
    std::size_t next = 0;
    for (int row = 0; next < balls.size(); ++row) {
        const int count = row % 2 == 0 ? 11 : 10;
        for (int col = 0; col < count && next < balls.size(); ++col) {
            const double x = left + col * cell + (row % 2 == 0 ? 0 : cell / 2);
            // 0.866 is about half the square root of 3. With the 45-pixel shift of odd rows, a row
            // step of about 78 puts diagonal neighbours 90 apart, the same as neighbours within a
            // row.
            const double y = top + row * cell * 0.866;
            // The index advances even when a picture fails to load, so that cell stays empty and
            // the others keep their places.
            place(cr, res / balls[next++]->name, x, y, cell);
        }
    }
    // Launcher with its halo and the ball, the aiming dots towards the board.
    const double lx = W / 2, ly = 1620;
    // The dots run up and to the left in a straight line, from (692, 1528) to (496, 884). Starting
    // at 2 leaves a gap around the ball.
    for (int i = 2; i <= 16; ++i) {
        place(cr, res / "Battle/Image/Battle_spot_03.png", lx - i * 14, ly - i * 46, 27);
    }
    place(cr, res / "Battle/Image/Battle_pic_launcher.png", lx, ly + 24, 300);
    place(cr, res / "Battle/Image/Bubble_normal_blue.png", lx, ly, cell);
    place(cr, res / "Common_effect_sunshine.png", lx - 10, ly - 12, 70);
    place(cr, res / "Battle/Image/Bubble_normal_red.png", lx + 220, ly + 70, cell * 0.8);
    const double potY = 1830;
    const int points[] = {1, 2, 3, 2, 1};
    for (int i = 0; i < 5; ++i) {
        place(cr, res / ("Battle/Image/Battle_pic_pot_" + std::to_string(points[i]) + ".png"), 300 + i * 210,
              potY, 170);
    }
    return board.savePng(path);
}

}  // namespace artgen
