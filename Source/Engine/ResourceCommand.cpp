#include "Source/Engine/ResourceCommand.h"

#include "Source/Engine/DockCommand.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/StandIn.h"

namespace {

const SaveData kRows[2] = {
    SaveRow::Kind("m_resourceTarget", QV_SAVE_OFFSET(ResourceCommand, m_resourceTarget), SDT_EntID, 1, 4, SDF_Determ),
    SaveRow::Custom("m_resourceTargetList", QV_SAVE_OFFSET(ResourceCommand, m_resourceTargetList), &commandSaveIdList, &commandRestoreIdList,
                    SDF_Determ),
};

}  // namespace

ResourceCommand::ResourceCommand(Squadron* squadron, const Selection& targets, CommandOrigin origin)
    : Command(squadron, origin)
{
    commandTargetIds(targets, m_resourceTargetList);
}

ResourceCommand::ResourceCommand(SaveGameData* data) : Command(data) {}

// stand-in: qv_orders
bool ResourceCommand::update(float) { return finishAtFirstUpdate("ResourceCommand::update"); }

bool ResourceCommand::save(SaveGameData* data, SaveType type) { return saveWith(data, type, "ResourceCommand", kRows); }

bool ResourceCommand::restore(SaveGameData* data) { return restoreWith(data, "ResourceCommand", kRows); }

// stand-in: qv_orders
Ent* ResourceCommand::getBestTarget(Squadron*)
{
    StandIn::record("ResourceCommand::getBestTarget");
    return nullptr;
}

void ResourceCommand::resourcingDone()
{
    StandIn::record("ResourceCommand::resourcingDone", m_resourceTarget.getID());
    ++m_resourcingDoneCalls;
}

bool ResourceCommand::dock(bool)
{
    Squadron* squadron = getSquadron();
    Ship* ship = squadron != nullptr ? squadron->getLeadShip() : nullptr;
    if (ship == nullptr)
        return false;
    Ent* dockShip = DockCommand::getClosestShipToDockWith(ship, 0, false, -1);
    if (dockShip == nullptr)
        return false;
    const int32_t player = ship->getPlayerOwner() != nullptr ? ship->getPlayerOwner()->m_playerIndex : -1;
    squadron->makeCurrentCommandInactive();
    squadron->orderDockCommand(dockShip->getEntID(), player, CO_Internal, false, false, false, false, -1);
    return true;
}
