// The legacy command base: its table, clean-ups and move requests.
#include "Source/Engine/Command.h"

#include "Source/Engine/Alliance.h"
#include "Source/Engine/DockCommand.h"
#include "Source/Engine/Ent.h"
#include "Source/Engine/EntIDSaveRow.h"
#include "Source/Engine/EntWithMesh.h"
#include "Source/Engine/FormHyperspaceGateCommand.h"
#include "Source/Engine/HyperSpaceViaGateCommand.h"
#include "Source/Engine/IdleCommand.h"
#include "Source/Engine/LaunchCommand.h"
#include "Source/Engine/ParadeCommand.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/RallyParadeCommand.h"
#include "Source/Engine/ResourceCommand.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/SaveTable.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/FormationCommands/FormationCommand.h"
#include "Source/Engine/CommandStaticInfo.h"
#include "Source/Engine/ShipHold.h"
#include "Source/Engine/Squadron.h"

Command::Command(Squadron* squadron, CommandOrigin origin)
    : SaveObject(true), m_pSquadron(squadron), m_commandOrigin(origin)
{
}

// The squadron and the origin are filled in later by restoreBase.
Command::Command(SaveGameData*) : SaveObject(true) {}

Command::Command(int32_t commandType) : SaveObject(true), m_leastType(commandType) {}

Command::Command(int32_t commandType, Squadron* squadron, CommandOrigin origin)
    : SaveObject(true), m_pSquadron(squadron), m_commandOrigin(origin), m_leastType(commandType)
{
}

// The type is passed in here because it isn't among the saved rows.
Command::Command(int32_t commandType, SaveGameData*) : SaveObject(true), m_leastType(commandType) {}

struct CommandSaveRows {
    // Shared by saveBase and restoreBase, so the chunk is read with the same layout it was written
    // with.
    static constexpr SaveData rows[] = {
        SaveRow::Pointer<Squadron>("m_pSquadron", QV_SAVE_OFFSET(Command, m_pSquadron), 1, SDF_Determ),
        SaveRow::Plain("m_commandOrigin", QV_SAVE_OFFSET(Command, m_commandOrigin), 4, 1, SDF_Determ),
    };
};

bool Command::saveBase(SaveGameData* data, SaveType type)
{
    return data->saveChunksOf(*this, "Command", this, CommandSaveRows::rows, type);
}

bool Command::restoreBase(SaveGameData* data) { return data->readChunksOf(*this, "Command", this, CommandSaveRows::rows); }

// The class's own table first, then the base's.
bool Command::save(SaveGameData* data, SaveType type)
{
    // A command that isn't deterministic is left out of a deterministic save, and that counts as
    // success. restore makes the matching test, so it doesn't look for chunks that were skipped
    // here; the two conditions must stay in step.
    if (type == SaveType_Deterministic && !isDeterministic())
        return true;
    return saveOwn(data, type) && saveBase(data, type);
}

bool Command::restore(SaveGameData* data)
{
    if (data->isDeterministic() && !isDeterministic())
        return true;
    // Same order as in save: the class's own chunk, then the base's, which isn't tried if the
    // first fails.
    return restoreOwn(data) && restoreBase(data);
}

bool Command::update(float) { return true; }

bool Command::canBeInterrupted(CommandType, Command*) { return true; }

// The base has no target of its own, so it answers with the squadron's position, or the origin
// without a squadron.
vector3 Command::getDestinationDtrm() const
{
    return m_pSquadron != nullptr ? m_pSquadron->getPositionDtrm() : vector3(0.0f, 0.0f, 0.0f);
}

vector3 Command::getDestinationVis() const
{
    return m_pSquadron != nullptr ? m_pSquadron->getPositionVis() : vector3(0.0f, 0.0f, 0.0f);
}

int32_t Command::getPlayerIndex() const
{
    const Player* owner = m_pSquadron != nullptr ? m_pSquadron->getPlayerOwner() : nullptr;
    // -1 stands for no squadron or no owner, so callers must check before using it as an index.
    return owner != nullptr ? static_cast<int32_t>(owner->getPlayerIndex()) : -1;
}

const BaseCommandStaticInfo* Command::getStaticInfo() const
{
    if (m_pSquadron == nullptr)
        return nullptr;
    // The first ship speaks for the whole squadron; an empty squadron gives null.
    const Ship* first = m_pSquadron->getShips().empty() ? nullptr : m_pSquadron->getShips().front();
    return first != nullptr ? first->getCommandDataStatic(getCommandType()) : nullptr;
}

namespace {

// Whether the running command may take requests at all: the squadron's active command, tactics
// aggressive or defensive.
bool TakesMoveRequests(const Command& command)
{
    const Squadron* squadron = command.getSquadron();
    // The comparison is by identity, so a command the squadron holds but isn't currently running
    // refuses.
    return squadron != nullptr && squadron->getActiveCommand() == &command && squadron->getTactics() <= 1;
}

}  // namespace

// Passes the destination to each formation in turn and stops at the first that has no command or
// refuses. With three formations of which the second is idle, the first has already received the
// destination, the third hasn't, and the result is false. A squadron without formations gives
// true.
bool Command::handleMoveRequest(const vector3& destination)
{
    if (!TakesMoveRequests(*this))
        return false;
    for (Formation* formation : m_pSquadron->getFormations()) {
        FormationCommand* running = formation->getFormationCommand();
        if (running == nullptr || !running->handleMoveRequest(destination))
            return false;
    }
    return true;
}

// Asks the same questions as handleMoveRequest without handing over a destination, so it can be
// called ahead of a request.
bool Command::canHandleMoveRequests() const
{
    if (!TakesMoveRequests(*this))
        return false;
    for (const Formation* formation : m_pSquadron->getFormations()) {
        const FormationCommand* running = formation->getFormationCommand();
        if (running == nullptr || !running->canHandleMoveRequests())
            return false;
    }
    return true;
}

void Command::cleanUpCommand()
{
    // A command that isn't the active one must not idle the formations, since they may be carrying
    // out another command.
    if (m_pSquadron == nullptr || m_pSquadron->getActiveCommand() != this)
        return;
    for (Formation* formation : m_pSquadron->getFormations())
        formation->Idle();
}

void Command::emergencyCleanUp()
{
    if (m_pSquadron != nullptr && m_pSquadron->getActiveCommand() == this) {
        // The formations' own commands are cleaned up first, while they are still the running
        // ones; cleanUpCommand idles the formations afterwards.
        for (Formation* formation : m_pSquadron->getFormations()) {
            if (FormationCommand* running = formation->getFormationCommand())
                running->emergencyCleanUp();
        }
    }
    // Called in every case, as cleanUpCommand repeats the active-command test itself.
    cleanUpCommand();
}
