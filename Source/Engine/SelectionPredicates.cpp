#include "Source/Engine/SelectionPredicates.h"

#include "Source/Engine/AbilityType.h"
#include "Source/Engine/Alliance.h"
#include "Source/Engine/CaptureManager.h"
#include "Source/Engine/Command.h"
#include "Source/Engine/CommandStaticInfo.h"
#include "Source/Engine/Ent.h"
#include "Source/Engine/Ent/Resource/Resource.h"
#include "Source/Engine/Ent/Resource/ResourceStatic.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/EntWithMesh.h"
#include "Source/Engine/FamilyListMgr.h"
#include "Source/Engine/FormHyperspaceGateCommand.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/SalCapManager.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/StrikeGroup.h"
#include "Source/Engine/Subsystems/HardPoint.h"
#include "Source/Engine/Subsystems/HardPointStatic.h"
#include "Source/Engine/Subsystems/SubSystem.h"
#include "Source/Engine/Universe.h"

namespace {

bool Unselectable(const Ent* ent) { return ent->isLocalFlagSet(Ent::LF_NotSelectable); }

bool IsKind(const Ent* ent, EntType kind) { return ent->getEntType() == kind; }

bool IsShipOrSubSystem(const Ent* ent) { return IsKind(ent, EntType::Ship) || IsKind(ent, EntType::SubSystem); }

bool IsResourceKind(const Ent* ent)
{
    const EntType kind = ent->getEntType();
    return kind == EntType::Asteroid || kind == EntType::Salvage || kind == EntType::DustCloud || kind == EntType::Nebula;
}

const Ship* AsShip(const Ent* ent) { return IsKind(ent, EntType::Ship) ? static_cast<const Ship*>(ent) : nullptr; }

const SubSystem* AsSubSystem(const Ent* ent)
{
    return IsKind(ent, EntType::SubSystem) ? static_cast<const SubSystem*>(ent) : nullptr;
}

// The ship a subsystem is mounted on (through its hardpoint), or null.
const Ship* MountOf(const SubSystem* sub)
{
    const HardPoint* point = sub != nullptr ? sub->getHardPoint() : nullptr;
    return point != nullptr ? point->getShip() : nullptr;
}

int32_t HealthTypeOf(const SubSystem* sub)
{
    const HardPoint* point = sub->getHardPoint();
    const HardPointStatic* data = point != nullptr ? point->getStatic() : nullptr;
    return data != nullptr ? data->m_healthType : HP_INDESTRUCTIBLE;
}

bool DamageableHardPoint(const SubSystem* sub)
{
    const int32_t type = HealthTypeOf(sub);
    return type == HP_DAMAGEABLE || type == HP_DESTROYABLE;
}

const Player* OwnerOf(const Ent* ent)
{
    if (!IsShipOrSubSystem(ent))
        return nullptr;
    const EntWithMesh* mesh = ent->getEntMeshPtr();
    return mesh != nullptr ? mesh->getPlayerOwner() : nullptr;
}

const Player* CurrentPlayer() { return universe != nullptr ? universe->getCurrentPlayer() : nullptr; }

const Player* NeutralPlayer() { return universe != nullptr ? universe->getPlayer(-1) : nullptr; }

bool OwnedByCurrent(const Ent* ent)
{
    const Player* owner = OwnerOf(ent);
    return owner != nullptr && owner == CurrentPlayer();
}

bool OwnedByNeutral(const Ent* ent)
{
    const Player* owner = OwnerOf(ent);
    return owner != nullptr && owner == NeutralPlayer();
}

const ShipStatic* ShipTypeOf(const Ship* ship)
{
    return ship != nullptr ? static_cast<const ShipStatic*>(ship->getStatic()) : nullptr;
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

bool IsHyperspaceFamily(CommandType type)
{
    return type == COMMAND_Hyperspace || type == COMMAND_HyperspaceViaGate || type == COMMAND_FormHyperspaceGate;
}

const StrikeGroup* StrikeGroupOf(const Ship* ship)
{
    const Squadron* squadron = ship->getSquadron();
    return squadron != nullptr ? squadron->m_strikeGroup : nullptr;
}

}  // namespace

bool selIsEntControllableShip(const Ent* ent)
{
    return ent != nullptr && !Unselectable(ent) && IsKind(ent, EntType::Ship) && OwnedByCurrent(ent);
}

bool selIsEntControllableSubSystem(const Ent* ent)
{
    return ent != nullptr && !Unselectable(ent) && IsKind(ent, EntType::SubSystem) && OwnedByCurrent(ent);
}

bool selIsEntAWaypoint(const Ent* ent) { return ent != nullptr && IsKind(ent, EntType::Waypoint); }

bool selIsEntEnemy(const Ent* ent)
{
    if (ent == nullptr)
        return false;
    const Player* owner = OwnerOf(ent);
    if (owner == nullptr || owner == NeutralPlayer())
        return false;
    return !Alliance::isAllied(owner->m_playerIndex);
}

bool selIsEntAlly(const Ent* ent)
{
    if (ent == nullptr)
        return false;
    const Player* owner = OwnerOf(ent);
    if (owner == nullptr || owner == CurrentPlayer())
        return false;
    return Alliance::isAllied(owner->m_playerIndex);
}

bool selIsEntSelectable(const Ent* ent)
{
    if (ent == nullptr || Unselectable(ent))
        return false;
    if (const SubSystem* sub = AsSubSystem(ent))
        return selIsEntSelectable(MountOf(sub));
    if (IsKind(ent, EntType::Waypoint))
        return true;
    const Ship* ship = AsShip(ent);
    if (ship == nullptr || ship->isZombie() || ship->isInHyperspace())
        return false;
    const Command* active = ship->getActiveCommand();
    if (active != nullptr && IsHyperspaceFamily(active->getCommandType()) && !active->allowPassiveActions())
        return false;
    const Command* parade = ship->tryToGetCommand(COMMAND_Parade);
    return parade == nullptr || parade->allowPassiveActions();
}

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
        return OwnerOf(ent) != nullptr && DamageableHardPoint(AsSubSystem(ent)) && selIsEntEnemy(ent);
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
        return DamageableHardPoint(AsSubSystem(ent));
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
        return DamageableHardPoint(AsSubSystem(ent));
    default:
        return !Unselectable(ent);
    }
}

