/*
 * Builds a widget tree and its animations from JSON text. LayoutLoader::load() reads the file and
 * passes the text to loadFromString(), where a Parser made for that one text checks the version,
 * builds the widgets depth first and then reads the animations, whose tracks must name widgets
 * already in the tree. JSON objects are read through Fields, which throws LoadError on a bad value
 * and notes keys that were not read. Parser::run() turns a throw during building into a result
 * with an error and no tree, while unknown keys only cause a warning.
 */
#include "platform/ui/LayoutLoader.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>
#include <utility>
#include <vector>

#include "platform/base/JsonText.h"
#include "platform/base/Log.h"
#include "platform/files/FileUtils.h"
#include "platform/ui/Button.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Helper.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Layout.h"
#include "platform/ui/ListView.h"
#include "platform/ui/LoadingBar.h"
#include "platform/ui/PageView.h"
#include "platform/ui/RichText.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextField.h"

namespace platform::ui {

namespace {

using nlohmann::json;

// A fault in the file: where (a widget path or an animation path) and what.
struct LoadError : std::runtime_error {
    // Joins place and fault into one message, such as: menu/ok: "kind" is missing.
    LoadError(const std::string& where, const std::string& what) : std::runtime_error(where + ": " + what) {}
};

// One row of a table that ties a word in the file to an enum value; Fields::choice() searches such
// tables.
template <typename E>
struct EnumName {
    std::string_view name;
    E value;
};

// The keys of one JSON object, each read at most once; what is never read is reported as unknown.
class Fields {
  public:
    // Throws for anything but an object. The destructor doesn't run for a constructor that threw,
    // so it can count on having an object to walk through.
    Fields(const json& object, std::string where, std::vector<std::string>& unknown)
        : object_(object), where_(std::move(where)), unknown_(unknown) {
        if (!object_.is_object()) {
            throw LoadError(where_, "must be an object");
        }
    }
    // A copy would have its own destructor and report the same unread keys a second time.
    Fields(const Fields&) = delete;
    Fields& operator=(const Fields&) = delete;
    // Reporting happens at the end of the scope, so all reading has to be done by then. An unread
    // "colour" in the widget menu/ok is noted as menu/ok.colour. This also runs while a LoadError
    // unwinds, but run() then returns before it looks at the list.
    ~Fields() {
        for (const auto& item : object_.items()) {
            if (used_.count(item.key()) == 0) {
                unknown_.push_back(where_ + "." + item.key());
            }
        }
    }

    const std::string& where() const { return where_; }
    // Being noreturn, it lets callers use the value right after a failed check, and lets choice()
    // end without a return.
    [[noreturn]] void fail(const std::string& key, const std::string& what) const {
        throw LoadError(where_, fmt::format("\"{}\" {}", key, what));
    }

    // Marks the key as read and returns a pointer into the document, or null if the key is absent.
    // A key that is present with the JSON value null still gives a pointer, so the typed readers
    // reject it instead of treating it as left out.
    const json* take(const std::string& key) {
        auto it = object_.find(key);
        if (it == object_.end()) {
            return nullptr;
        }
        used_.insert(key);
        return &*it;
    }
    bool has(const std::string& key) const { return object_.contains(key); }

