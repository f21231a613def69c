/*
 * Turns a bubble table id, or a type and colour, into a finished bullet. createById just reads the
 * row's type and colour and passes them to createByTypeAndColor, which picks the maker, finds the
 * row and constructs the bullet with that row's id. The table pointer g_mdata_Bubble has to be set
 * before either call.
 */
#include "world/system/game/bullet/BulletFactory.h"

#include "config/GameNumbers.h"
#include "framwork/utils/assert.h"
#include "world/mdata/mdataManager.h"
#include "world/system/game/bullet/FireBullet.h"
#include "world/system/game/bullet/LavaBullet.h"
#include "world/system/game/bullet/NormalBullet.h"
#include "world/system/game/bullet/RainbowBullet.h"

namespace {

// A constructor has no address, so this wraps one in a function whose pointer TypeTable can hold.
template <class Kind>
platform::RefPtr<Bullet> make(int id) {
    return platform::makeRef<Kind>(id);
}

}  // namespace

const std::map<int, BulletFactory::Maker> BulletFactory::TypeTable{
    {BubbleType::NormalBubble, &make<NormalBullet>},
    {BubbleType::RainbowBubble, &make<RainbowBullet>},
    {BubbleType::FireBubble, &make<FireBullet>},
    {BubbleType::LavaBubble, &make<LavaBullet>}};

platform::RefPtr<Bullet> BulletFactory::createById(int id) {
    fwAssert(g_mdata_Bubble != nullptr, "BulletFactory:createById -> no bubble table");
    const auto row = g_mdata_Bubble->getById(id);
    fwAssert(row.has_value(), "BulletFactory:createById -> no bubble row for id {}", id);
    return createByTypeAndColor(row->getType(), row->getColor());
}

platform::RefPtr<Bullet> BulletFactory::createByTypeAndColor(int type, int color) {
    fwAssert(g_mdata_Bubble != nullptr, "BulletFactory:createByTypeAndColor -> no bubble table");
    const auto kind = TypeTable.find(type);
    fwAssert(kind != TypeTable.end(), "BulletFactory:createByTypeAndColor -> no bullet kind for type {}",
             type);
    const auto row = g_mdata_Bubble->getByTypeAndColor(type, color);
    fwAssert(row.has_value(), "BulletFactory:createByTypeAndColor -> no bubble row for type {} colour {}",
             type, color);
    platform::RefPtr<Bullet> bullet = kind->second(row->getId());
    // Set before init, which reads them: NormalBullet picks its idle movement from _color there.
    bullet->_type = type;
    bullet->_color = color;
    bullet->init();
    return bullet;
}
