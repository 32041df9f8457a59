// The legacy retire command: one step, then it waits inactive until its squadron is docked.
#include "Source/Engine/RetireCommand.h"

#include "Source/Engine/DockCommand.h"
#include "Source/Engine/GameEventSys.h"
#include "Source/Engine/GameEvents.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/SaveTable.h"
#include "Source/Engine/Selection.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Squadron.h"

// Runs as a single step that replaces itself with a dock order: it finds a carrier, announces the
// order, parks this command and sends the squadron to dock. A missing ship or carrier returns
// false and ends the command.
bool RetireCommand::update(float)
{
    Squadron* squadron = getSquadron();
    Ship* first = squadron != nullptr ? squadron->getFirstShip() : nullptr;
    if (first == nullptr)
        return false;
    GameEventSys* events = GameEventSys::Instance();
    // Only a carrier the ship can dock inside: one offering nothing but latch paths scraps nothing.
    Ship* carrier = DockCommand::getClosestShipToDockWith(first, DockCommand::DQO_HasPlain);
    if (carrier == nullptr) {
        if (events != nullptr)
            events->PublishEvent(GameEvent_CommandCouldNotBeIssued(first->getPlayerOwner(), LCOMMAND_Retire, squadron));
        return false;
    }
    const Selection none;
    if (events != nullptr)
        events->PublishEvent(GameEvent_CommandGiven(first->getPlayerOwner(), LCOMMAND_Retire, squadron, &none));
    // Parking must come before the dock order, so that the retire command is still waiting behind
    // it when the squadron comes in.
    squadron->makeCurrentCommandInactive();
    const int32_t player = getPlayerIndex();
    // A negative player index is sent as 0, since the cast alone would turn -1 into a huge
    // unsigned number.
    squadron->orderDockCommand(carrier->getEntID(), player >= 0 ? static_cast<uint32_t>(player) : 0u, CO_Internal, false);
    Command* active = squadron->getActiveCommand();
    // The type is checked first because the cast below does no checking of its own.
    if (active != nullptr && active->getCommandType() == LCOMMAND_Dock)
        static_cast<DockCommand*>(active)->m_dockLatchOverride = 1;
    return true;
}

// A single row that stores no data, so the command still has a table to save and read its chunk
// with.
struct RetireCommandSaveRows {
    static constexpr SaveData rows[] = {
        SaveRow::Kind("Nothing", 0, SDT_Nothing, 0, 0, SDF_Determ),
    };
};

bool RetireCommand::saveOwn(SaveGameData* data, SaveType type)
{
    return SaveTable::save<RetireCommandSaveRows::rows>(data, "RetireCommand", this, type);
}

bool RetireCommand::restoreOwn(SaveGameData* data) { return data->readChunks("RetireCommand", this, RetireCommandSaveRows::rows); }