    // The typed readers share one contract: an absent key gives nullopt, so the caller can keep
    // its default, and a value of the wrong type throws.
    std::optional<std::string> text(const std::string& key) {
        const json* v = take(key);
        if (v == nullptr) {
            return std::nullopt;
        }
        if (!v->is_string()) {
            fail(key, "must be a string");
        }
        return v->get<std::string>();
    }
    // Whole numbers pass as well, so both 2 and 2.5 are accepted.
    std::optional<float> number(const std::string& key) {
        const json* v = take(key);
        if (v == nullptr) {
            return std::nullopt;
        }
        if (!v->is_number()) {
            fail(key, "must be a number");
        }
        return v->get<float>();
    }
    // The check is on how the number is written: 3 passes, but 3.0 is stored as floating point and
    // is refused.
    std::optional<int> integer(const std::string& key) {
        const json* v = take(key);
        if (v == nullptr) {
            return std::nullopt;
        }
        if (!v->is_number_integer()) {
            fail(key, "must be a whole number");
        }
        return v->get<int>();
    }
    std::optional<bool> boolean(const std::string& key) {
        const json* v = take(key);
        if (v == nullptr) {
            return std::nullopt;
        }
        if (!v->is_boolean()) {
            fail(key, "must be true or false");
        }
        return v->get<bool>();
    }
    // [x, y]; with `uniform`, a single number stands for both.
    std::optional<Vec2> pair(const std::string& key, bool uniform = false) {
        const json* v = take(key);
        if (v == nullptr) {
            return std::nullopt;
        }
        // Lets "scale": 2 stand for [2, 2]. Without the uniform flag a lone number falls through
        // to the check below and fails.
        if (uniform && v->is_number()) {
            float s = v->get<float>();
            return Vec2{s, s};
        }
        if (!v->is_array() || v->size() != 2 || !(*v)[0].is_number() || !(*v)[1].is_number()) {
            fail(key, uniform ? "must be a number or [x, y]" : "must be [x, y] (two numbers)");
        }
        return Vec2{(*v)[0].get<float>(), (*v)[1].get<float>()};
    }
    // Zero is allowed on either side; only negative values are refused.
    std::optional<Size> size(const std::string& key) {
        std::optional<Vec2> v = pair(key);
        if (!v) {
            return std::nullopt;
        }
        if (v->x < 0 || v->y < 0) {
            fail(key, "must not be negative");
        }
        return Size{v->x, v->y};
    }
    std::optional<std::uint8_t> byte(const std::string& key) {
        std::optional<int> v = integer(key);
        // The range is checked before the cast, which would otherwise wrap 256 round to 0 without
        // notice.
        if (v && (*v < 0 || *v > 255)) {
            fail(key, "must be 0 to 255");
        }
        return v ? std::optional<std::uint8_t>(static_cast<std::uint8_t>(*v)) : std::nullopt;
    }
    // [r, g, b], or [r, g, b, a] when alpha is allowed; each 0 to 255.
    std::optional<Color4B> color(const std::string& key, bool alpha = false) {
        const json* v = take(key);
        if (v == nullptr) {
            return std::nullopt;
        }
        // Starts as the verdict on type and length, then on each entry. The loop stops at the
        // first bad one, so [10, 300, 0] ends at 300 and fails below.
        bool shape = v->is_array() && (v->size() == 3 || (alpha && v->size() == 4));
        // Alpha begins at 255, so a colour given as three numbers comes out opaque.
        std::uint8_t c[4] = {255, 255, 255, 255};
        for (std::size_t i = 0; shape && i < v->size(); ++i) {
            const json& e = (*v)[i];
            shape = e.is_number_integer() && e.get<int>() >= 0 && e.get<int>() <= 255;
            if (shape) {
                c[i] = static_cast<std::uint8_t>(e.get<int>());
            }
        }
        if (!shape) {
            fail(key, alpha ? "must be [r, g, b] or [r, g, b, a], each 0 to 255"
                            : "must be [r, g, b], each 0 to 255");
        }
        return Color4B(c[0], c[1], c[2], c[3]);
    }
    // The match is exact, including case. The words passed over are collected on the way, so that
    // a failure can list the whole table: "up" for a scroll direction is answered with none,
    // vertical, horizontal, both.
    template <typename E, std::size_t N>
    std::optional<E> choice(const std::string& key, const EnumName<E> (&names)[N]) {
        std::optional<std::string> v = text(key);
        if (!v) {
            return std::nullopt;
        }
        std::string allowed;
        for (const EnumName<E>& n : names) {
            if (n.name == *v) {
                return n.value;
            }
            allowed += allowed.empty() ? "" : ", ";
            allowed += n.name;
        }
        fail(key, fmt::format("must be one of {} (not \"{}\")", allowed, *v));
    }

