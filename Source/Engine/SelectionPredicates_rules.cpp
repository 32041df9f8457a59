// What the interface may do with an object: attack, focus, harvest, dock, retire, and the ability
// tests the order filters use. Each edition has its own rules here; the other predicates are
// shared (SelectionPredicates.cpp).
#include "Source/Engine/SelectionPredicates.h"

#include "Source/Engine/AbilityType.h"
#include "Source/Engine/CommandStaticInfo.h"
#include "Source/Engine/Ent/Resource/Resource.h"
#include "Source/Engine/Ent/Resource/ResourceStatic.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/SelectionPredicates_helpers.h"
#include "Source/Engine/SelectionPredicates_seams.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/StrikeGroup.h"

namespace {

// The cast to ResourceStatic is unchecked, so callers test IsResourceKind first. A resource
// without a type counts as unattackable.
uint32_t ResourceAttackMode(const Ent* ent)
{
    const EntStatic* type = ent->getStatic();
    return type != nullptr ? static_cast<const ResourceStatic*>(type)->attackMode
                           : static_cast<uint32_t>(ResourceStatic::Unattackable);
}

}  // namespace

bool selIsEntAttackable(const Ent* ent)
{
    // The family test comes before every kind: a type whose attack family has a numParam of 0 is
    // refused whatever its owner or hardpoint.
    if (ent == nullptr || !SelPred::AttackFamilyAllows(ent))
        return false;
    if (SelPred::IsResourceKind(ent))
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
    if (ent == nullptr || !SelPred::AttackFamilyAllows(ent))
        return false;
    // Any mode other than Unattackable will do here, where selIsEntAttackable accepts
    // RegularAttack alone.
    if (SelPred::IsResourceKind(ent))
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

bool selIsRetireableSubSystem(const Ent* ent)
{
    // selCanEntScuttle sends subsystems here, so this ownership test decides for scuttling too.
    if (ent == nullptr || SelPred::Unselectable(ent) || !SelPred::OwnedByCurrent(ent))
        return false;
    const SubSystem* sub = SelPred::AsSubSystem(ent);
    if (sub == nullptr)
        return false;
    const Ship* ship = SelPred::MountOf(sub);
    if (ship == nullptr)
        return false;
    const ShipStatic* type = SelPred::ShipTypeOf(ship);
    // Either source is enough: a ship that cannot retire now still passes when its type has
    // canRetireSubSystems set. The type may be null and is tested before it is read.
    const bool retires = ship->isCurrentlyAble(AB_Retire) || (type != nullptr && type->canRetireSubSystems);
    // Damageable is not enough here, unlike in the attack tests; the hardpoint must be
    // destroyable.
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
    // A type with no dock record is allowed. With a record that forbids docking, only the ship's
    // override allows it.
    const bool allowed = dock == nullptr || dock->m_playerMayDock || ship->getOverrideDock();
    if (!allowed || !ship->isCurrentlyAble(AB_Dock))
        return false;
    const Squadron* squadron = ship->getSquadron();
    // The order of the tests guards the call: isBatchLaunchingOnly is reached only with a squadron
    // that is in a strike group. A ship without either may dock.
    return squadron == nullptr || squadron->m_strikeGroup == nullptr || !StrikeGroup::isBatchLaunchingOnly(squadron);
}

