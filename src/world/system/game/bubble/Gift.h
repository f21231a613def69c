#pragma once
// The gift chest (type 35): carries the prop id `_giftid`; eliminated, or carried out of the playfield by
// the release wheel, it opens. A falling chest gives nothing.
#include <optional>
#include <string_view>

#include "platform/anim/Armature.h"
#include "platform/base/Geometry.h"
#include "platform/base/Ref.h"
#include "world/system/game/logic/Bubble.h"

class Gift : public Bubble {
  public:
    static platform::RefPtr<Gift> create(int type, int color) { return createKind<Gift>(type, color); }
    using Bubble::Bubble;
    std::string_view className() const override { return "Gift"; }

    void init();
    void drop(std::optional<platform::Vec2> impulse = {}) override;
    void _eliminate() override;
    void initAni();
    // The chest opens (sound and opening movement; the view goes when the movement ends).
    void addBall();

    // The prop the chest gives, set right after the chest is placed.
    int _giftid = 0;

  protected:
    // The chest's armature pauses and resumes with the bubble.
    platform::Armature* kindAnimation() const override { return _ani.get(); }
};