  private:
    // A reference, not a copy: the parsed document has to outlive this object and the pointers
    // that take() hands out.
    const json& object_;
    std::string where_;
    // Shared by all the Fields of one parse, so unread keys from every level end up in a single
    // list.
    std::vector<std::string>& unknown_;
    // Keys that take() found. A key that was asked for but is absent is not added, and needs no
    // entry since the destructor walks only through keys that exist.
    std::set<std::string> used_;
};

// These tables define the words the file format accepts. Renaming a word here makes files that use
// the old one fail to load; a failure message lists the words in table order.
constexpr EnumName<TextHAlignment> kHAligns[] = {
    {"left", TextHAlignment::Left}, {"center", TextHAlignment::Center}, {"right", TextHAlignment::Right}};
constexpr EnumName<TextVAlignment> kVAligns[] = {
    {"top", TextVAlignment::Top}, {"center", TextVAlignment::Center}, {"bottom", TextVAlignment::Bottom}};
constexpr EnumName<ScrollDirection> kScrollDirections[] = {{"none", ScrollDirection::None},
                                                           {"vertical", ScrollDirection::Vertical},
                                                           {"horizontal", ScrollDirection::Horizontal},
                                                           {"both", ScrollDirection::Both}};
// The file's key for this is "direction", the same as for scroll views, but with its own words;
// the widget's kind decides which table applies.
constexpr EnumName<LoadingBarDirection> kBarDirections[] = {{"left", LoadingBarDirection::Left},
                                                            {"right", LoadingBarDirection::Right}};
constexpr EnumName<BackgroundColorType> kColorTypes[] = {{"none", BackgroundColorType::None},
                                                         {"solid", BackgroundColorType::Solid},
                                                         {"gradient", BackgroundColorType::Gradient}};
constexpr EnumName<LayoutType> kLayoutTypes[] = {{"absolute", LayoutType::Absolute},
                                                 {"vertical", LayoutType::Vertical},
                                                 {"horizontal", LayoutType::Horizontal}};
constexpr EnumName<ListViewGravity> kGravities[] = {{"left", ListViewGravity::Left},
                                                    {"right", ListViewGravity::Right},
                                                    {"top", ListViewGravity::Top},
                                                    {"bottom", ListViewGravity::Bottom},
                                                    {"center", ListViewGravity::Center}};

// Serves a single text: unknown_ is filled during the parse and not cleared, so a second run()
// would repeat the first one's keys.
class Parser {
  public:
    explicit Parser(std::string file) : file_(std::move(file)) {}

    // Returns either a full result or one made by failed(). A fault inside the tree never leaves a
    // half-built layout for the caller.
    LayoutFile run(std::string_view text) {
        LayoutFile out;
        // Set before anything can fail, so a failed result names its file too.
        out.file = file_;
        std::string jsonError;
        std::optional<json> parsed = parseJsonText(text, jsonError);
        if (!parsed) {
            return failed(std::move(out), fmt::format("not JSON ({})", jsonError));
        }
        try {
            const json& doc = *parsed;
            {
                // The braces around this part matter: top must be destroyed, and so have reported
                // its unread keys, before unknown_ is looked at after the try block.
                Fields top(doc, "(file)", unknown_);
                std::optional<int> version = top.integer("version");
                if (!version) {
                    top.fail("version", "is missing");
                }
                // Checked before the other keys, so a file of another version is refused for that
                // reason and not for some key this reader doesn't understand.
                if (*version != LayoutLoader::kVersion) {
                    top.fail("version", fmt::format("is {}; this game reads version {}", *version,
                                                    LayoutLoader::kVersion));
                }
                out.version = *version;
                if (const json* design = top.take("designSize")) {
                    // Either side may be left out and becomes 0. If the whole key is absent,
                    // designSize keeps its initial value.
                    Fields d(*design, "designSize", unknown_);
                    out.designSize = {d.number("width").value_or(0), d.number("height").value_or(0)};
                }
                const json* root = top.take("root");
                if (root == nullptr) {
                    top.fail("root", "is missing");
                }
                // The root has no parent, so its path starts with its own name, or with (root) if
                // it has none.
                out.root = parseWidget(*root, "");
                // Made even when the file has no animations, so a successful load always comes
                // with a timeline. It is created on the finished tree.
                out.timeline = Timeline::create(out.root.get());
                if (const json* animations = top.take("animations")) {
                    parseAnimations(*animations, *out.root, *out.timeline);
                }
                // Attached last, once the animations have been read without a fault.
                out.root->setTimeline(out.timeline);
            }
        } catch (const LoadError& e) {
            return failed(std::move(out), e.what());
        } catch (const std::exception& e) {
            // Catches errors thrown from elsewhere, such as the JSON library's own. They get the
            // same treatment, but the message has no widget path unless it brings one.
            return failed(std::move(out), e.what());
        }
        // Reached only on success. Unknown keys don't stop a load, so they are gathered into one
        // warning, for example: menu.colour, menu/ok.sise.
        if (!unknown_.empty()) {
            std::string list;
            for (const std::string& key : unknown_) {
                list += list.empty() ? "" : ", ";
                list += key;
            }
            logf(LogLevel::Warning, "layout '{}': ignored unknown keys: {}", file_, list);
        }
        return out;
    }

