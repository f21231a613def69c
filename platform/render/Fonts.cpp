/*
 * Chooses a font file for a text, keeps a bounded set of open fonts, measures text, breaks it into
 * rows and draws the rows into one surface. Measuring, layout and drawing all reach SDL_ttf
 * through the same open-font look-up, which also records which font was used last. They share
 * working strings and vectors that are reused from call to call without a lock, so calls must not
 * overlap between threads. Laid-out rows are a view into that storage: draw or copy them before
 * the next layout.
 */
#include "platform/render/Fonts.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <list>
#include <unordered_map>
#include <utility>

#include "platform/base/Log.h"
#include "platform/base/Utf8.h"
#include "platform/files/FileUtils.h"
#include "platform/render/SdlSupport.h"

namespace platform::render {
namespace {

// Open fonts kept at once; scaled labels ask for many pixel sizes and each open font holds its file.
constexpr std::size_t kMaxOpenFonts = 24;

// Calls `each` with every line of the text (split at \n), in place.
template <typename Each>
void forEachLine(std::string_view text, Each&& each) {
    // Empty text yields one empty line and a trailing newline yields an empty last line: "a\n"
    // gives "a" and "". Callers count these in the height.
    std::size_t start = 0;
    for (std::size_t nl = text.find('\n'); nl != std::string_view::npos; nl = text.find('\n', start)) {
        each(text.substr(start, nl - start));
        start = nl + 1;
    }
    each(text.substr(start));
}

bool endsWithFontExtension(const std::string& name) {
    if (name.size() < 4) {
        return false;
    }
    std::string ext = name.substr(name.size() - 4);
    // The parameter is unsigned because std::tolower is undefined for negative values, which bytes
    // of a non-ASCII name can be.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext == ".ttf" || ext == ".ttc" || ext == ".otf";
}

// Byte offsets where code points start, plus the end, and the code points; a malformed byte counts as
// one code point.
void codePoints(std::string_view text, std::vector<std::size_t>& starts, std::u32string& points) {
    // starts ends up one longer than points, so code points i up to j always span the bytes
    // starts[i] to starts[j]. "aé" gives starts 0, 1, 3 and two points.
    starts.clear();
    points.clear();
    for (std::size_t i = 0; i < text.size();) {
        const Utf8CodePoint c = utf8At(text, i);
        starts.push_back(i);
        points.push_back(c.value);
        i += c.size;
    }
    starts.push_back(text.size());
}

}  // namespace

// `fonts` and `recent` describe the same set: every open font has one key in the list, and its
// `use` points at that place. A list is needed because splicing keeps those iterators valid, so
// both must change together.
struct Fonts::Impl {
    std::string latin = kDefaultLatinFont;
    std::string cjk = kDefaultCjkFont;
    bool ttfReady = false;
    bool ttfFailed = false;
    std::list<std::string> recent;  // most recent first
    struct Open {
        TTF_Font* font;
        std::list<std::string>::iterator use;
    };
    std::unordered_map<std::string, Open> fonts;
    std::string key;  // the look-up key of openFont, built in place so a look-up allocates nothing
    // Working storage of measuring and laying out, kept from text to text: the file measured with, a row
    // handed to SDL_ttf (which wants it terminated), the laid-out rows (`rowCount` of them in use) and a
    // line's code points.
    std::string measureFile;
    std::string rowText;
    std::vector<std::string> rows;
    // Rows from this index on are leftovers of longer texts, kept for their storage; they must not
    // be read.
    std::size_t rowCount = 0;
    std::vector<std::size_t> starts;
    std::u32string points;

    void addRow(std::string_view row) {
        if (rowCount < rows.size()) {
            rows[rowCount].assign(row);
        } else {
            rows.emplace_back(row);
        }
        ++rowCount;
    }

    ~Impl() { closeAll(); }

    // Invalidates every TTF_Font pointer handed out so far, so none may be kept across a change of
    // font files.
    void closeAll() {
        for (auto& [key, open] : fonts) {
            TTF_CloseFont(open.font);
        }
        fonts.clear();
        recent.clear();
    }

