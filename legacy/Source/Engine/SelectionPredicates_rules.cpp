// What this edition's interface may do with an object. Resources are never attacked through the
// attack filters (only a dust cloud by force), nebulae cannot be focused on, a ship type without a
// dock record never docks from the interface, and no ability is held back by a salvage-capture
// craft. The other predicates are both editions' (SelectionPredicates.cpp).
#include "Source/Engine/SelectionPredicates.h"

#include "Source/Engine/AbilityType.h"
#include "Source/Engine/CloakManager.h"
#include "Source/Engine/CommandStaticInfo.h"
#include "Source/Engine/DefenseFieldManager.h"
#include "Source/Engine/Ent/Resource/Resource.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/FamilyListMgr.h"
#include "Source/Engine/SelectionPredicates_helpers.h"

namespace {

// Asteroids and salvage carry a value that harvesters take.
bool IsResourceKind(const Ent* ent)
{
    return SelPred::IsKind(ent, EntType::Asteroid) || SelPred::IsKind(ent, EntType::Salvage);
}

// A type off the attack-family list may be attacked; a family's numParam of 0 says never.
bool AttackFamilyAllows(const Ent* ent)
{
    const EntStatic* type = ent->getStatic();
    if (type == nullptr)
        return true;
    const Family* family = FamilyListMgr::instance()->attackFamily.GetFamily(type->AttackFamily);
    return family == nullptr || family->numParam != 0;
}

bool ResourceValueAbove0(const Ent* ent)
{
    return static_cast<const Resource*>(ent)->getResourceValue() > QV2_Fixed<10>(0);
}

}  // namespace

bool selIsEntHarvestable(const Ent* ent) { return ent != nullptr && IsResourceKind(ent) && ResourceValueAbove0(ent); }

bool selIsEntAResource(const Ent* ent) { return ent != nullptr && IsResourceKind(ent); }

bool selIsEntAttackable(const Ent* ent)
{
    if (ent == nullptr)
        return false;
    switch (ent->getEntType()) {
    case EntType::Ship:
    case EntType::Missile:
        return AttackFamilyAllows(ent) && selIsEntEnemy(ent);
    case EntType::SubSystem:
        return AttackFamilyAllows(ent) && SelPred::OwnerOf(ent) != nullptr &&
               SelPred::DamageableHardPoint(SelPred::AsSubSystem(ent)) && selIsEntEnemy(ent);
    default:
        return false;
    }
}

bool selIsEntForceAttackable(const Ent* ent)
{
    return ent != nullptr && (SelPred::IsKind(ent, EntType::DustCloud) || selIsEntAttackable(ent));
}

bool selIsEntFocusable(const Ent* ent)
{
    if (ent == nullptr)
        return false;
    switch (ent->getEntType()) {
    case EntType::WeaponFire:
    case EntType::Volume:
    case EntType::Nebula:
    case EntType::DefenseField:
        return false;
    case EntType::Missile:
        return true;
    case EntType::SubSystem:
        return SelPred::DamageableHardPoint(SelPred::AsSubSystem(ent));
    default:
        return !SelPred::Unselectable(ent);
    }
}

bool selIsRetireableSubSystem(const Ent* ent)
{
    if (ent == nullptr || SelPred::Unselectable(ent) || !SelPred::OwnedByCurrent(ent))
        return false;
    const SubSystem* sub = SelPred::AsSubSystem(ent);
    const Ship* ship = sub != nullptr ? SelPred::MountOf(sub) : nullptr;
    return ship != nullptr && ship->isCurrentlyAble(AB_Retire) && SelPred::HealthTypeOf(sub) == HP_DESTROYABLE;
}

bool selShipCanDock(const Ent* ent)
{
    const Ship* ship = ent != nullptr ? SelPred::AsShip(ent) : nullptr;
    if (ship == nullptr)
        return false;
    const auto* dock = static_cast<const DockCommandStaticInfo*>(ship->getCommandDataStatic(COMMAND_Dock));
    if (dock == nullptr || !(dock->m_playerMayDock || ship->getOverrideDock()))
        return false;
    return ship->isCurrentlyAble(AB_Dock);
}

bool selCanCloakOrDeCloak(const Ent* ent)
{
    const Ship* ship = ent != nullptr ? SelPred::AsShip(ent) : nullptr;
    const CloakManager* cloak = ship != nullptr ? ship->getCloakManager() : nullptr;
    return cloak != nullptr && ship->isCurrentlyAble(AB_Cloak) &&
           (cloak->canActivateCloaking() || cloak->canShutDownCloaking());
}

bool selCanUseDefenseField(const Ent* ent)
{
    const Ship* ship = ent != nullptr ? SelPred::AsShip(ent) : nullptr;
    const DefenseFieldManager* field = ship != nullptr ? ship->getDefenseFieldManager() : nullptr;
    return field != nullptr && ship->isCurrentlyAble(AB_DefenseField) && (field->canActivate() || field->canShutDown());
}

bool selShipIsCurrentlyAble(const Ent* ent, void* ability)
{
    if (ent == nullptr || ability == nullptr || SelPred::Unselectable(ent))
        return false;
    const Ship* ship = SelPred::AsShip(ent);
    return ship != nullptr && ship->isCurrentlyAble(*static_cast<const int32_t*>(ability));
}

bool selShipIsCurrentlyAbleExt(const Ent* ent, void* abilities)
{
    const Ship* ship = ent != nullptr ? SelPred::AsShip(ent) : nullptr;
    if (ship == nullptr || abilities == nullptr)
        return false;
    const auto* pair = static_cast<const int32_t*>(abilities);
    return ship->isCurrentlyAble(pair[0]) && ship->isCurrentlyAble(pair[1]);
}