    // Drops the tree and the timeline, so an empty root goes with an error text. The file name,
    // and the version and design size if already read, stay in the result.
    LayoutFile failed(LayoutFile out, const std::string& why) {
        out.root.reset();
        out.timeline.reset();
        out.error = fmt::format("layout '{}': {}", file_, why);
        logLine(LogLevel::Error, out.error);
        return out;
    }

  private:
    // Builds one widget and, by recursion, everything below it. The index is the place among its
    // siblings and serves only to name a widget that has no usable name.
    RefPtr<Widget> parseWidget(const json& j, const std::string& parentPath, std::size_t index = 0) {
        // The third child of menu is called menu/[2] until a name is found; if it is named ok, it
        // becomes menu/ok.
        std::string guess = parentPath.empty() ? "(root)" : fmt::format("{}/[{}]", parentPath, index);
        if (!j.is_object()) {
            throw LoadError(guess, "a widget must be an object");
        }
        // The path names the widget as soon as its name is known.
        std::string path = guess;
        // Looks at the name directly, because Fields needs the path when it is constructed. The
        // name is read again through Fields below, which marks it as read and rejects one that
        // isn't a string.
        if (auto it = j.find("name"); it != j.end() && it->is_string() && !it->get<std::string>().empty()) {
            path = parentPath.empty() ? it->get<std::string>() : parentPath + "/" + it->get<std::string>();
        }
        Fields f(j, path, unknown_);
        std::optional<std::string> kindName = f.text("kind");
        if (!kindName) {
            f.fail("kind", "is missing");
        }
        std::optional<WidgetKind> kind = widgetKindFromName(*kindName);
        if (!kind) {
            f.fail("kind", fmt::format("\"{}\" is not a widget kind", *kindName));
        }
        RefPtr<Widget> w = LayoutLoader::createWidget(*kind);
        if (auto name = f.text("name")) {
            w->setName(*name);
        }
        if (auto tag = f.integer("tag")) {
            w->setTag(*tag);
        }
        // The order of these steps counts: style and images first, then the size from the file,
        // which replaces any size an image gave, then the values that depend on the final size.
        applyBeforeSize(f, *w);
        if (auto size = f.size("size")) {
            w->setContentSize(*size);
        }
        applyAfterSize(f, *w);
        applyCommon(f, *w);
        if (const json* children = f.take("children")) {
            if (!children->is_array()) {
                f.fail("children", "must be an array of widgets");
            }
            for (std::size_t i = 0; i < children->size(); ++i) {
                const json& c = (*children)[i];
                // The z-order is an argument of addChild(), so it is looked up in the child's
                // object ahead of the child's own parse. A value of the wrong type is passed over
                // here, as applyCommon() rejects it during that parse.
                int z = 0;
                if (c.is_object()) {
                    if (auto it = c.find("zOrder"); it != c.end() && it->is_number_integer()) {
                        z = it->get<int>();
                    }
                }
                RefPtr<Widget> child = parseWidget(c, path, i);
                // The child is complete, with its own children, when it joins its parent. A fault
                // in it throws before this line.
                w->addChild(child, z);
            }
        }
        // ListView is tested first because it is a Layout too and would otherwise take the second
        // branch. This final pass works with all the children in place.
        if (auto* list = dynamic_cast<ListView*>(w.get())) {
            list->refreshView();
        } else if (auto* layout = dynamic_cast<Layout*>(w.get())) {
            layout->doLayout();
        }
        return w;
    }

