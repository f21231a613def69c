#pragma once
// The board bubbles that stand for a prop in a cell. They have no behaviour of their own: each shows its
// prop picture at 0.35 or nothing, and everything else is the base bubble's. One template serves them all;
// each kind keeps its own class, named by its className.
#include <algorithm>
#include <cstddef>
#include <string_view>

#include "platform/base/Ref.h"
#include "world/system/game/logic/Bubble.h"

// A class name given as a template argument.
template <std::size_t N>
struct KindName {
    constexpr KindName(const char (&name)[N]) { std::copy_n(name, N, text); }
    constexpr std::string_view view() const { return {text, N - 1}; }
    char text[N] = {};
};

enum class PropCellLook { Nothing, Picture };

template <KindName Name, PropCellLook Look>
class PropCellBubble : public Bubble {
  public:
    static platform::RefPtr<PropCellBubble> create(int type, int color) {
        return createKind<PropCellBubble>(type, color);
    }
    using Bubble::Bubble;
    std::string_view className() const override { return Name.view(); }
    void init() {
        if constexpr (Look == PropCellLook::Picture) {
            addPicture();
        }
    }
};

// Bubble type, and the prop it stands for, in the comment.
using FireBubble = PropCellBubble<"FireBubble", PropCellLook::Nothing>;        // 22, fire ball (146)
using MagicBubble = PropCellBubble<"MagicBubble", PropCellLook::Nothing>;      // 23, magic wand (147)
using LavaBubble = PropCellBubble<"LavaBubble", PropCellLook::Picture>;        // 24, lava ball (148)
using TenStepBubble = PropCellBubble<"TenStepBubble", PropCellLook::Nothing>;  // 25, ten more shots (149)
using SublineProp = PropCellBubble<"SublineProp", PropCellLook::Picture>;    // 37, extended aiming line (161)
using MutiScore = PropCellBubble<"MutiScore", PropCellLook::Picture>;        // 40, score multiplier (164)
using Impact = PropCellBubble<"Impact", PropCellLook::Picture>;              // 41, impact (165)
using Shield = PropCellBubble<"Shield", PropCellLook::Picture>;              // 42, shield (166)
using RebindBubble = PropCellBubble<"RebindBubble", PropCellLook::Picture>;  // 43, rebound (167)
using PauseBubble = PropCellBubble<"PauseBubble", PropCellLook::Picture>;    // 44, pause (168)
using MeteorBubble = PropCellBubble<"MeteorBubble", PropCellLook::Picture>;  // 45, meteor shower (169)