bool selIsLatchRepairable(const Ent* ent)
{
    const Ship* ship = ent != nullptr ? AsShip(ent) : nullptr;
    return ship != nullptr && ship->getRepairManager() != nullptr && (OwnedByCurrent(ship) || selIsEntAlly(ship));
}

bool selIsShipMilitary(const Ent* ent)
{
    const Ship* ship = ent != nullptr ? AsShip(ent) : nullptr;
    const ShipStatic* type = ShipTypeOf(ship);
    return type != nullptr && OwnedByCurrent(ship) && type->militaryUnit;
}

bool selCanJoinStrikeGroup(const Ent* ent)
{
    if (ent == nullptr)
        return false;
    const Ship* ship = AsShip(ent);
    if (ship == nullptr)
        return true;
    if (!ship->canJoinStrikeGroup())
        return false;
    return StrikeGroupOf(ship) == nullptr || StrikeGroup::canBatchJoinStrikeGroup(ship->getSquadron());
}

bool selCanLeaveStrikeGroup(const Ent* ent)
{
    if (ent == nullptr)
        return false;
    const Ship* ship = AsShip(ent);
    if (ship == nullptr)
        return true;
    return ship->canJoinStrikeGroup() && StrikeGroupOf(ship) != nullptr &&
           StrikeGroup::canBatchLeaveStrikeGroup(ship->getSquadron());
}

bool selIsInStrikeGroup(const Ent* ent)
{
    const Ship* ship = ent != nullptr ? AsShip(ent) : nullptr;
    const StrikeGroup* group = ship != nullptr ? StrikeGroupOf(ship) : nullptr;
    return group != nullptr && group->canSplit();
}

bool selIsSingleBatch(const Ent* ent)
{
    const Ship* ship = ent != nullptr ? AsShip(ent) : nullptr;
    const StrikeGroup* group = ship != nullptr ? StrikeGroupOf(ship) : nullptr;
    return group != nullptr && group->isBatch() != 0;
}

bool selIsEntLatched(const Ent* ent)
{
    if (ent == nullptr || Unselectable(ent))
        return false;
    if (IsKind(ent, EntType::Waypoint))
        return true;
    const Ship* ship = AsShip(ent);
    return ship != nullptr && ship->isLatched();
}

bool selIsRetireableSubSystem(const Ent* ent)
{
    if (ent == nullptr || Unselectable(ent) || !OwnedByCurrent(ent))
        return false;
    const SubSystem* sub = AsSubSystem(ent);
    if (sub == nullptr)
        return false;
    const Ship* ship = MountOf(sub);
    if (ship == nullptr)
        return false;
    const ShipStatic* type = ShipTypeOf(ship);
    const bool retires = ship->isCurrentlyAble(AB_Retire) || (type != nullptr && type->canRetireSubSystems);
    return retires && HealthTypeOf(sub) == HP_DESTROYABLE;
}

bool selIsEntSelected(const Ent* ent) { return ent != nullptr && ent->isSelected(); }

bool selIsEntDamaged(const Ent* ent) { return ent != nullptr && ent->getCurrentHealth() < ent->getMaxHealth(); }

bool selIsEntGuardable(const Ent* ent)
{
    return ent != nullptr && !Unselectable(ent) && IsKind(ent, EntType::Ship) && !selIsEntEnemy(ent);
}