    // Images first, so a widget given no size takes its image's.
    void applyBeforeSize(Fields& f, Widget& w) {
        // The casts below rely on createWidget() returning the class that belongs to the kind.
        // There is no default, and a new kind needs a case both here and in createWidget().
        switch (w.getKind()) {
            case WidgetKind::ImageView:
                if (auto file = f.text("image")) {
                    static_cast<ImageView&>(w).loadTexture(*file);
                }
                break;
            case WidgetKind::Button: {
                auto& b = static_cast<Button&>(w);
                // Called even if the file names no image; those left out are passed as empty
                // names. Each argument reads a key of its own, so the order in which they are
                // evaluated doesn't affect the result.
                b.loadTextures(f.text("normal").value_or(""), f.text("pressed").value_or(""),
                               f.text("disabled").value_or(""));
                if (auto text = f.text("text")) {
                    b.setTitleText(*text);
                }
                if (auto font = f.text("fontName")) {
                    b.setTitleFontName(*font);
                }
                if (auto size = f.number("fontSize")) {
                    b.setTitleFontSize(*size);
                }
                // Three numbers only: a button title takes no alpha here, unlike the textColor
                // read in applyText().
                if (auto color = f.color("textColor")) {
                    b.setTitleColor(color->rgb());
                }
                break;
            }
            case WidgetKind::CheckBox:
                static_cast<CheckBox&>(w).loadTextures(
                    f.text("normal").value_or(""), f.text("pressed").value_or(""),
                    f.text("tick").value_or(""), f.text("disabled").value_or(""),
                    f.text("tickDisabled").value_or(""));
                break;
            case WidgetKind::Slider: {
                auto& s = static_cast<Slider&>(w);
                if (auto file = f.text("image")) {
                    s.loadBarTexture(*file);
                }
                if (auto file = f.text("progressImage")) {
                    s.loadProgressBarTexture(*file);
                }
                // The ball's images are set in one call with empty names for those left out,
                // whereas the two bar images above are touched only when given.
                s.loadSlidBallTextures(f.text("normal").value_or(""), f.text("pressed").value_or(""),
                                       f.text("disabled").value_or(""));
                break;
            }
            case WidgetKind::LoadingBar:
                if (auto file = f.text("image")) {
                    static_cast<LoadingBar&>(w).loadTexture(*file);
                }
                break;
            case WidgetKind::Text:
            case WidgetKind::TextField:
            case WidgetKind::TextBMFont:
            case WidgetKind::TextAtlas:
                applyText(f, static_cast<TextBase&>(w));
                break;
            case WidgetKind::Layout:
            case WidgetKind::ScrollView:
            case WidgetKind::ListView:
            case WidgetKind::PageView:
                // All four kinds derive from Layout. What only scroll views and lists understand
                // is sorted out inside applyLayout().
                applyLayout(f, static_cast<Layout&>(w));
                break;
            case WidgetKind::RichText:
                applyRichText(f, static_cast<RichText&>(w));
                break;
            case WidgetKind::Widget:
                break;
        }
    }

    // Reads what the four text kinds share, then the keys of the special ones. A key meant for
    // another kind, such as "placeholder" on a plain Text, is not read and so lands in the unknown
    // list.
    void applyText(Fields& f, TextBase& t) {
        if (auto font = f.text("fontName")) {
            t.setFontName(*font);
        }
        if (auto size = f.number("fontSize")) {
            t.setFontSize(*size);
        }
        if (auto h = f.choice("hAlign", kHAligns)) {
            t.setTextHorizontalAlignment(*h);
        }
        if (auto v = f.choice("vAlign", kVAligns)) {
            t.setTextVerticalAlignment(*v);
        }
        if (auto color = f.color("textColor", true)) {
            t.setTextColor(*color);
        }
        if (auto* bm = dynamic_cast<TextBMFont*>(&t)) {
            if (auto fnt = f.text("fontFile")) {
                bm->setFntFile(*fnt);
            }
        }
        if (auto* atlas = dynamic_cast<TextAtlas*>(&t)) {
            // The one required key of a text widget: an atlas text without it fails the whole
            // load.
            const json* map = f.take("charMap");
            if (map == nullptr) {
                f.fail("charMap", "is missing (an atlas text needs its char map)");
            }
            Fields m(*map, f.where() + ".charMap", unknown_);
            std::optional<std::string> file = m.text("file");
            std::optional<int> width = m.integer("itemWidth");
            std::optional<int> height = m.integer("itemHeight");
            if (!file || !width || !height) {
                // Names the first missing key in the order file, itemWidth, itemHeight, even if
                // several are missing.
                m.fail(!file ? "file" : !width ? "itemWidth" : "itemHeight", "is missing");
            }
            std::string start = "0";
            // Takes a string or a character code: 48 becomes the string "0", which is also the
            // default. An empty string is refused.
            if (const json* s = m.take("startChar")) {
                if (s->is_string() && !s->get<std::string>().empty()) {
                    start = s->get<std::string>();
                } else if (s->is_number_integer()) {
                    start = std::string(1, static_cast<char>(s->get<int>()));
                } else {
                    m.fail("startChar", "must be one character or its code");
                }
            }
            atlas->setProperty("", *file, *width, *height, start);
        }
        if (auto* field = dynamic_cast<TextField*>(&t)) {
            if (auto placeholder = f.text("placeholder")) {
                field->setPlaceHolder(*placeholder);
            }
            if (auto color = f.color("placeholderColor", true)) {
                field->setPlaceHolderColor(*color);
            }
            if (auto max = f.integer("maxLength")) {
                field->setMaxLength(*max);
            }
            if (auto password = f.boolean("password")) {
                field->setPasswordEnabled(*password);
            }
            // Giving a touch size also switches the touch area on; there is no separate key for
            // that.
            if (auto touch = f.size("touchSize")) {
                field->setTouchSize(*touch);
                field->setTouchAreaEnabled(true);
            }
        }
        // The string is set last, when the font, the atlas map and a text field's length limit and
        // password mode are already in place.
        if (auto text = f.text("text")) {
            t.setString(*text);
        }
    }