    bool ensureTtf() {
        // Start-up is tried once. A failure is remembered, so later calls return false without
        // another attempt or log line.
        if (!ttfReady && !ttfFailed) {
            ttfReady = TTF_Init() == 0;
            ttfFailed = !ttfReady;
            if (ttfFailed) {
                logf(LogLevel::Error, "SDL_ttf cannot start: {}", TTF_GetError());
            }
        }
        return ttfReady;
    }
};

Fonts& Fonts::instance() {
    // Never destroyed: fonts must stay valid for renderers torn down late.
    static Fonts* fonts = new Fonts();
    return *fonts;
}

Fonts::Fonts() : impl_(std::make_unique<Impl>()) {}

Fonts::~Fonts() = default;

void Fonts::setFontFiles(std::string latin, std::string cjk) {
    impl_->closeAll();
    impl_->latin = std::move(latin);
    impl_->cjk = std::move(cjk);
}

std::string Fonts::fileFor(const std::string& font, std::string_view text) const {
    // A name without a font extension, or one whose file is not found, falls back to the two
    // default files. The choice is made for the whole text: one wide character sends all of it to
    // the CJK file.
    if (endsWithFontExtension(font)) {
        std::string path = FileUtils::instance().fullPathForFilename(font);
        if (!path.empty()) {
            return path;
        }
    }
    return hasCjk(text) ? impl_->cjk : impl_->latin;
}

// Makes the same choice as the overload above but writes into the caller's string, whose storage
// is reused for a default file. The two must stay in step.
void Fonts::fileFor(const std::string& font, std::string_view text, std::string& file) const {
    if (endsWithFontExtension(font)) {
        std::string path = FileUtils::instance().fullPathForFilename(font);
        if (!path.empty()) {
            file = std::move(path);
            return;
        }
    }
    file.assign(hasCjk(text) ? impl_->cjk : impl_->latin);
}

int Fonts::pixelSize(float size) {
    // Zero and negative sizes mean the default size. Others round to the nearest pixel, so 12.5
    // becomes 13, and 0.3 becomes 1 rather than 0.
    if (size <= 0) {
        size = kBitmapFontSize;
    }
    return std::max(1, static_cast<int>(std::lround(size)));
}

// The returned font belongs to the cache. It stays valid until a later call for another file or
// size pushes it out, or the font files change.
TTF_Font* Fonts::openFont(const std::string& file, int pixels) {
    if (!impl_->ensureTtf()) {
        return nullptr;
    }
    std::string& key = impl_->key;
    // The key joins file and size, such as "a.ttf#24", so each pixel size of a file is a separate
    // open font.
    key.assign(file).append(1, '#');
    char digits[16];
    const auto written = std::to_chars(digits, digits + sizeof digits, pixels);
    key.append(digits, written.ptr);
    if (auto it = impl_->fonts.find(key); it != impl_->fonts.end()) {
        // Moves the entry to the front without allocating; the stored iterator still points at it.
        impl_->recent.splice(impl_->recent.begin(), impl_->recent, it->second.use);
        return it->second.font;
    }
    TTF_Font* font = TTF_OpenFont(file.c_str(), pixels);
    // A failure is not cached, so the next call tries the file again. Opening comes before
    // eviction, so a bad file costs no open font.
    if (!font) {
        logOnce(LogLevel::Warning, fmt::format("cannot open font {}: {}", file, TTF_GetError()));
        return nullptr;
    }
    if (impl_->fonts.size() >= kMaxOpenFonts) {
        // The oldest font's entry and place in the order take the new one, storage and all.
        auto oldest = impl_->fonts.extract(impl_->recent.back());
        TTF_CloseFont(oldest.mapped().font);
        // The extraction above needed the old key in recent.back(), so the list entry may be moved
        // and overwritten only now.
        impl_->recent.splice(impl_->recent.begin(), impl_->recent, std::prev(impl_->recent.end()));
        impl_->recent.front().assign(key);
        // A map key can be changed only while its node is out of the map.
        oldest.key().assign(key);
        oldest.mapped() = Impl::Open{font, impl_->recent.begin()};
        impl_->fonts.insert(std::move(oldest));
        return font;
    }
    impl_->recent.push_front(key);
    impl_->fonts.emplace(key, Impl::Open{font, impl_->recent.begin()});
    return font;
}

Size Fonts::measure(const std::string& text, const std::string& font, float size) {
    if (text.empty()) {
        return {};
    }
    int pixels = pixelSize(size);
    std::string& file = impl_->measureFile;
    fileFor(font, text, file);
    std::size_t lines = 0;
    if (!openFont(file, pixels)) {
        // The headless estimate, so layout still works without fonts.
        std::size_t longest = 0;
        forEachLine(text, [&](std::string_view line) {
            longest = std::max(longest, utf8Length(line));
            ++lines;
        });
        // For example, a longest line of 10 at 20 pixels gives 10 * 0.6 * 20 = 120 wide, and each
        // line adds 1.2 * 20 = 24 to the height.
        return {static_cast<float>(longest) * 0.6f * pixels, static_cast<float>(lines) * 1.2f * pixels};
    }
    int widest = 0;
    forEachLine(text, [&](std::string_view line) {
        widest = std::max(widest, rowWidth(line, file, pixels));
        ++lines;
    });
    return {static_cast<float>(widest), static_cast<float>(lines * lineSkip(file, pixels))};
}

Label::TextMeasurer Fonts::installMeasurer() {
    return Label::setTextMeasurer([](const std::string& text, const std::string& font, float size) {
        return Fonts::instance().measure(text, font, size);
    });
}

// Returns 0 when the font cannot be opened or the measurement fails, which layoutRows() takes as a
// row that fits.
int Fonts::rowWidth(std::string_view row, const std::string& file, int pixels) {
    TTF_Font* font = openFont(file, pixels);
    int w = 0, h = 0;
    if (!font || row.empty()) {
        return 0;
    }
    impl_->rowText.assign(row);
    if (TTF_SizeUTF8(font, impl_->rowText.c_str(), &w, &h) != 0) {
        return 0;
    }
    return w;
}

int Fonts::lineSkip(const std::string& file, int pixels) {
    TTF_Font* font = openFont(file, pixels);
    return font ? TTF_FontLineSkip(font) : 0;
}

bool Fonts::hasCjk(std::string_view text) {
    // Read in place: every label asks this each time it is drawn.
    for (std::size_t i = 0; i < text.size();) {
        const Utf8CodePoint c = utf8At(text, i);
        if (isWideCharacter(c.value)) {
            return true;
        }
        i += c.size;
    }
    return false;
}

// The result points into shared storage that the next call overwrites. A maxWidth of zero or less
// turns wrapping off, leaving only the breaks at newlines.
std::span<const std::string> Fonts::layoutRows(const std::string& text, const std::string& file, int pixels,
                                               float maxWidth) {
    impl_->rowCount = 0;
    std::vector<std::size_t>& starts = impl_->starts;
    std::u32string& points = impl_->points;
    forEachLine(text, [&](std::string_view line) {
        if (maxWidth <= 0 || rowWidth(line, file, pixels) <= maxWidth) {
            impl_->addRow(line);
            return;
        }
        codePoints(line, starts, points);
        const std::size_t n = points.size();
        auto widthOf = [&](std::size_t from, std::size_t to) {
            return rowWidth(line.substr(starts[from], starts[to] - starts[from]), file, pixels);
        };
        auto isSpace = [&](std::size_t i) { return points[i] == U' '; };
        std::size_t start = 0;
        while (start < n) {
            if (widthOf(start, n) <= maxWidth) {
                impl_->addRow(line.substr(starts[start]));
                break;
            }
            // The most code points that fit, at least one.
            std::size_t lo = start + 1, hi = n - 1;
            // Binary search, relying on width growing with length. The whole rest is known not to
            // fit, so hi starts one below n. The midpoint rounds up because lo = mid would
            // otherwise never advance once hi is lo + 1. With a single code point left the loop is
            // skipped and that one gets its own row, however wide.
            while (lo < hi) {
                std::size_t mid = (lo + hi + 1) / 2;
                if (widthOf(start, mid) <= maxWidth) {
                    lo = mid;
                } else {
                    hi = mid - 1;
                }
            }
            std::size_t fit = std::min(lo, n);
            // Break at the last space or CJK boundary that fits, else inside the word.
            std::size_t cut = fit;
            // Take "hello world" where 8 code points fit, "hello wo". The walk back from 8 stops
            // at 6, just after the space; trimming then gives the row "hello", and the next one
            // starts at "world". If the code point after the fit is a space, the word already ends
            // there and no search is needed.
            if (fit < n && !isSpace(fit)) {
                // Stopping above start keeps cut at least one past it, so each round consumes
                // something and the outer loop ends.
                for (std::size_t j = fit; j > start; --j) {
                    if (isSpace(j - 1) || isWideCharacter(points[j - 1]) || isWideCharacter(points[j])) {
                        cut = j;
                        break;
                    }
                }
            }
            std::size_t end = cut;
            while (end > start && isSpace(end - 1)) {
                --end;
            }
            impl_->addRow(line.substr(starts[start], starts[end] - starts[start]));
            start = cut;
            // Spaces at a break belong to neither row. If nothing but spaces remains, the outer
            // loop ends without adding an empty row.
            while (start < n && isSpace(start)) {
                ++start;
            }
        }
    });
    return {impl_->rows.data(), impl_->rowCount};
}

namespace sdl {

SurfacePtr renderTextBlock(std::span<const std::string> rows, const std::string& file, int pixels,
                           TextHAlignment alignment) {
    Fonts& fonts = Fonts::instance();
    // This pointer stays valid through the rowWidth() calls below because they look up the same
    // file and size, which is a cache hit and evicts nothing. They also leave the shared row
    // storage alone, so the rows may come straight from layoutRows().
    TTF_Font* font = fonts.openFont(file, pixels);
    if (!font || rows.empty()) {
        return nullptr;
    }
    int widest = 0;
    for (const std::string& row : rows) {
        widest = std::max(widest, fonts.rowWidth(row, file, pixels));
    }
    const int skip = TTF_FontLineSkip(font);
    // Rows that are all empty, or that cannot be measured, give no surface, so callers must expect
    // null.
    if (widest <= 0 || skip <= 0) {
        return nullptr;
    }
    SurfacePtr block(
        SDL_CreateRGBSurfaceWithFormat(0, widest, skip * static_cast<int>(rows.size()), 32, kPixelFormat));
    if (!block) {
        return nullptr;
    }
    const SDL_Color white{255, 255, 255, 255};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // An empty row draws nothing but still takes its line of height, since the position comes
        // from the row's index.
        if (rows[i].empty()) {
            continue;
        }
        SurfacePtr glyphs(TTF_RenderUTF8_Blended(font, rows[i].c_str(), white));
        if (!glyphs) {
            continue;
        }
        // Copied, not blended: the block starts transparent and rows do not overlap.
        SDL_SetSurfaceBlendMode(glyphs.get(), SDL_BLENDMODE_NONE);
        int x = 0;
        if (alignment != TextHAlignment::Left) {
            const int width = fonts.rowWidth(rows[i], file, pixels);
            // In a block 100 wide, a row of 60 starts at 20 when centred and at 40 when aligned
            // right.
            x = alignment == TextHAlignment::Center ? (widest - width) / 2 : widest - width;
        }
        SDL_Rect dst{x, static_cast<int>(i) * skip, glyphs->w, glyphs->h};
        SDL_BlitSurface(glyphs.get(), nullptr, block.get(), &dst);
    }
    return block;
}

}  // namespace sdl
}  // namespace platform::render
