#include "world/system/game/logic/Bubble.h"

#include "world/mdata/mdataManager.h"

platform::RefPtr<Bubble> Bubble::create(int type, int color) {
    return platform::makeRef<Bubble>(type, color);
}

Bubble::Bubble(int type, int color) : _type(type), _color(color), _view(platform::Node::create()) {
    if (g_mdata_Bubble == nullptr) {
        return;
    }
    if (const auto row = g_mdata_Bubble->getByTypeAndColor(type, color)) {
        _id = static_cast<int>(row->getId());
        _isroot = static_cast<int>(row->getIsroot());
        _trigger = static_cast<int>(row->getTrigger());
        _clear = static_cast<int>(row->getClear());
        _drop = static_cast<int>(row->getDrop());
        _picpath = row->getPicpath();
    }
}