    // Used for plain panels and for the kinds built on them; the later casts pick out the extra
    // keys.
    void applyLayout(Fields& f, Layout& l) {
        if (auto file = f.text("backgroundImage")) {
            l.setBackGroundImage(*file);
        }
        // The end colour is read even when there is no start colour, so it is checked and counts
        // as known, but then it has no effect.
        std::optional<Color4B> color = f.color("backgroundColor");
        std::optional<Color4B> end = f.color("backgroundEndColor");
        if (color) {
            // One colour alone is stored as both ends. If the file later asks for a gradient by
            // colorType, it then runs from that colour to the same colour.
            l.setBackGroundColor(color->rgb(), end ? end->rgb() : color->rgb());
            l.setBackGroundColorType(end ? BackgroundColorType::Gradient : BackgroundColorType::Solid);
        }
        if (auto opacity = f.byte("backgroundOpacity")) {
            l.setBackGroundColorOpacity(*opacity);
        }
        if (auto vector = f.pair("gradientVector")) {
            l.setBackGroundColorVector(*vector);
        }
        // Comes after the type worked out from the colours, so an explicit word wins:
        // backgroundColor with colorType "none" stores the colour but draws nothing.
        if (auto type = f.choice("colorType", kColorTypes)) {
            l.setBackGroundColorType(*type);
        }
        if (auto clip = f.boolean("clipping")) {
            l.setClippingEnabled(*clip);
        }
        if (auto type = f.choice("layoutType", kLayoutTypes)) {
            l.setLayoutType(*type);
        }
        if (auto* scroll = dynamic_cast<ScrollView*>(&l)) {
            if (auto bounce = f.boolean("bounce")) {
                scroll->setBounceEnabled(*bounce);
            }
            // A page view's direction can't be set from the file. The key stays unread there and
            // is reported as unknown.
            if (l.getKind() != WidgetKind::PageView) {
                if (auto direction = f.choice("direction", kScrollDirections)) {
                    scroll->setDirection(*direction);
                }
            }
        }
        if (auto* list = dynamic_cast<ListView*>(&l)) {
            if (auto margin = f.number("itemsMargin")) {
                list->setItemsMargin(*margin);
            }
            if (auto gravity = f.choice("gravity", kGravities)) {
                list->setGravity(*gravity);
            }
        }
    }

    // Appends the elements in file order. Without the "elements" key the text stays empty, but a
    // value that isn't an array is an error.
    void applyRichText(Fields& f, RichText& r) {
        if (auto space = f.number("verticalSpace")) {
            r.setVerticalSpace(*space);
        }
        const json* elements = f.take("elements");
        if (elements == nullptr) {
            return;
        }
        if (!elements->is_array()) {
            f.fail("elements", "must be an array");
        }
        for (std::size_t i = 0; i < elements->size(); ++i) {
            Fields e((*elements)[i], fmt::format("{}.elements[{}]", f.where(), i), unknown_);
            Color3B color = e.color("color").value_or(Color4B()).rgb();
            std::uint8_t opacity = e.byte("opacity").value_or(255);
            int tag = e.integer("tag").value_or(0);
            // The first match wins: newline, then image, then text. Keys of the losing choices
            // stay unread, so an element with both "image" and "text" becomes an image and "text"
            // is reported as unknown.
            if (e.boolean("newline").value_or(false)) {
                r.pushBackElement(RichElement::makeNewline(tag));
            } else if (auto image = e.text("image")) {
                r.pushBackElement(RichElement::makeImage(tag, color, opacity, *image));
            } else if (auto text = e.text("text")) {
                // Font name and size are read only for a text element; the size is 20 if not
                // given.
                r.pushBackElement(RichElement::makeText(tag, color, opacity, *text,
                                                        e.text("fontName").value_or(""),
                                                        e.number("fontSize").value_or(20)));
            } else {
                e.fail("text", "is missing (an element is a text, an image or a newline)");
            }
        }
    }

