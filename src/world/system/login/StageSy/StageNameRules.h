#pragma once
// The rule a typed display name meets on the map's two name screens, by its length in characters (a
// Chinese name counts as the player sees it) and by whether it is the name already held.
#include <cstddef>
#include <string_view>

namespace stageName {

// The characters the name fields take.
inline constexpr int kFieldCharacters = 12;

enum class Verdict {
    Unchanged,  // nothing is sent or saved (the naming pop-up closes)
    Refused,    // the illegal-name toast; nothing is sent or saved
    Accepted,   // sent (and saved once the server agrees, or at once offline)
};

// The player info screen, when the keyboard closes: the confirmed name again is unchanged; 2 to 18
// characters are accepted; anything else, the empty text included, is refused.
Verdict onInfoScreen(std::string_view typed, std::string_view confirmed);
// The naming pop-up, when confirm is pressed: the held name or an empty text is unchanged; 4 to 18
// characters are accepted; anything else is refused.
Verdict onNamingPopup(std::string_view typed, std::string_view held);

}  // namespace stageName
