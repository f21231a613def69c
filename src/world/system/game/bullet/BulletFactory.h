#pragma once
// Makes bullets by bubble-table id or by (type, colour): the kind's class comes from TypeTable by type.
// Only the four bullet types have a class; asking for anything else is a programming fault.
#include <functional>
#include <map>

#include "platform/base/Ref.h"
#include "world/system/game/bullet/Bullet.h"

class BulletFactory {
  public:
    using Maker = std::function<platform::RefPtr<Bullet>(int id)>;
    // Bubble type to the kind: 1 normal, 21 rainbow, 22 fire ball, 24 lava ball.
    static const std::map<int, Maker> TypeTable;

    // The bullet of the id's row type and colour.
    static platform::RefPtr<Bullet> createById(int id);
    // A bullet of the kind of `type` with the id of the row (type, colour), `_type` and `_color` set and
    // its view built; not yet placed (the launcher calls born).
    static platform::RefPtr<Bullet> createByTypeAndColor(int type, int color);
};
