#pragma once
// Input checks for texts the player types (names, e-mail addresses, passwords): length limits, forbidden
// words and e-mail form, with the result codes the checking screens show. Lengths count characters
// (UTF-8 code points), so a Chinese name is measured as the player sees it.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The forbidden-word dictionary of the native side: the words it was given at creation, matched as
// parts of a text, ASCII letters without regard to case.
class DirtyWordsDict {
  public:
    DirtyWordsDict(std::string wordListFile, std::vector<std::string> words);

    bool containsDirtyWord(std::string_view text) const;
    const std::string& wordListFile() const { return wordListFile_; }

  private:
    std::string wordListFile_;
    std::vector<std::string> words_;  // lower-cased, none empty
};

class patternChecker {
  public:
    // The result codes of the checks.
    static constexpr int kValid = 0;
    static constexpr int kDirtyWord = 1;
    static constexpr int kBadLength = 2;
    static constexpr int kPasswordsDiffer = 3;
    static constexpr int kBadEmail = 4;
    // The word-list file named to the dictionary.
    static constexpr std::string_view kDirtyWordsFile = "res/iphone5/dirtywords.txt";

    // Creates the dictionary naming kDirtyWordsFile; it holds no word, as the native side gives none.
    patternChecker();

    // False without a text or when its length in characters is outside [minimum, maximum].
    bool isRangeLegal(std::optional<std::string_view> text, std::size_t minimum, std::size_t maximum) const;
    bool containsDirtyWord(std::string_view text) const;
    // A missing text counts as empty. See patternChecker.cpp for the form.
    bool isEmail(std::optional<std::string_view> text) const;
    bool isSame(std::string_view first, std::string_view second) const { return first == second; }
    // True when every character is printable ASCII (letters, digits, spaces and punctuation).
    bool isPureEnglish(std::string_view text) const;
    // The code's text; "未知错误" for a code without one.
    static std::string codeDesp(int code);

    const DirtyWordsDict& dictionary() const { return _dirtyWordsDict; }

  private:
    DirtyWordsDict _dirtyWordsDict;
};
