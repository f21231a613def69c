/*
 * Binds model values to widgets as formatted text and fills widgets from a table of language
 * texts. The time and K/M/G bindings go through bindFormatted, the demand ones through
 * bindAgainstDemand; both show the current value at once, then listen for changes and record the
 * handler in the screen's _bind_container. Number conversions pass through toNumber, whose empty
 * result the formatters turn into "err". displayLanguage reads languages_, so a table has to be
 * loaded or set before it can find a text.
 */
#include "world/utils/UIFormatUtil.h"

#include <fmt/args.h>
#include <fmt/format.h>
#include <fmt/printf.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <nlohmann/json.hpp>

#include "config/gameConfig.h"
#include "framwork/fw.h"
#include "platform/base/JsonText.h"
#include "platform/files/FileUtils.h"
#include "platform/ui/Text.h"
#include "platform/ui/Widget.h"

UIFormatUtilModule UIFormatUtil;

namespace {

using platform::Value;
using platform::ui::Widget;
using Formatter = std::function<Value(const Value&)>;

// Shows the key's formatted value in the widget now and at each change, and records the binding.
void bindFormatted(uiBase& screen, modelBase* model, std::string_view key, std::string_view widgetName,
                   const Formatter& format) {
    if (model == nullptr) {
        return;
    }
    // Releases an earlier binding of the same key and widget first, so that binding twice does not
    // leave two listeners behind.
    screen.unbind(model, key, widgetName);
    // The result is not used; the call is here for its assertion, which stops on a missing widget
    // before anything is bound.
    screen.seekWidgetByName(widgetName);
    screen.display(widgetName, format(model->getValue(key)));
    // The listener holds the screen as a raw pointer, so it checks this weak reference to the
    // screen's node before touching it. The widget name is copied into a string because the view
    // may not outlive this call.
    platform::WeakRef<Widget> alive(screen.node());
    uiBase* target = &screen;
    std::string handler = model->addEventListener(
        key, [target, alive, format, name = std::string(widgetName)](const Value& event) {
            if (alive.get() != nullptr) {
                target->display(name, format(event.get("value")));
            }
        });
    screen._bind_container.insert_or_assign(
        std::string(widgetName), uiBase::BindRecord{std::move(handler), platform::RefPtr<modelBase>(model),
                                                    std::string(key), std::string(widgetName)});
}

// Where a value-against-demand binding reads the compared value: a model key or a fixed number.
struct Compared {
    // Weak, so a binding does not keep the compared model alive.
    platform::WeakRef<modelBase> model;
    std::string key;
    std::optional<double> fixed;

    // A fixed number wins over the model. A model that is gone, or a value that is not a number,
    // gives none, which showAgainstDemand treats as not comparable.
    std::optional<double> read() const {
        if (fixed) {
            return fixed;
        }
        modelBase* source = model.get();
        return source == nullptr ? std::nullopt : UIFormatUtilModule::toNumber(source->getValue(key));
    }
};

// Shows the value and colours the text against the compared value.
void showAgainstDemand(uiBase& screen, const std::string& widgetName, const Value& value,
                       const Compared& compared, const UIFormatUtilModule::DemandOptions& options) {
    // The value is displayed before the comparison is tried, so it still appears when the compared
    // side cannot be read; the text then keeps the colour it had. The three options are
    // dereferenced unchecked: bindAgainstDemand must have filled them.
    const std::optional<double> x = UIFormatUtilModule::toNumber(value);
    if (*options.kmgformat) {
        screen.display(widgetName, UIFormatUtilModule::kmgFormat(value));
    } else {
        screen.display(widgetName, x ? Value(*x) : Value("err"));
    }
    const std::optional<double> y = compared.read();
    auto* text = dynamic_cast<platform::ui::TextBase*>(screen.seekWidgetByName(widgetName));
    if (!x || !y || text == nullptr) {
        fw.logger.warning("UIFormatUtil: %s compares values that are not both numbers", widgetName);
        return;
    }
    // Equality counts as reached: 5 against 5 takes bigColor, 4 against 5 takes smallColor. The
    // alpha of the current text colour is kept.
    const platform::Color3B colour = *x >= *y ? *options.bigColor : *options.smallColor;
    text->setTextColor({colour.r, colour.g, colour.b, text->getTextColor().a});
}

void bindAgainstDemand(uiBase& screen, modelBase* model, std::string_view key, Compared compared,
                       std::string_view widgetName, UIFormatUtilModule::DemandOptions* given) {
    // Defaults go straight into the caller's options when some were given, and this happens before
    // the null check, so they are filled in even when nothing gets bound.
    UIFormatUtilModule::DemandOptions local;
    UIFormatUtilModule::DemandOptions& options = given != nullptr ? *given : local;
    if (!options.kmgformat) {
        options.kmgformat = false;
    }
    if (!options.smallColor) {
        options.smallColor = UIFormatUtilModule::kDefaultSmallColor;
    }
    if (!options.bigColor) {
        options.bigColor = UIFormatUtilModule::kDefaultBigColor;
    }
    if (model == nullptr) {
        return;
    }
    const platform::ui::WidgetKind kind = screen.seekWidgetByName(widgetName)->getKind();
    if (kind != platform::ui::WidgetKind::TextField && kind != platform::ui::WidgetKind::Text) {
        return;
    }
    screen.unbind(model, key, widgetName);
    const std::string name(widgetName);
    showAgainstDemand(screen, name, model->getValue(key), compared, options);
    platform::WeakRef<Widget> alive(screen.node());
    uiBase* target = &screen;
    // The options are captured by copy, so later edits to the caller's struct do not reach this
    // binding. The compared value is read anew at each event.
    std::string handler =
        model->addEventListener(key, [target, alive, compared, options, name](const Value& event) {
            if (alive.get() != nullptr) {
                showAgainstDemand(*target, name, event.get("value"), compared, options);
            }
        });
    screen._bind_container.insert_or_assign(
        name,
        uiBase::BindRecord{std::move(handler), platform::RefPtr<modelBase>(model), std::string(key), name});
}

// Two is a minimum width: 7 gives "07", while 123 stays "123".
std::string twoDigits(std::int64_t n) {
    return fmt::format("{:02}", n);
}

}  // namespace

