/*
 * Clamps the id and writes it zero-based into the path, so 3 gives 02 and 12 gives 08. The leading
 * zero is literal, which keeps the number at two digits only while kAvatarCount is at most 10.
 */
#include "world/system/AvatarImage.h"

#include <fmt/format.h>

#include <algorithm>

std::string avatarImage(std::int64_t id) {
    const std::int64_t shown = std::clamp<std::int64_t>(id, 1, kAvatarCount);
    return fmt::format("CommonRes/Image/Common_pic_touxiang_0{}.png", shown - 1);
}
