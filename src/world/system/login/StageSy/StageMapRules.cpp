/*
 * Holds the map's decisions as functions of their arguments alone: what to show, load and evict,
 * what is open, and where things stand. Nothing is kept between calls, and only placeOwnAvatar
 * changes what it is given. Loading and eviction share imageWindow, so an image loaded at once for
 * a chapter is not evicted for that same chapter.
 */
#include "world/system/login/StageSy/StageMapRules.h"

#include <fmt/format.h>

#include <algorithm>

namespace stageMap {

// Expects the bottoms in rising order. The run starts at the first chapter whose successor's
// bottom is above the view's lower edge and covers at most three. Bottoms 0, 1000, 2000, 3000 with
// scroll -1500 show indexes 1 to 3. The last chapter has no successor and cannot start a run.
std::vector<bool> visibleChapters(std::span<const float> bottoms, float scroll) {
    std::vector<bool> shown(bottoms.size(), false);
    int run = 0;
    for (std::size_t c = 0; c < bottoms.size(); ++c) {
        if (run > 0 && run < 3) {
            ++run;
            shown[c] = true;
        } else if (run == 0 && c + 1 < bottoms.size() && bottoms[c + 1] + scroll > 0) {
            ++run;
            shown[c] = true;
        }
    }
    return shown;
}

std::string imagePath(int index) {
    // Past 62 the files 03 to 62 repeat: 63 gives 03, 122 gives 62 and 123 gives 03 again.
    const int file = index <= 62 ? index : ((index - 63) % 60) + 3;
    return fmt::format("Stage/Image/Stage_pic_map_{:02d}.jpg", file);
}

std::optional<ImageWindow> imageWindow(std::optional<int> chapter) {
    if (!chapter) {
        return std::nullopt;
    }
    // Chapter 5 gives 7 to 14. Chapter 1 gives -1 to 6, so users of the window clip it to existing
    // indexes.
    return ImageWindow{2 * *chapter - 3, 2 * *chapter + 4};
}

ImagePlan imagePlan(std::optional<int> chapter, int highest) {
    ImagePlan plan;
    const std::optional<ImageWindow> window = imageWindow(chapter);
    auto inWindow = [&](int i) { return window && window->contains(i); };
    auto exists = [&](int i) { return i >= 0 && i <= highest; };
    if (window) {
        for (int i = std::max(0, window->first); i <= std::min(highest, window->last); ++i) {
            plan.atOnce.push_back(i);
        }
    }
    const int start = chapter ? 2 * *chapter : highest / 2;
    if (exists(start) && !inWindow(start)) {
        plan.queued.push_back(start);
    }
    bool up = true;
    bool down = true;
    // Goes outwards from the start, upper side first, until both sides have run out. Chapter 5
    // with highest 20 queues 6, 15, 5, 16, 4 and so on to 20, 0.
    for (int d = 1; up || down; ++d) {
        for (int i : {start + d, start - d}) {
            bool& going = i > start ? up : down;
            if (!going) {
                continue;
            }
            // Tested before existence, so a missing index inside the window does not end its side.
            if (inWindow(i)) {
                continue;
            }
            if (!exists(i)) {
                going = false;
                continue;
            }
            plan.queued.push_back(i);
        }
    }
    return plan;
}

// Without a chapter there is no window, and all indexes are returned.
std::vector<int> imagesToUnload(std::optional<int> chapter, int highest) {
    const std::optional<ImageWindow> window = imageWindow(chapter);
    std::vector<int> out;
    for (int i = 0; i <= highest; ++i) {
        if (!window || !window->contains(i)) {
            out.push_back(i);
        }
    }
    return out;
}

bool stageOpen(int chapter, int stage, int unLockChapter, int lockStatus, int curMaxStage) {
    if (chapter < unLockChapter) {
        return true;
    }
    if (chapter > unLockChapter || lockStatus == 1) {
        return false;
    }
    return stage <= curMaxStage;
}

// With chapter 4 unlocked and lock status 1, the gates of chapters 1 and 2 are open, that of 3
// waits and later ones are closed.
egg_Status eggState(int chapter, int unLockChapter, int lockStatus, int maxChapter) {
    if (unLockChapter == 1 || unLockChapter >= maxChapter) {
        return egg_Status::Close;
    }
    if (chapter < unLockChapter - 1) {
        return egg_Status::Open;
    }
    if (chapter == unLockChapter - 1) {
        return lockStatus == 1 ? egg_Status::Wait : egg_Status::Open;
    }
    return egg_Status::Close;
}

float centredContentY(float screenY, float viewHeight, float mapHeight) {
    // The bound never exceeds 0, as std::clamp needs, even for a map shorter than the view. View
    // 1920 and map 5000 give -3080; a target at 2000 then yields -1040, one at 500 yields 0.
    const float lowest = std::min(0.0f, viewHeight - mapHeight);
    return std::clamp(viewHeight / 2 - screenY, lowest, 0.0f);
}

std::vector<StarPlace> starPlaces(int stars, float width) {
    switch (stars) {
        case 1:
            return {{0, 1, 0}};
        case 2:
            return {{-0.6f * width, 1, 0}, {0.6f * width, 1, 0}};
        case 3:
            return {{-1.2f * width, 0.7f, 30}, {0, 1.2f, 0}, {1.2f * width, 0.7f, -30}};
        default:
            return {};
    }
}

void placeOwnAvatar(std::vector<StageRankEntry>& entries, std::int64_t roleid, std::int64_t headIcon,
                    std::int64_t curMaxStage, bool chapterWaiting) {
    // The player is taken out everywhere first, so no second copy stays at an earlier stage.
    // Dropping emptied entries shifts the indexes that avatar tags are built from.
    for (StageRankEntry& e : entries) {
        std::erase_if(e.pSarsranks, [roleid](const StageRankFriend& f) { return f.roleid == roleid; });
    }
    std::erase_if(entries, [](const StageRankEntry& e) { return e.pSarsranks.empty(); });
    if (chapterWaiting) {
        return;
    }
    const StageRankFriend own{roleid, 0, headIcon};
    bool placed = false;
    for (StageRankEntry& e : entries) {
        if (e.pStageId == curMaxStage) {
            // At the front the player is the lowest of the stack and stays within the number of
            // avatars drawn.
            e.pSarsranks.insert(e.pSarsranks.begin(), own);
            placed = true;
        }
    }
    if (!placed) {
        entries.push_back({curMaxStage, 0, 0, 1, {own}});
    }
}

float figureStep(int avatars, std::int64_t spreadOut, float anchorHeight) {
    // A moving stack (3) counts as closed here.
    if (avatars <= 1 || spreadOut != 1) {
        return 0.2f * anchorHeight;
    }
    switch (avatars) {
        case 2:
            return 0.6f * anchorHeight;
        case 3:
            return 0.7f * anchorHeight;
        default:
            return 0.8f * anchorHeight;
    }
}

// For 0 and 1 the lock status decides, and they differ only while it is 1: then 0 does nothing and
// 1 opens the offer.
ReturnFollowUp returnFollowUp(int isShowUnlock, int lockStatus) {
    switch (isShowUnlock) {
        case 0:
            return lockStatus == 1 ? ReturnFollowUp::None : ReturnFollowUp::StartPanel;
        case 1:
            return lockStatus == 1 ? ReturnFollowUp::UnlockOffer : ReturnFollowUp::StartPanel;
        case 2:
            return ReturnFollowUp::StartPanel;
        case 3:
            return ReturnFollowUp::EndlessPanel;
        default:
            return ReturnFollowUp::None;
    }
}

}  // namespace stageMap