std::optional<double> UIFormatUtilModule::toNumber(const Value& value) {
    if (value.isNumber()) {
        const double number = value.asNumber();
        return std::isfinite(number) ? std::optional<double>(number) : std::nullopt;
    }
    if (!value.isText()) {
        return std::nullopt;
    }
    // Blanks around the number are trimmed here because from_chars does not skip them: " 12 "
    // reads as 12, and a text of blanks alone gives none.
    const std::string& text = value.textRef();
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) {
        return std::nullopt;
    }
    const auto last = text.find_last_not_of(" \t\r\n");
    double number = 0;
    const char* begin = text.data() + first;
    const char* end = text.data() + last + 1;
    const auto [ptr, ec] = std::from_chars(begin, end, number);
    // The whole trimmed text must be consumed, so "12abc" gives none. The finite check is still
    // needed because from_chars also accepts "inf" and "nan".
    if (ec != std::errc() || ptr != end || !std::isfinite(number)) {
        return std::nullopt;
    }
    return number;
}

void UIFormatUtilModule::bindTimeText(uiBase& screen, modelBase* model, std::string_view key,
                                      std::string_view widgetName) {
    bindFormatted(screen, model, key, widgetName,
                  [](const Value& value) { return Value(getTimeFormatString(value)); });
}

std::string UIFormatUtilModule::getTimeFormatString(const Value& seconds) {
    const std::optional<double> number = toNumber(seconds);
    if (!number) {
        return "err";
    }
    // Far beyond any countdown; keeps the whole seconds within range.
    constexpr double kLongest = 1e15;
    // Flooring and clamping come before the cast, since converting a double outside the integer's
    // range is undefined.
    const auto total = static_cast<std::int64_t>(std::clamp(std::floor(*number), 0.0, kLongest));
    const std::int64_t days = total / 86400;
    const std::int64_t hours = total / 3600;
    const std::int64_t minutes = total / 60 % 60;
    // hours counts the whole span and is reduced to the day only in this branch. 90061 seconds are
    // 1 day and 25 hours in total, shown as "01:01:01"; 3725 seconds show as "01:02:05".
    if (days >= 1) {
        return twoDigits(days) + ":" + twoDigits(hours % 24) + ":" + twoDigits(minutes);
    }
    return twoDigits(hours) + ":" + twoDigits(minutes) + ":" + twoDigits(total % 60);
}

void UIFormatUtilModule::presentNdemandTextBind(uiBase& screen, modelBase* model1, std::string_view key1,
                                                modelBase* model2, std::string_view key2,
                                                std::string_view widgetName, DemandOptions* options) {
    // The empty last member leaves the fixed number unset, so each read goes to model 2.
    bindAgainstDemand(screen, model1, key1,
                      Compared{platform::WeakRef<modelBase>(model2), std::string(key2), {}}, widgetName,
                      options);
}

void UIFormatUtilModule::presentNdemandTextBind2(uiBase& screen, modelBase* model, std::string_view key,
                                                 double compared, std::string_view widgetName,
                                                 DemandOptions* options) {
    bindAgainstDemand(screen, model, key, Compared{{}, {}, compared}, widgetName, options);
}

void UIFormatUtilModule::bindKMGFormatValue(uiBase& screen, modelBase* model, std::string_view key,
                                            std::string_view widgetName) {
    bindFormatted(screen, model, key, widgetName, [](const Value& value) { return Value(kmgFormat(value)); });
}

