#pragma once
// The TrueType fonts that labels are drawn and measured with (SDL2_ttf): DejaVu Sans for most text,
// WenQuanYi Micro Hei for text with CJK characters, or a font file the game names. Measuring and drawing
// share this one place, so a label's content size is the size of the text it shows.
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Geometry.h"
#include "platform/scene/Label.h"

typedef struct _TTF_Font TTF_Font;  // as SDL_ttf declares it

namespace platform::render {

class Fonts {
  public:
    // The size bitmap-font labels (asked with size 0) are drawn at: we ship no .fnt files, so they use
    // the system font.
    static constexpr float kBitmapFontSize = 32;
    static constexpr const char* kDefaultLatinFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* kDefaultCjkFont = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

    static Fonts& instance();
    Fonts();
    ~Fonts();
    Fonts(const Fonts&) = delete;
    Fonts& operator=(const Fonts&) = delete;

    void setFontFiles(std::string latin, std::string cjk);

    // The file that draws `text` when a label asks for `font`: a .ttf/.ttc/.otf the search paths find,
    // else the CJK font when the text has CJK characters, else the Latin font.
    std::string fileFor(const std::string& font, std::string_view text) const;
    // The same, written into `file`, whose storage is reused when it is big enough.
    void fileFor(const std::string& font, std::string_view text, std::string& file) const;
    // The pixel size a label size is drawn at (size 0: kBitmapFontSize), at least 1.
    static int pixelSize(float size);

    // The label measurer: widest line by lines x line skip. Falls back to the headless estimate when no
    // font can be opened.
    Size measure(const std::string& text, const std::string& font, float size);
    // Installs measure() as Label's measurer; returns the previous one.
    static Label::TextMeasurer installMeasurer();

    // Rows of text (lines split at \n) wrapped to `maxWidth` pixels (0: no wrapping): at spaces, next to
    // CJK characters, or inside a word too long for a row. The rows are kept by the fonts, whose storage
    // they reuse; they stay valid until the next layout.
    std::span<const std::string> layoutRows(const std::string& text, const std::string& file, int pixels,
                                            float maxWidth);
    // Width of one row and the line skip, in pixels; 0 when the font cannot be opened.
    int rowWidth(std::string_view row, const std::string& file, int pixels);
    int lineSkip(const std::string& file, int pixels);

    // True when any code point is CJK (ideographs, kana, hangul, CJK punctuation, full-width forms).
    static bool hasCjk(std::string_view text);

    // An open font at a pixel size, or null (one logged line per file) when the file cannot be opened.
    TTF_Font* openFont(const std::string& file, int pixels);

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform::render
