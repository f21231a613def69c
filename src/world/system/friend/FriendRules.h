#pragma once
// The rules of the friend screens that need no widget: the friend ranking and its places, the candidates
// of the ask-friends windows with their request stamps, the checks of the add buttons, the texts of the
// id search's answers, the keypad's text and the add-friend tabs' markers.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "world/utils/GameDataRows.h"

struct GameDataInfo;

namespace friendRules {

// The row of the player's own role (compared as numbers).
bool isOwnRow(const FriendEntry& row, std::int64_t ownRoleid);

// Sorts the friend list in place, highest stage first, then more stars, then the lower role id, and
// numbers the places from 1.
void orderFriendList(std::vector<FriendEntry>& friends);

// A text format with one "%d" filled with `number` (the stage lines).
std::string withNumber(std::string_view format, std::int64_t number);

// What an ask-friends window asks for; the numbers are the windows' tags.
enum class AskKind { ChapterHelp = 0, Energy = 1, Ticket = 2 };
// The kind of a window tag; any tag other than 0 and 2 asks for energy.
AskKind askKindOfTag(int tag);
// The mail subject of the help request.
std::uint32_t mailSubjectOf(AskKind kind);

// One friend who may be asked, as the ask-friends window lists it.
struct Candidate {
    std::int64_t orderId = 0;
    std::int64_t roleid = 0;
    std::int64_t iconid = 1;
    std::string name{};
    std::int64_t stageLevel = 0;
    std::int64_t starSum = 0;
    std::string account{};
    bool cb_sel = true;        // ticked
    bool send_status = false;  // asked from this window
    std::size_t itemid = 0;    // place in the list from 0: row itemid / 2, slot itemid % 2
};

// The request stamp of that kind in the friend row (server seconds, 0 for never).
std::int64_t stampOf(const FriendEntry& row, AskKind kind);

// The friends other than the player, in list order, who may be asked now: energy once the cooldown has
// passed (a friend asked exactly the cooldown ago is listed), help and tickets only after more than the
// cooldown and never a friend among `helped`.
std::vector<Candidate> allowList(const std::vector<FriendEntry>& friends, std::int64_t ownRoleid,
                                 AskKind kind, std::int64_t now, std::int64_t cooldown,
                                 const std::vector<FriendHelpEntry>& helped);

// Stamps a friend asked now: the friend row's stamp of the kind and the kind's saved list (the row of that
// role, or a new row). Nothing is written to the save.
void stampAsked(GameDataInfo& d, std::int64_t roleid, AskKind kind, std::int64_t now);

// The saved stamp lists of the three kinds that changed.
struct StampKinds {
    bool energy = false;
    bool chapterHelp = false;
    bool ticket = false;
};
// Drops the stamp rows of friends no longer in the list from the three saved lists, and says which lists
// changed (to be written to the save).
StampKinds forgetStamps(GameDataInfo& d, const std::vector<std::int64_t>& roleids);

// Why an add button sends nothing: the language text to show, or nothing when the request may go.
// A full list (`maxFriends` rows, the player's own included) gives 404, the player's own role 405, a friend
// already listed 408.
std::optional<int> addRefusal(const std::vector<FriendEntry>& friends, std::int64_t ownRoleid,
                              std::int64_t target, int maxFriends);

// The language text of an id search's refusal code (0 for an empty text).
int searchRefusalText(int code);

// The add-friend screen's pages, by their tabs.
enum class AddTab { Id, Recommended, Nearby };
// Which of the markers "SanJiao01image" to "SanJiao06image" show on that page.
std::array<bool, 6> tabMarkers(AddTab page);

// The keypad's typed id: digits only, at most `maxLen` of them. Each change answers the event fields the
// page shows: after a digit the texts read as numbers (typing 0, 0, 7 shows 7), after a delete the texts as
// typed; nothing when nothing changed.
class KeypadText {
  public:
    static constexpr std::size_t maxLen = 9;

    struct Change {
        std::optional<std::string> old;
        std::optional<std::string> value;
    };
    std::optional<Change> digit(int n);
    std::optional<Change> erase();
    const std::string& text() const { return text_; }

  private:
    std::string text_;
};

}  // namespace friendRules
