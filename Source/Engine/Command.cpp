/*
 * Implements the part of a squadron's command that does not depend on its kind: saving, leaving
 * the squadron, and answering queries through the squadron pointer. Calls that steer flight act
 * only while the squadron's active slot holds this command, and they pass through the squadron's
 * formation to the command running there. The squadron, its formation and that formation's command
 * may each be null, so every path tests them and falls back to a neutral answer. The free
 * functions at the end convert target lists to ids and stream those ids in matching order.
 */
#include "Source/Engine/Command.h"

#include <strings.h>

#include <cstring>

#include "Source/Engine/EntID.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/SaveTable.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/Squadron.h"
#include "src/Shared/Cross/Debug/Debug.h"

struct CommandSaveRows {
    static const SaveData rows[2];
};

constexpr SaveData CommandSaveRows::rows[2] = {
    SaveRow::Pointer<Squadron>("m_pSquadron", QV_SAVE_OFFSET(Command, m_pSquadron), 1, SDF_Determ),
    SaveRow::Plain("m_commandOrigin", QV_SAVE_OFFSET(Command, m_commandOrigin), 4, 1, SDF_Determ),
};

Command::Command(Squadron* squadron, CommandOrigin origin) : SaveObject(true), m_commandOrigin(origin), m_pSquadron(squadron)
{
}

// Until restore fills them, the member defaults hold: no squadron and CO_Internal.
Command::Command(SaveGameData*) : SaveObject(true) {}

bool Command::save(SaveGameData* data, SaveType type)
{
    return SaveTable::saveOf<CommandSaveRows::rows>(data, *this, "Command", this, type);
}

bool Command::restore(SaveGameData* data)
{
    return data->readChunksOf(*this, "Command", this, CommandSaveRows::rows);
}

bool Command::saveWith(SaveGameData* data, SaveType type, const char* chunk, std::span<const SaveData> rows)
{
    // The qualified Command::save bypasses virtual dispatch; a plain save call would re-enter the
    // derived override that called this. If the derived chunk fails, the base chunk is not
    // written.
    return data->saveChunksOf(*this, chunk, this, rows, type) && Command::save(data, type);
}

bool Command::restoreWith(SaveGameData* data, const char* chunk, std::span<const SaveData> rows)
{
    return data->readChunksOf(*this, chunk, this, rows) && Command::restore(data);
}

FormationCommand* Command::runningFormationCommand() const
{
    const Formation* formation = m_pSquadron != nullptr ? m_pSquadron->m_formation : nullptr;
    return formation != nullptr ? formation->getFormationCommand() : nullptr;
}

void Command::cleanUpCommand()
{
    // A latent command that ends fails the active test, so it cannot idle the formation flying for
    // the active command.
    if (m_pSquadron != nullptr && m_pSquadron->m_pActiveCommand == this && m_pSquadron->m_formation != nullptr)
        m_pSquadron->m_formation->Idle();
}

void Command::emergencyCleanUp()
{
    if (m_pSquadron != nullptr && m_pSquadron->m_pActiveCommand == this) {
        // Runs before cleanUpCommand, whose Idle call acts on the same formation. The closing
        // cleanUpCommand is virtual, so a derived class's own cleanup runs on a kill too.
        if (FormationCommand* running = runningFormationCommand())
            running->emergencyCleanUp();
    }
    cleanUpCommand();
}

bool Command::canLatentBeInterrupted(CommandType, Command*) { return true; }

vector3 Command::getDestinationDtrm() const
{
    return m_pSquadron != nullptr ? m_pSquadron->getPositionDtrm() : vector3::zero;
}

vector3 Command::getDestinationVis() const
{
    return m_pSquadron != nullptr ? m_pSquadron->getPositionVis() : vector3::zero;
}

void Command::getDebugStrings(std::vector<DebugString>& out) const
{
    out.push_back(DebugString{getName(), {0.8f, 0.8f, 1.0f, 1.0f}});
}

int32_t Command::getPlayerIndex() const
{
    const Player* owner = m_pSquadron != nullptr ? m_pSquadron->getPlayerOwner() : nullptr;
    return owner != nullptr ? owner->m_playerIndex : -1;
}

const BaseCommandStaticInfo* Command::getStaticInfo() const
{
    // Looked up on each call, so the answer follows a change of lead ship.
    const Ship* lead = m_pSquadron != nullptr ? m_pSquadron->getLeadShip() : nullptr;
    return lead != nullptr ? lead->getCommandDataStatic(getCommandType()) : nullptr;
}

bool Command::handleMoveRequest(const vector3& point)
{
    if (m_pSquadron == nullptr || m_pSquadron->m_pActiveCommand != this || m_pSquadron->getTactics() > 1)
        return false;
    if (m_pSquadron->m_formation == nullptr)
        return true;
    FormationCommand* running = runningFormationCommand();
    return running != nullptr && running->handleMoveRequest(point);
}

bool Command::canHandleMoveRequests() const
{
    // These tests mirror handleMoveRequest; change both together, or a caller could be told yes
    // and then have its point refused.
    if (m_pSquadron == nullptr || m_pSquadron->m_pActiveCommand != this || m_pSquadron->getTactics() > 1)
        return false;
    if (m_pSquadron->m_formation == nullptr)
        return true;
    const FormationCommand* running = runningFormationCommand();
    return running != nullptr && running->canHandleMoveRequests();
}

bool Command::debugStringContains(const char* text) const
{
    if (text == nullptr)
        return false;
    std::vector<DebugString> lines;
    getDebugStrings(lines);
    for (const DebugString& line : lines) {
        // Compares whole lines: "idle" matches "Idle" but not "Idle 2". Lines added by a derived
        // getDebugStrings are searched too.
        if (strcasecmp(line.text.c_str(), text) == 0)
            return true;
    }
    return false;
}

void commandTargetIds(const Selection& targets, std::vector<EntID>& out)
{
    out.clear();
    for (const Ent* target : targets) {
        // Null entries are dropped, so the list can be shorter than the selection.
        if (target != nullptr)
            out.push_back(target->getEntID());
    }
}

bool commandSaveIdList(void* member, SaveGameData* data, SaveType)
{
    // The cast is unchecked: the save row must point at a std::vector<EntID>.
    const auto& ids = *static_cast<const std::vector<EntID>*>(member);
    SaveStream* s = data->getStream();
    s->Write(static_cast<uint32_t>(ids.size()));
    for (const EntID& id : ids) {
        const uint32_t raw = id.getID();
        s->writeEntry(&raw, 4);
    }
    return true;
}

bool commandRestoreIdList(void* member, SaveGameData* data)
{
    auto& ids = *static_cast<std::vector<EntID>*>(member);
    ids.clear();
    SaveStream* s = data->getStream();
    uint32_t count = 0;
    s->Read(count);
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t raw = 0;
        s->readEntry(&raw, 4);
        // Tested before the id is stored, so a count larger than the data ends at the first failed
        // read. With a count of 5 and two entries present, two ids stay in the list and the result
        // is false.
        if (s->overran())
            return false;
        EntID id;
        id.SetLoadID(raw);
        ids.push_back(id);
    }
    // Catches a failed read of the count itself, where count can stay 0 and the loop never runs.
    return !s->overran();
}
