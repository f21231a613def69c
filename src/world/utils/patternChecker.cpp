/*
 * Implements the checks on typed text and the dictionary they use. Each check looks at its
 * argument alone and changes nothing, so the checks can run in any order. Lengths come from
 * platform::utf8Length, while the character tests work on single bytes, which is enough because
 * they look only for ASCII.
 */
#include "world/utils/patternChecker.h"

#include <algorithm>
#include <cctype>

#include "platform/base/Utf8.h"

namespace {

// Touches only A to Z. The bytes of multi-byte UTF-8 characters lie outside that range, so Chinese
// text comes through unchanged.
std::string lowerAscii(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; });
    return out;
}

bool isLocalPartChar(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

}  // namespace

DirtyWordsDict::DirtyWordsDict(std::string wordListFile, std::vector<std::string> words)
    : wordListFile_(std::move(wordListFile)) {
    for (const std::string& word : words) {
        // An empty word has to be left out: find reports it at position 0 of every text, which
        // would make every text count as dirty.
        if (!word.empty()) {
            words_.push_back(lowerAscii(word));
        }
    }
}

bool DirtyWordsDict::containsDirtyWord(std::string_view text) const {
    // The stored words are already in lower case, so lowering the text once is enough for all
    // comparisons.
    const std::string lowered = lowerAscii(text);
    return std::any_of(words_.begin(), words_.end(),
                       [&](const std::string& word) { return lowered.find(word) != std::string::npos; });
}

patternChecker::patternChecker() : _dirtyWordsDict(std::string(kDirtyWordsFile), {}) {}

bool patternChecker::isRangeLegal(std::optional<std::string_view> text, std::size_t minimum,
                                  std::size_t maximum) const {
    // A missing text fails even when `minimum` is 0, whereas an empty text passes then.
    if (!text) {
        return false;
    }
    const std::size_t length = platform::utf8Length(*text);
    return length >= minimum && length <= maximum;
}

bool patternChecker::containsDirtyWord(std::string_view text) const {
    return _dirtyWordsDict.containsDirtyWord(text);
}

// An address is at least 6 characters, with a non-empty local part of ASCII letters, digits and
// underscores before the first "@"; the domain after it holds no further "@", 1 to 3 dots, never two in
// a row, and neither starts nor ends with one. Other characters in the domain are allowed.
bool patternChecker::isEmail(std::optional<std::string_view> text) const {
    const std::string_view address = text.value_or(std::string_view{});
    if (platform::utf8Length(address) < 6) {
        return false;
    }
    const std::size_t at = address.find('@');
    if (at == std::string_view::npos || at == 0) {
        return false;
    }
    const std::string_view local = address.substr(0, at);
    if (!std::all_of(local.begin(), local.end(), isLocalPartChar)) {
        return false;
    }
    const std::string_view domain = address.substr(at + 1);
    // The test for an empty domain must come first, because front and back need at least one
    // character. "a_b@" gets this far with an empty domain.
    if (domain.empty() || domain.front() == '.' || domain.back() == '.' ||
        domain.find('@') != std::string_view::npos || domain.find("..") != std::string_view::npos) {
        return false;
    }
    const auto dots = std::count(domain.begin(), domain.end(), '.');
    return dots >= 1 && dots <= 3;
}

bool patternChecker::isPureEnglish(std::string_view text) const {
    // Bytes from 0x80 up fail whether char is signed or not: they are either negative or above
    // 0x7E. Tabs and line feeds fail too, and an empty text passes.
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c < 0x7F; });
}

std::string patternChecker::codeDesp(int code) {
    switch (code) {
        case kValid:
            return "数据合法，成功";
        case kDirtyWord:
            return "含有脏字符";
        case kBadLength:
            return "数据长度非法";
        case kPasswordsDiffer:
            return "密码不匹配";
        case kBadEmail:
            return "非法的email格式";
        default:
            return "未知错误";
    }
}