    // What needs the size first.
    void applyAfterSize(Fields& f, Widget& w) {
        // Kinds without such values go to the default. A key like "percent" on a button is
        // therefore not read by anyone and is reported as unknown.
        switch (w.getKind()) {
            case WidgetKind::Text:
            case WidgetKind::TextField:
            case WidgetKind::TextBMFont:
            case WidgetKind::TextAtlas:
                if (auto area = f.size("textAreaSize")) {
                    static_cast<TextBase&>(w).setTextAreaSize(*area);
                }
                break;
            // Only for the plain scroll view: "innerSize" on a list or page view is left unread.
            case WidgetKind::ScrollView:
                if (auto inner = f.size("innerSize")) {
                    static_cast<ScrollView&>(w).setInnerContainerSize(*inner);
                }
                break;
            case WidgetKind::Slider:
                if (auto percent = f.number("percent")) {
                    static_cast<Slider&>(w).setPercent(*percent);
                }
                break;
            case WidgetKind::LoadingBar: {
                auto& bar = static_cast<LoadingBar&>(w);
                if (auto direction = f.choice("direction", kBarDirections)) {
                    bar.setDirection(*direction);
                }
                if (auto percent = f.number("percent")) {
                    bar.setPercent(*percent);
                }
                break;
            }
            case WidgetKind::CheckBox:
                if (auto selected = f.boolean("selected")) {
                    static_cast<CheckBox&>(w).setSelected(*selected);
                }
                break;
            default:
                break;
        }
    }

    // Keys every kind accepts. A setter is called only for a key that is present, so defaults set
    // by the widget's class or by the steps before remain in force.
    void applyCommon(Fields& f, Widget& w) {
        if (auto anchor = f.pair("anchor")) {
            w.setAnchorPoint(*anchor);
        }
        // Lasts only under a parent that doesn't arrange its children: a vertical or horizontal
        // Layout overwrites it in doLayout().
        if (auto position = f.pair("position")) {
            w.setPosition(*position);
        }
        // One number scales both axes alike. Negative values are let through, so [-1, 1] mirrors
        // the widget sideways.
        if (auto scale = f.pair("scale", true)) {
            w.setScale(scale->x, scale->y);
        }
        if (auto rotation = f.number("rotation")) {
            w.setRotation(*rotation);
        }
        if (auto visible = f.boolean("visible")) {
            w.setVisible(*visible);
        }
        if (auto opacity = f.byte("opacity")) {
            w.setOpacity(*opacity);
        }
        if (auto color = f.color("color")) {
            w.setColor(color->rgb());
        }
        // The result is dropped on purpose. The call marks the key as read and refuses anything
        // but a whole number, including for the root, which no parent looks at.
        f.integer("zOrder");  // read by the parent when it adds the widget
        if (auto touch = f.boolean("touchEnabled")) {
            w.setTouchEnabled(*touch);
        }
        if (auto enabled = f.boolean("enabled")) {
            w.setEnabled(*enabled);
        }
        if (auto bright = f.boolean("bright")) {
            w.setBright(*bright);
        }
        if (auto swallow = f.boolean("swallowTouches")) {
            w.setSwallowTouches(*swallow);
        }
    }

