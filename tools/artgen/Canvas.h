#pragma once
// A Cairo image surface with its drawing context, and the few shapes every picture of the game is built
// from. One light comes from the upper left for every picture; the palette is the game's one palette.
#include <cairo.h>

#include <cstdint>
#include <string>

namespace artgen {

struct Rgb {
    double r = 1, g = 1, b = 1;

    static Rgb hex(uint32_t v) {
        return {((v >> 16) & 0xff) / 255.0, ((v >> 8) & 0xff) / 255.0, (v & 0xff) / 255.0};
    }
    // Towards white (t > 0) or black (t < 0) by |t| in 0..1.
    Rgb shade(double t) const;
};

// The palette: five bubble colours, the wooden and cream UI, and the text brown.
namespace palette {
inline const Rgb kBubble[6] = {Rgb::hex(0xffffff), Rgb::hex(0xe8403a), Rgb::hex(0xf6c12e),
                               Rgb::hex(0x3a8ee8), Rgb::hex(0x47bd55), Rgb::hex(0x9d5bd8)};
inline const Rgb kCream = Rgb::hex(0xfff4d8);
inline const Rgb kWood = Rgb::hex(0x9a6234);
inline const Rgb kWoodDark = Rgb::hex(0x5e3a1c);
inline const Rgb kInk = Rgb::hex(0x5a3c1e);
inline const Rgb kGold = Rgb::hex(0xffc928);
inline const Rgb kStone = Rgb::hex(0x8a8f99);
inline const Rgb kNight = Rgb::hex(0x2a2140);
}  // namespace palette

class Canvas {
  public:
    Canvas(int width, int height);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    cairo_t* cr() const { return cr_; }
    cairo_surface_t* surface() const { return surface_; }
    int width() const { return width_; }
    int height() const { return height_; }

    // Turns every pixel to its grey value, a little lighter (the "gray" look of locked items).
    void desaturate();
    // Writes the picture as PNG, creating the parent directories. False when the file cannot be written.
    bool savePng(const std::string& path) const;

  private:
    int width_;
    int height_;
    cairo_surface_t* surface_;
    cairo_t* cr_;
};

void setColor(cairo_t* cr, const Rgb& c, double alpha = 1);
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
// A path of a five-pointed star centred on (cx, cy).
void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points = 5);
// Text centred on (cx, cy) in DejaVu Sans Bold, filled with `fill` and outlined with `outline`.
void centredText(cairo_t* cr, const std::string& text, double cx, double cy, double size, const Rgb& fill,
                 const Rgb& outline, double outlineWidth);
// A glossy sphere of `base` colour: body shaded from the light, a darker rim and a highlight.
void glossySphere(cairo_t* cr, double cx, double cy, double r, const Rgb& base);
// The white highlight alone, drawn over a figure so it reads as glass.
void glassHighlight(cairo_t* cr, double cx, double cy, double r);
// A soft drop shadow ellipse under a figure.
void softShadow(cairo_t* cr, double cx, double cy, double rx, double ry, double alpha);

}  // namespace artgen
