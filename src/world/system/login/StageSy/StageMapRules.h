#pragma once
// The stage map's rules that need no screen: which chapters show at a scroll position, which background
// images load at once and in which order the rest follow, the lock state of stage buttons and chapter
// gates, where the view stands to centre a stage, and how a stage's stars are laid out. The map screen,
// its chapter items and the image manager apply them; tests check them as tables.
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "world/utils/GameDataRows.h"

namespace stageMap {

// Chapter c (from 1) is shown when entry c - 1 is true. `bottoms` holds each chapter's bottom edge in
// map coordinates, lowest chapter first; `scroll` is the content's vertical position (0 at the bottom of
// the map, negative when scrolled up). The lowest chapter whose top edge lies above the bottom of the
// view and the two above it are shown; the last chapter only as the second or third of such a run.
std::vector<bool> visibleChapters(std::span<const float> bottoms, float scroll);

// The path of background image `index` (0 lies under chapter 1; chapter c has 2c - 1 and 2c). After
// image 62 the images 3 to 62 repeat.
std::string imagePath(int index);

// The images around chapter c that load at once: 2c - 3 to 2c + 4.
struct ImageWindow {
    int first = 0;
    int last = -1;
    bool contains(int index) const { return index >= first && index <= last; }
};
std::optional<ImageWindow> imageWindow(std::optional<int> chapter);

// What a load of the map's images does with `highest` the highest index: the images of the window (in
// index order), then the others queued by their distance from the start index (2c, or highest / 2
// without a chapter), at each distance the one above first.
struct ImagePlan {
    std::vector<int> atOnce;
    std::vector<int> queued;
};
ImagePlan imagePlan(std::optional<int> chapter, int highest);

// The images an unload removes: every index from 0 to `highest` outside the chapter's window (all of
// them without a chapter).
std::vector<int> imagesToUnload(std::optional<int> chapter, int highest);

// Whether stage `stage` of chapter `chapter` can be played, with the chapter-lock records.
bool stageOpen(int chapter, int stage, int unLockChapter, int lockStatus, int curMaxStage);

// The gate at the end of a chapter, before the next one.
enum class egg_Status { Close = 0, Wait = 1, Open = 2 };
// Every gate is closed while the newest chapter is the first or the last one built (`maxChapter`).
egg_Status eggState(int chapter, int unLockChapter, int lockStatus, int maxChapter);

// The content position that centres the view on `screenY` (a height in the map) as far as the ends of
// the map allow; 0 (the bottom) when the map is no taller than the view.
float centredContentY(float screenY, float viewHeight, float mapHeight);

// One star over a stage button: its offset from the button's centre line, its scale and its turn.
struct StarPlace {
    float dx = 0;
    float scale = 1;
    float rotation = 0;
};
// The stars of a stage with `stars` earned, `width` the star's width: none for any count but 1 to 3.
std::vector<StarPlace> starPlaces(int stars, float width);

// Puts the player's own avatar among the friends' avatars: the player's role leaves every stage (and a
// stage left empty goes), then, while no chapter waits, the player stands first at the highest stage
// reached (a new entry when no friend stands there).
void placeOwnAvatar(std::vector<StageRankEntry>& entries, std::int64_t roleid, std::int64_t headIcon,
                    std::int64_t curMaxStage, bool chapterWaiting);

// The node tag of avatar k (from 1) of entry `key` (from 1); its drawing order is the tag - 1000.
inline int avatarTag(int k, int key) {
    return 2420 - k - 4 * key;
}
inline constexpr int kAvatarsPerStage = 4;

// How far above the anchor's top the player's figure stands per avatar of its stack: 0.2 anchor heights
// when collapsed (or alone), more when spread.
float figureStep(int avatars, std::int64_t spreadOut, float anchorHeight);

// What the map opens after a battle handed it (replay, cpLevel, isShowUnlock), by the prompt code and
// the chapter lock at that moment.
enum class ReturnFollowUp { None, StartPanel, UnlockOffer, EndlessPanel };
ReturnFollowUp returnFollowUp(int isShowUnlock, int lockStatus);

}  // namespace stageMap