    // Runs after the whole tree is built, because tracks refer to widgets by name. One faulty
    // animation fails the entire layout, not just itself.
    void parseAnimations(const json& j, Widget& root, Timeline& timeline) {
        if (!j.is_object()) {
            throw LoadError("animations", "must be an object of named animations");
        }
        // The library keeps object keys sorted, so animations are added in alphabetical order of
        // their names and not in file order.
        for (const auto& item : j.items()) {
            std::string where = "animations/" + item.key();
            Fields a(item.value(), where, unknown_);
            Timeline::Animation animation;
            animation.name = item.key();
            // Kept as an optional until the tracks have been read, since its fallback is worked
            // out from the keyframes.
            std::optional<float> duration = a.number("duration");
            if (duration && *duration < 0) {
                a.fail("duration", "must not be negative");
            }
            if (auto unit = a.number("unitTime")) {
                // Zero is refused here, while a duration of zero is allowed. Without the key, the
                // animation keeps its initial unit time.
                if (*unit <= 0) {
                    a.fail("unitTime", "must be above 0");
                }
                animation.unitTime = *unit;
            }
            const json* tracks = a.take("tracks");
            // Absent and of the wrong type give the same message, but an empty array is accepted.
            if (tracks == nullptr || !tracks->is_array()) {
                a.fail("tracks", "must be an array");
            }
            float last = 0;
            for (std::size_t i = 0; i < tracks->size(); ++i) {
                Fields t((*tracks)[i], fmt::format("{}/tracks[{}]", where, i), unknown_);
                Timeline::Track track;
                std::optional<std::string> widget = t.text("widget");
                if (!widget) {
                    t.fail("widget", "is missing");
                }
                // Looks through the tree by the bare name, not by a path such as menu/ok. A
                // misspelt name thus shows up at load time. The track stores the name, not the
                // widget found here.
                if (Helper::seekWidgetByName(&root, *widget) == nullptr) {
                    t.fail("widget", fmt::format("names no widget of the layout (\"{}\")", *widget));
                }
                track.widget = *widget;
                const json* keys = t.take("keyframes");
                if (keys == nullptr || !keys->is_array()) {
                    t.fail("keyframes", "must be an array");
                }
                for (std::size_t k = 0; k < keys->size(); ++k) {
                    Fields kf((*keys)[k], fmt::format("{}/tracks[{}]/keyframes[{}]", where, i, k), unknown_);
                    Timeline::Keyframe key;
                    std::optional<float> time = kf.number("t");
                    // The only required value of a keyframe. The others may be left out, so a key
                    // can carry just a rotation, for example.
                    if (!time || *time < 0) {
                        kf.fail("t", "must be a time in seconds, 0 or more");
                    }
                    key.time = *time;
                    key.position = kf.pair("position");
                    key.scale = kf.pair("scale", true);
                    key.rotation = kf.number("rotation");
                    if (auto opacity = kf.byte("opacity")) {
                        key.opacity = *opacity;
                    }
                    key.visible = kf.boolean("visible");
                    // Takes the greatest time over all tracks, not the final entry's: keys at 0,
                    // 0.5 and 0.3 give 0.5. The keyframes themselves stay in file order.
                    last = std::max(last, key.time);
                    track.keyframes.push_back(key);
                }
                animation.tracks.push_back(std::move(track));
            }
            // A duration from the file is used as it is, even if it is shorter or longer than the
            // last key. With neither a duration nor any keyframes the result is 0.
            animation.duration = duration.value_or(last);
            timeline.addAnimation(std::move(animation));
        }
    }

    // Used only to label results and messages; the parser never opens it.
    std::string file_;
    // Filled by the destructors of the Fields objects and read once, near the end of run().
    std::vector<std::string> unknown_;
};

}  // namespace

// A file that can't be read gives the same kind of result as a bad one: the error is set and
// logged, and nothing is thrown for it. Callers should check the result before using the root.
LayoutFile LayoutLoader::load(const std::string& file) {
    std::optional<std::string> text = FileUtils::instance().getStringFromFile(file);
    if (!text) {
        LayoutFile out;
        out.file = file;
        out.error = fmt::format("layout '{}': cannot be read", file);
        logLine(LogLevel::Error, out.error);
        return out;
    }
    return loadFromString(*text, file);
}

// Doesn't touch the file system: the name given here only appears in the result and in messages.
// Each call makes a new Parser, so nothing carries over from one text to the next.
LayoutFile LayoutLoader::loadFromString(std::string_view text, const std::string& file) {
    return Parser(file).run(text);
}

// Makes a widget with its class's defaults and reads nothing from the file. The class must match
// the kind, since the parser casts on the strength of it.
RefPtr<Widget> LayoutLoader::createWidget(WidgetKind kind) {
    switch (kind) {
        case WidgetKind::Widget:
            return Widget::create();
        case WidgetKind::TextField:
            return TextField::create();
        case WidgetKind::TextBMFont:
            return TextBMFont::create();
        case WidgetKind::TextAtlas:
            return TextAtlas::create();
        case WidgetKind::Text:
            return Text::create();
        case WidgetKind::Slider:
            return Slider::create();
        case WidgetKind::ScrollView:
            return ScrollView::create();
        case WidgetKind::RichText:
            return RichText::create();
        case WidgetKind::PageView:
            return PageView::create();
        case WidgetKind::LoadingBar:
            return LoadingBar::create();
        case WidgetKind::ListView:
            return ListView::create();
        case WidgetKind::ImageView:
            return ImageView::create();
        case WidgetKind::CheckBox:
            return CheckBox::create();
        case WidgetKind::Button:
            return Button::create();
        case WidgetKind::Layout:
            return Layout::create();
    }
    // Reached only by a value that none of the cases names; the caller then still gets a plain
    // widget and not a null pointer.
    return Widget::create();
}

}  // namespace platform::ui