bool selIsEntCapturable(const Ent* ent)
{
    if (ent == nullptr || Unselectable(ent))
        return false;
    const CaptureManager* manager = nullptr;
    if (const SubSystem* sub = AsSubSystem(ent)) {
        const Ship* ship = MountOf(sub);
        manager = ship != nullptr ? ship->getCaptureManager() : nullptr;
    } else if (const Ship* ship = AsShip(ent)) {
        const ShipStatic* type = ShipTypeOf(ship);
        if (type != nullptr && type->captureData != nullptr)
            manager = ship->getCaptureManager();
    }
    if (manager == nullptr || manager->m_activationState == 0)
        return false;
    return selIsEntEnemy(ent) || OwnedByNeutral(ent) || manager->m_activationState == 2;
}

bool selIsEntSalvageable(const Ent* ent)
{
    const ShipStatic* type = ent != nullptr ? ShipTypeOf(AsShip(ent)) : nullptr;
    return type != nullptr && type->salvageData != nullptr;
}

bool selIsEntSalvageCapturable(const Ent* ent)
{
    if (ent == nullptr || Unselectable(ent))
        return false;
    if (IsKind(ent, EntType::Salvage))
        return true;
    const Ship* ship = AsShip(ent);
    const ShipStatic* type = ShipTypeOf(ship);
    if (type == nullptr || type->salCapData == nullptr)
        return false;
    const SalCapManager* manager = ship->getSalCapManager();
    if (manager == nullptr || manager->m_activationState == 0)
        return false;
    return selIsEntEnemy(ent) || OwnedByNeutral(ent) || manager->m_activationState == 2 || manager->alwaysCapturable();
}

bool selCanEntScuttle(const Ent* ent)
{
    if (ent == nullptr)
        return false;
    if (IsKind(ent, EntType::SubSystem))
        return selIsRetireableSubSystem(ent);
    const Ship* ship = AsShip(ent);
    if (ship == nullptr || !ship->isCurrentlyAble(AB_Scuttle))
        return false;
    if (ship->isDead() || ship->isInHyperspace() || ship->isSleeping())
        return false;
    const Squadron* squadron = ship->getSquadron();
    return squadron == nullptr || !squadron->isInHyperspace();
}

bool selShipCanDock(const Ent* ent)
{
    const Ship* ship = ent != nullptr ? AsShip(ent) : nullptr;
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

bool selIsEntReadyHyperspaceGate(const Ent* ent)
{
    const Ship* ship = ent != nullptr ? AsShip(ent) : nullptr;
    if (ship == nullptr || selIsEntEnemy(ship))
        return false;
    const auto* gate = static_cast<const FormHyperspaceGateCommand*>(ship->tryToGetCommand(COMMAND_FormHyperspaceGate));
    return gate != nullptr && gate->m_State == 2;
}

bool selIsEntSingleHyperspaceGate(const Ent* ent)
{
    const Ship* ship = ent != nullptr ? AsShip(ent) : nullptr;
    if (ship == nullptr || selIsEntEnemy(ship) || ship->getCommandDataStatic(COMMAND_FormHyperspaceGate) == nullptr)
        return false;
    const auto* gate = static_cast<const FormHyperspaceGateCommand*>(ship->tryToGetCommand(COMMAND_FormHyperspaceGate));
    return gate == nullptr || gate->m_State == 1 || gate->getPartner() == nullptr;
}

bool selIsEntType(const Ent* ent, void* type)
{
    return ent != nullptr && type != nullptr && static_cast<int32_t>(ent->getEntType()) == *static_cast<const int32_t*>(type);
}

bool selShipIsCurrentlyAble(const Ent* ent, void* ability)
{
    if (ent == nullptr || ability == nullptr || Unselectable(ent))
        return false;
    const Ship* ship = AsShip(ent);
    if (ship == nullptr)
        return false;
    const int32_t wanted = *static_cast<const int32_t*>(ability);
    if (HeldBySalvageCapture(ship) && wanted != AB_Dock)
        return false;
    return ship->isCurrentlyAble(wanted);
}

bool selShipIsCurrentlyAbleExt(const Ent* ent, void* abilities)
{
    const Ship* ship = ent != nullptr ? AsShip(ent) : nullptr;
    if (ship == nullptr || abilities == nullptr)
        return false;
    const auto* pair = static_cast<const int32_t*>(abilities);
    if (HeldBySalvageCapture(ship) && (pair[0] != AB_Dock || pair[1] != AB_Dock))
        return false;
    return ship->isCurrentlyAble(pair[0]) && ship->isCurrentlyAble(pair[1]);
}

bool selIsAttackFamily(const Ent* ent, void* family)
{
    const EntStatic* type = ent != nullptr ? ent->getStatic() : nullptr;
    return type != nullptr && family != nullptr && type->GetAttackFamilyIndex() == *static_cast<const int32_t*>(family);
}
