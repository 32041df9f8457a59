// What this edition's interface may do with an object. Resources are never attacked through the
// attack filters (only a dust cloud by force), nebulae cannot be focused on, a ship type without a
// dock record never docks from the interface, and a subsystem retires only by its ship's ability.
// A gate ship is free to pair while it has no partner gate squadron (or still waits for one).
// The other predicates are both editions' (SelectionPredicates.cpp, with this edition's seams).
#include "Source/Engine/SelectionPredicates.h"

#include "Source/Engine/AbilityType.h"
#include "Source/Engine/CloakManager.h"
#include "Source/Engine/CommandStaticInfo.h"
#include "Source/Engine/DefenseFieldManager.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/FormHyperspaceGateCommand.h"
#include "Source/Engine/SelectionPredicates_helpers.h"
#include "Source/Engine/SelectionPredicates_seams.h"

bool selIsEntAttackable(const Ent* ent)
{
    if (ent == nullptr)
        return false;
    switch (ent->getEntType()) {
    case EntType::Ship:
    case EntType::Missile:
        return SelPred::AttackFamilyAllows(ent) && selIsEntEnemy(ent);
    case EntType::SubSystem:
        return SelPred::AttackFamilyAllows(ent) && SelPred::OwnerOf(ent) != nullptr &&
               SelPred::DamageableHardPoint(SelPred::AsSubSystem(ent)) && selIsEntEnemy(ent);
    default:
        return false;
    }
}

bool selIsEntForceAttackable(const Ent* ent)
{
    return ent != nullptr && (SelPred::IsKind(ent, EntType::DustCloud) || selIsEntAttackable(ent));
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


bool selIsEntSingleHyperspaceGate(const Ent* ent)
{
    const Ship* ship = ent != nullptr ? SelPred::AsShip(ent) : nullptr;
    if (ship == nullptr || selIsEntEnemy(ship) || ship->getCommandDataStatic(COMMAND_FormHyperspaceGate) == nullptr)
        return false;
    const auto* gate = static_cast<const FormHyperspaceGateCommand*>(ship->tryToGetCommand(COMMAND_FormHyperspaceGate));
    return gate == nullptr || gate->m_State == FormHyperspaceGateCommand::kWaiting || gate->getTargetGate() == nullptr;
}
