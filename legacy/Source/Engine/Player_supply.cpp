#include "Source/Engine/Player.h"

#include "Source/Engine/EntStatic.h"
#include "Source/Engine/FamilyListMgr.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/UnitCaps/UnitCaps.h"
#include "Source/Engine/Universe.h"

namespace {

const EntStatic* LeadStatic(const Squadron* squadron)
{
    const Ship* lead = squadron != nullptr ? squadron->getFirstShip() : nullptr;
    // The type record, whatever its kind: the unit caps read only its families.
    return lead != nullptr ? static_cast<const Ent*>(lead)->getStatic() : nullptr;
}

}  // namespace

bool FamilyCmp::operator()(const Squadron* squadron) const
{
    const EntStatic* type = LeadStatic(squadron);
    return type != nullptr && type->GetUCFamilyIndex() == m_family;
}

int32_t Player::getCurrentUnitsUsedByFamily(int32_t family) const
{
    const FamilyCmp same(family);
    int32_t count = 0;
    for (const SquadronList* list : {&m_ownedSquadrons, &m_sleepingSquadrons}) {
        for (const Squadron* squadron : *list)
            count += same(squadron) ? 1 : 0;
    }
    return count;
}

void Player::getCurrentUnitsUsedByShip(int32_t family, int32_t shipType, int32_t& byFamily, int32_t& byShipType) const
{
    byFamily = 0;
    byShipType = 0;
    for (const SquadronList* list : {&m_ownedSquadrons, &m_sleepingSquadrons}) {
        for (const Squadron* squadron : *list) {
            const EntStatic* type = LeadStatic(squadron);
            if (type == nullptr)
                continue;
            byFamily += type->GetUCFamilyIndex() == family ? 1 : 0;
            byShipType += type->GetUCShipTypeIndex() == shipType ? 1 : 0;
        }
    }
}

uint32_t Player::getUnitCapsLeftForShip(int32_t family, int32_t shipType) const
{
    int32_t byFamily = 0;
    int32_t byShipType = 0;
    getCurrentUnitsUsedByShip(family, shipType, byFamily, byShipType);
    const int64_t familyCap = universe != nullptr ? universe->getUnitCaps().GetFamilyUnitCaps(getRace(), family) : 0;
    const int64_t typeCap = universe != nullptr ? universe->getUnitCaps().GetShipTypeUnitCaps(getRace(), shipType) : 0;
    const int64_t familyLeft = familyCap - byFamily;
    const int64_t typeLeft = typeCap - byShipType;
    const int64_t left = familyLeft < typeLeft ? familyLeft : typeLeft;
    return left > 0 ? static_cast<uint32_t>(left) : 0u;
}

// The records the player was given, when any, name exactly the lines it is shown (a family with
// the ship type capped inside it). Without any, every unit-caps family is still worth showing: each
// in the list's order, with no ship type, so the popup never goes blank for a player nobody
// configured.
std::vector<Player::UnitCapRecord> Player::getUnitCapList() const
{
    if (!m_unitCapList.empty())
        return m_unitCapList;
    std::vector<UnitCapRecord> records;
    const int32_t families = FamilyListMgr::instance()->unitcapsFamily.size();
    for (int32_t family = 0; family < families; ++family)
        records.push_back(UnitCapRecord{family, -1});
    return records;
}
