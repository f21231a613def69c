/*
 * Maps a bubble type number to a function that makes the matching kind, and answers with a logged
 * null where nothing fits. An id is first turned into a type and colour through its config row and
 * then takes the same path as a direct request, so both entry points share one lookup. The lookup
 * table is built once during static initialisation and is const from then on. Loading the armature
 * files is a separate step that creation does not trigger.
 */
#include "world/system/game/bubble/BubbleFactory.h"

#include "platform/anim/ArmatureDataManager.h"
#include "platform/base/Log.h"
#include "world/mdata/mdataManager.h"
#include "world/system/game/bubble/AddBubble.h"
#include "world/system/game/bubble/Animals.h"
#include "world/system/game/bubble/BatBubble.h"
#include "world/system/game/bubble/BlackBubble.h"
#include "world/system/game/bubble/BlackHoleBubble.h"
#include "world/system/game/bubble/ChangeVortexBubble.h"
#include "world/system/game/bubble/ClearRowBubble.h"
#include "world/system/game/bubble/ColorChangeBubble.h"
#include "world/system/game/bubble/FireDragonBubble.h"
#include "world/system/game/bubble/FogBubble.h"
#include "world/system/game/bubble/Ghost.h"
#include "world/system/game/bubble/Gift.h"
#include "world/system/game/bubble/InfectBubble.h"
#include "world/system/game/bubble/Morgana.h"
#include "world/system/game/bubble/NormalBubble.h"
#include "world/system/game/bubble/PropCellBubble.h"
#include "world/system/game/bubble/RainbowBubble.h"
#include "world/system/game/bubble/RevolveBubble.h"
#include "world/system/game/bubble/ScreamBubble.h"
#include "world/system/game/bubble/ThreeEyesBubble.h"
#include "world/system/game/bubble/VineFillBubble.h"

namespace {

// Gives the kinds one common signature. T::create returns a RefPtr to T, so its own address would
// not fit Maker; here the result converts to a RefPtr to Bubble, and the address of make for a
// kind does fit.
template <class T>
platform::RefPtr<Bubble> make(int type, int color) {
    return T::create(type, color);
}

// The name is kept as a view and not copied, so it has to be a string literal or something else
// that lives as long as the table.
constexpr BubbleFactory::Kind built(std::string_view name, BubbleFactory::Maker maker) {
    return {name, maker, true};
}

// A kind the battle has no class for yet: the plain base bubble stands in for it.
constexpr BubbleFactory::Kind plain(std::string_view name) {
    return {name, &Bubble::create, false};
}

// Several types may share one class, as 12 and 13 do with RevolveBubble; the maker still receives
// the type that was asked for, so the object can tell them apart. A type listed twice in the
// initialiser would compile, and the map would silently keep just one of the entries.
std::map<int, BubbleFactory::Kind> buildTypeTable() {
    std::map<int, BubbleFactory::Kind> table = {
        {1, built("NormalBubble", &make<NormalBubble>)},
        {2, built("FogBubble", &make<FogBubble>)},
        {3, built("ClearRowBubble", &make<ClearRowBubble>)},
        {4, built("BlackBubble", &make<BlackBubble>)},
        {5, built("BlackHoleBubble", &make<BlackHoleBubble>)},
        {6, built("ScreamBubble", &make<ScreamBubble>)},
        {7, built("ThreeEyesBubble", &make<ThreeEyesBubble>)},
        {8, built("BatBubble", &make<BatBubble>)},
        {9, built("InfectBubble", &make<InfectBubble>)},
        {10, built("AddBubble", &make<AddBubble>)},
        {11, built("ColorChangeBubble", &make<ColorChangeBubble>)},
        {12, built("RevolveBubble", &make<RevolveBubble>)},
        {13, built("RevolveBubble", &make<RevolveBubble>)},
        {14, built("Mouse", &make<Mouse>)},
        {15, built("Frog", &make<Frog>)},
        {16, built("Owl", &make<Owl>)},
        {17, built("AirBubble", &make<AirBubble>)},
        {18, built("Ghost", &make<Ghost>)},
        {19, built("Morgana", &make<Morgana>)},
        {20, built("FillBubble", &make<FillBubble>)},
        {21, built("RainbowBubble", &make<RainbowBubble>)},
        {22, built("FireBubble", &make<FireBubble>)},
        {23, built("MagicBubble", &make<MagicBubble>)},
        {24, built("LavaBubble", &make<LavaBubble>)},
        {25, built("TenStepBubble", &make<TenStepBubble>)},
        {35, built("Gift", &make<Gift>)},
        {37, built("SublineProp", &make<SublineProp>)},
        {38, built("FireGragonBubble", &make<FireGragonBubble>)},
        {39, built("VineFillBubble", &make<VineFillBubble>)},
        {40, built("MutiScore", &make<MutiScore>)},
        {41, built("Impact", &make<Impact>)},
        {42, built("Shield", &make<Shield>)},
        {43, built("RebindBubble", &make<RebindBubble>)},
        {44, built("PauseBubble", &make<PauseBubble>)},
        {45, built("MeteorBubble", &make<MeteorBubble>)},
    };
    // The eight countdown types 27 to 34 differ in their number and not in their class. emplace
    // leaves an existing key alone, so an entry for one of them in the list above would win over
    // this loop.
    for (int type = 27; type <= 34; ++type) {
        table.emplace(type, built("ChangeVortexBubble", &make<ChangeVortexBubble>));
    }
    return table;
}

}  // namespace

// Filled by a function call before main runs. Static initialisers in other source files have no
// guaranteed order against this one, so they must not create bubbles through the factory.
const std::map<int, BubbleFactory::Kind> BubbleFactory::TypeTable = buildTypeTable();

platform::RefPtr<Bubble> BubbleFactory::createById(int id) {
    // A config table that has not been loaded gives an empty row, so it ends in the same log line
    // and null as an unknown id.
    const auto row = g_mdata_Bubble != nullptr ? g_mdata_Bubble->getById(id) : std::nullopt;
    if (!row) {
        platform::logf(platform::LogLevel::Error, "ERROR!!! no bubble info for id:{}", id);
        return {};
    }
    // A row that exists can still lead to null: if its type has no kind, the second function logs
    // that and returns nothing.
    return createByTypeAndColor(row->getType(), row->getColor());
}

platform::RefPtr<Bubble> BubbleFactory::createByTypeAndColor(int type, int color) {
    // Type 30 finds the ChangeVortexBubble maker, while type 36 reaches the end of the map and
    // yields null. The colour is not checked here; it goes to the maker as given.
    const auto kind = TypeTable.find(type);
    if (kind == TypeTable.end()) {
        platform::logf(platform::LogLevel::Error, "no bubble class for type {} (colour {})", type, color);
        return {};
    }
    return kind->second.create(type, color);
}

void BubbleFactory::loadKindArmatures() {
    auto& armatures = platform::ArmatureDataManager::instance();
    for (std::string_view file : kKindArmatureFiles) {
        // A string_view does not convert to std::string by itself, hence the explicit copy for
        // each file.
        armatures.addArmatureFileInfo(std::string(file));
    }
}
