#pragma once
// Formatted widget bindings of the screen toolbox: a model key shown in a widget as a countdown text, as
// a value against a demand in a colour, in K/M/G abbreviation, or a language text. The bindings are
// stored in the screen's _bind_container like plain bindings, so unbind and unbindAll release them.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framwork/mvc/modelBase.h"
#include "framwork/mvc/uiBase.h"
#include "platform/base/Geometry.h"
#include "platform/base/Value.h"

class UIFormatUtilModule {
  public:
    // Options of the value-against-demand bindings; each field may be missing, and the binding writes
    // the defaults into the options it was given.
    struct DemandOptions {
        std::optional<bool> kmgformat;                // true: show the value through kmgFormat
        std::optional<platform::Color3B> smallColor;  // while the value is below the compared one
        std::optional<platform::Color3B> bigColor;    // while it is not below
    };
    static constexpr platform::Color3B kDefaultSmallColor{255, 255, 255};
    static constexpr platform::Color3B kDefaultBigColor{255, 0, 0};

    // The language texts: text id to (language code to text).
    using LanguageTable = std::map<std::int64_t, std::map<std::string, std::string, std::less<>>>;

    // The widget shows the key's value as getTimeFormatString, now and at each change. A null model
    // does nothing; a missing widget stops on the screen's lookup assertion.
    void bindTimeText(uiBase& screen, modelBase* model, std::string_view key, std::string_view widgetName);
    // "dd:hh:mm" from one whole day up, else "hh:mm:ss", each field at least two digits; a fraction of a
    // second is dropped and a negative value shows as 0. "err" for a value that is not a number.
    static std::string getTimeFormatString(const platform::Value& seconds);
    // The text widget (a text field or a text label; other kinds are left alone) shows model 1's value,
    // in bigColor while it is not below model 2's value, else in smallColor. Only changes of model 1
    // refresh it; model 2's value is read at each refresh.
    void presentNdemandTextBind(uiBase& screen, modelBase* model1, std::string_view key1, modelBase* model2,
                                std::string_view key2, std::string_view widgetName,
                                DemandOptions* options = nullptr);
    // The same against a fixed number.
    void presentNdemandTextBind2(uiBase& screen, modelBase* model, std::string_view key, double compared,
                                 std::string_view widgetName, DemandOptions* options = nullptr);
    // The widget shows the key's value through kmgFormat, now and at each change.
    void bindKMGFormatValue(uiBase& screen, modelBase* model, std::string_view key,
                            std::string_view widgetName);
    // Whole thousand millions with "G" from 1000000000 up, whole millions with "M" from 1000000 up, whole
    // thousands with "K" from 1000 up, else the number itself; "err" for a value that is not a number.
    static std::string kmgFormat(const platform::Value& value);
    // The widget shows the language text of `id` in the column of g_language, formatted printf-style
    // with `values`. Without an id, the id is the widget's content without its first character ("$101").
    // An id without a text, or a content that names no id, shows nothing and writes a warning.
    void displayLanguage(uiBase& screen, std::string_view widgetName, std::optional<std::int64_t> id = {},
                         const std::vector<platform::Value>& values = {});

    void setLanguageTable(LanguageTable table) { languages_ = std::move(table); }
    // Reads the language table from a JSON array of rows {"id": n, "<language code>": "text", ...}
    // found through the search paths. False, with the table unchanged and a warning, when the file is
    // missing or not such an array; rows without an integer id are skipped.
    bool loadLanguageTable(const std::string& file);
    const LanguageTable& languageTable() const { return languages_; }

    // The value as a number: numbers as they are, texts that hold one number; else none.
    static std::optional<double> toNumber(const platform::Value& value);

  private:
    LanguageTable languages_;
};

extern UIFormatUtilModule UIFormatUtil;
