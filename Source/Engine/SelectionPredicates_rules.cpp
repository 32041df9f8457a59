// What the interface may do with an object: attack, focus, harvest, dock, retire, and the ability
// tests the order filters use. Each edition has its own rules here; the other predicates are
// shared (SelectionPredicates.cpp).
#include "Source/Engine/SelectionPredicates.h"

#include "Source/Engine/AbilityType.h"
#include "Source/Engine/CommandStaticInfo.h"
#include "Source/Engine/Ent/Resource/Resource.h"
#include "Source/Engine/Ent/Resource/ResourceStatic.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/FamilyListMgr.h"
#include "Source/Engine/SalCapManager.h"
#include "Source/Engine/SelectionPredicates_helpers.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/StrikeGroup.h"

namespace {

bool IsResourceKind(const Ent* ent)
{
    const EntType kind = ent->getEntType();
    return kind == EntType::Asteroid || kind == EntType::Salvage || kind == EntType::DustCloud || kind == EntType::Nebula;
}

// A salvage-capture craft holds the ship: it answers to nothing but docking.
bool HeldBySalvageCapture(const Ship* ship)
{
    const SalCapManager* salCap = ship->getSalCapManager();
    return salCap != nullptr && salCap->getState() == SalCapManager::Held;
}

// When the type names an attack family, its numParam must be non-zero.
bool AttackFamilyAllows(const Ent* ent)
{
    const EntStatic* type = ent->getStatic();
    if (type == nullptr)
        return true;
    const Family* family = type->GetAttackFamily();
    return family == nullptr || family->numParam != 0;
}

uint32_t ResourceAttackMode(const Ent* ent)
{
    const EntStatic* type = ent->getStatic();
    return type != nullptr ? static_cast<const ResourceStatic*>(type)->attackMode
                           : static_cast<uint32_t>(ResourceStatic::Unattackable);
}

bool ResourceAmountAbove0(const Ent* ent)
{
    return static_cast<const Resource*>(ent)->getResourceValue() > QV2_Fixed<10>(0);
}

}  // namespace

bool selIsEntHarvestable(const Ent* ent) { return ent != nullptr && IsResourceKind(ent) && ResourceAmountAbove0(ent); }

bool selIsEntAResource(const Ent* ent) { return ent != nullptr && IsResourceKind(ent); }

bool selIsEntAttackable(const Ent* ent)
{
    if (ent == nullptr || !AttackFamilyAllows(ent))
        return false;
    if (IsResourceKind(ent))
        return ResourceAttackMode(ent) == ResourceStatic::RegularAttack;
    switch (ent->getEntType()) {
    case EntType::Ship:
    case EntType::Missile:
        return selIsEntEnemy(ent);
    case EntType::SubSystem:
        return SelPred::OwnerOf(ent) != nullptr && SelPred::DamageableHardPoint(SelPred::AsSubSystem(ent)) && selIsEntEnemy(ent);
    default:
        return false;
    }
}

bool selIsEntForceAttackable(const Ent* ent)
{
    if (ent == nullptr || !AttackFamilyAllows(ent))
        return false;
    if (IsResourceKind(ent))
        return ResourceAttackMode(ent) != ResourceStatic::Unattackable;
    switch (ent->getEntType()) {
    case EntType::Ship:
    case EntType::Missile:
        return true;
    case EntType::SubSystem:
        return SelPred::DamageableHardPoint(SelPred::AsSubSystem(ent));
    default:
        return false;
    }
}

bool selIsEntFocusable(const Ent* ent)
{
    if (ent == nullptr)
        return false;
    switch (ent->getEntType()) {
    case EntType::WeaponFire:
    case EntType::Volume:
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
    if (sub == nullptr)
        return false;
    const Ship* ship = SelPred::MountOf(sub);
    if (ship == nullptr)
        return false;
    const ShipStatic* type = SelPred::ShipTypeOf(ship);
    const bool retires = ship->isCurrentlyAble(AB_Retire) || (type != nullptr && type->canRetireSubSystems);
    return retires && SelPred::HealthTypeOf(sub) == HP_DESTROYABLE;
}

bool selShipCanDock(const Ent* ent)
{
    const Ship* ship = ent != nullptr ? SelPred::AsShip(ent) : nullptr;
    if (ship == nullptr)
        return false;
    // Docking from the interface is the default; a type's dock record may forbid it unless a
    // script overrides that for the ship.
    const auto* dock = static_cast<const DockCommandStaticInfo*>(ship->getCommandDataStatic(COMMAND_Dock));
    const bool allowed = dock == nullptr || dock->m_playerMayDock || ship->getOverrideDock();
    if (!allowed || !ship->isCurrentlyAble(AB_Dock))
        return false;
    const Squadron* squadron = ship->getSquadron();
    return squadron == nullptr || squadron->m_strikeGroup == nullptr || !StrikeGroup::isBatchLaunchingOnly(squadron);
}

bool selShipIsCurrentlyAble(const Ent* ent, void* ability)
{
    if (ent == nullptr || ability == nullptr || SelPred::Unselectable(ent))
        return false;
    const Ship* ship = SelPred::AsShip(ent);
    if (ship == nullptr)
        return false;
    const int32_t wanted = *static_cast<const int32_t*>(ability);
    if (HeldBySalvageCapture(ship) && wanted != AB_Dock)
        return false;
    return ship->isCurrentlyAble(wanted);
}

bool selShipIsCurrentlyAbleExt(const Ent* ent, void* abilities)
{
    const Ship* ship = ent != nullptr ? SelPred::AsShip(ent) : nullptr;
    if (ship == nullptr || abilities == nullptr)
        return false;
    const auto* pair = static_cast<const int32_t*>(abilities);
    if (HeldBySalvageCapture(ship) && (pair[0] != AB_Dock || pair[1] != AB_Dock))
        return false;
    return ship->isCurrentlyAble(pair[0]) && ship->isCurrentlyAble(pair[1]);
}
