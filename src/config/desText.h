/*
 * Maps a numeric id to a fixed English string through one compile-time table and a bounds-checked
 * lookup. getTextById turns the one-based id into a zero-based position, so the order of the rows
 * is the numbering itself, and inserting or removing a row in the middle shifts every later id.
 * The returned views point at string literals and stay valid for the whole run. Nothing here
 * changes at run time, so the shared instance needs no set-up.
 */
#pragma once
// The fixed English texts of the updater, splash, preloader, login prompts and a few other screens, by id 1
// to 34. One shared instance, descriptionText, exists before anything else of the game.
#include <array>
#include <optional>
#include <string_view>

class desText {
  public:
    static constexpr int firstTextId = 1;
    static constexpr int lastTextId = 34;

    // The text of the id; one blank for an id without a text (0, 35, none). Id 11 is the empty text.
    constexpr std::string_view getTextById(std::optional<int> id = std::nullopt) const {
        // An empty optional has to be caught first, because the other two tests dereference it.
        // Without the lower bound, id 0 would give -1, which becomes a huge index once cast to
        // size_t. The result is a blank, not an empty string, so a caller testing empty() cannot
        // detect an unknown id that way.
        if (!id || *id < firstTextId || *id > lastTextId) {
            return " ";
        }
        // Id 1 reads index 0 and id 34 reads index 33, the last row.
        return texts_[static_cast<std::size_t>(*id - firstTextId)];
    }

  private:
    // Rows with %d or %02d are returned unformatted, so the caller supplies the numbers: one for
    // ids 9 and 24, three for ids 21 and 22. A row beyond lastTextId fails to compile, but a
    // missing one leaves an empty view at the end.
    static constexpr std::array<std::string_view, lastTextId> texts_ = {
        "Loading...",                                                              // 1
        "Version:V",                                                               // 2
        "Updating...",                                                             // 3
        "Update Completed",                                                        // 4
        "Connection lost",                                                         // 5
        "Clear_Num:  ",                                                            // 6
        "Drop_Num:  ",                                                             // 7
        "SUM:  ",                                                                  // 8
        "Restart after %d day。",                                                  // 9
        "Wechat Invitation",                                                       // 10
        "",                                                                        // 11
        "Forum",                                                                   // 12
        "Congratulations!",                                                        // 13
        "Need help",                                                               // 14
        "$",                                                                       // 15
        "Hello!\nCan you help me to Collect 7 petals? I'll repay your kindness!",  // 16
        "Resource Sync...",                                                        // 17
        "Not Open",                                                                // 18
        "Completed",                                                               // 19
        "Restart",                                                                 // 20
        "Open after %02d:%02d:%02d",                                               // 21
        "End in %02d:%02d:%02d",                                                   // 22
        "Congrats!Here's the reward for you!",                                     // 23
        "Stage %d",                                                                // 24
        "Data uploaded!",                                                          // 25
        "Data Sync completed!",                                                    // 26
        "Data Sync completed!",                                                    // 27
        "Bind accounts completed!",                                                // 28
        "Connection lost. Play offline.",                                          // 29
        "Guest Login",                                                             // 30
        "Welcome to the wonderful journey!",                                       // 31
        "Google Play Login succeeded！",                                           // 32
        "Update is available now, try it.",                                        // 33
        "Welcome back!",                                                           // 34
    };
};

inline constexpr desText descriptionText{};