// Truncating instead of rounding keeps a value inside its unit: 999999 shows as "999K", not
// "1000K", and 1999 as "1K". Negative values pass none of the thresholds and are shown
// unabbreviated.
std::string UIFormatUtilModule::kmgFormat(const Value& value) {
    const std::optional<double> number = toNumber(value);
    if (!number) {
        return "err";
    }
    const double n = *number;
    if (n >= 1e9) {
        return fmt::format("{:.0f}G", std::trunc(n / 1e9));
    }
    if (n >= 1e6) {
        return fmt::format("{:.0f}M", std::trunc(n / 1e6));
    }
    if (n >= 1e3) {
        return fmt::format("{:.0f}K", std::trunc(n / 1e3));
    }
    // Integers are printed from the integer itself; fractions and numeric texts go through %.14g,
    // which drops trailing zeros, so the text "12.50" shows as "12.5".
    if (value.isInteger()) {
        return std::to_string(value.asInt());
    }
    return fmt::sprintf("%.14g", n);
}

void UIFormatUtilModule::displayLanguage(uiBase& screen, std::string_view widgetName,
                                         std::optional<std::int64_t> id, const std::vector<Value>& values) {
    if (!id) {
        const Value content = screen.getContent(widgetName);
        const std::string text = content.isText() ? content.textRef() : content.asText();
        // The empty check must come first, because substr(1) throws on an empty view.
        const std::optional<double> number =
            text.empty() ? std::nullopt : toNumber(Value(std::string_view(text).substr(1)));
        // An id has to be whole: "$101" gives 101, while "$1.5" is refused.
        if (!number || std::trunc(*number) != *number) {
            fw.logger.warning("UIFormatUtil: %s names no language text", widgetName);
            return;
        }
        id = static_cast<std::int64_t>(*number);
    }
    // Stays null when either the id's row or its column for g_language is absent; both cases end
    // in the same warning.
    const std::string* cell = nullptr;
    if (const auto row = languages_.find(*id); row != languages_.end()) {
        if (const auto found = row->second.find(g_language); found != row->second.end()) {
            cell = &found->second;
        }
    }
    if (cell == nullptr) {
        fw.logger.warning("UIFormatUtil: no language text %d for %s", *id, widgetName);
        return;
    }
    // Each value is stored under its own kind, because printf conversions depend on the argument's
    // type; whatever is not a number goes in as text.
    fmt::dynamic_format_arg_store<fmt::printf_context> args;
    for (const Value& value : values) {
        if (value.isInteger()) {
            args.push_back(value.asInt());
        } else if (value.isNumber()) {
            args.push_back(value.asNumber());
        } else {
            args.push_back(value.asText());
        }
    }
    std::string shown;
    // A text that asks for more values than were given makes vsprintf throw. The raw text is then
    // shown, placeholders included, so the widget is not left without its words.
    try {
        shown = fmt::vsprintf(fmt::string_view(*cell), args);
    } catch (const fmt::format_error&) {
        fw.logger.warning("UIFormatUtil: language text %d does not take the values given", *id);
        shown = *cell;
    }
    screen.display(widgetName, shown);
}

bool UIFormatUtilModule::loadLanguageTable(const std::string& file) {
    const std::optional<std::string> text = platform::FileUtils::instance().getStringFromFile(file);
    if (!text) {
        fw.logger.warning("UIFormatUtil: language table %s not found", file);
        return false;
    }
    std::string jsonError;
    const std::optional<nlohmann::json> parsed = platform::parseJsonText(*text, jsonError);
    if (!parsed) {
        fw.logger.warning("UIFormatUtil: language table %s is not JSON (%s)", file, jsonError);
        return false;
    }
    const nlohmann::json& rows = *parsed;
    if (!rows.is_array()) {
        fw.logger.warning("UIFormatUtil: language table %s is not a JSON array", file);
        return false;
    }
    // Rows are gathered in a separate table and moved in at the end, so the early returns above
    // leave the current texts untouched.
    LanguageTable table;
    for (const nlohmann::json& row : rows) {
        // The order of the tests matters: row is const, and indexing a const JSON object by a key
        // it lacks is undefined, so contains has to come before the lookup.
        if (!row.is_object() || !row.contains("id") || !row["id"].is_number_integer()) {
            continue;
        }
        // Rows that repeat an id share one entry: their languages are merged, and for the same
        // language the later row wins.
        auto& cells = table[row["id"].get<std::int64_t>()];
        for (const auto& [column, cell] : row.items()) {
            if (column != "id" && cell.is_string()) {
                cells.insert_or_assign(column, cell.get<std::string>());
            }
        }
    }
    languages_ = std::move(table);
    return true;
}
