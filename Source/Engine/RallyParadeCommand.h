// The rally-parade command: a launched squadron parades round its carrier's rally point. So far
// what the carrier's hold asks of it (the ship it parades with, giving up its spot) and its answers
// to the squadron; the formations issue completes it in place.
#pragma once

#include <cstdint>

#include "Source/Engine/Command.h"
#include "Source/Engine/EntID.h"
#include "Source/Engine/StandIn.h"

class Ship;
class Squadron;

class RallyParadeCommand : public Command {
public:
    RallyParadeCommand(Squadron* squadron, const EntID& host, CommandOrigin origin) : Command(squadron, origin), m_host(host)
    {
    }
    explicit RallyParadeCommand(SaveGameData* data) : Command(data) {}

    // Parades until replaced.
    bool update(float) override { return true; }
    // Only a new rally parade with the same host is refused (this one simply goes on).
    bool canBeInterrupted(CommandType newType, Command* newCommand) override
    {
        return newCommand == nullptr || newType != COMMAND_RallyParade ||
               static_cast<const RallyParadeCommand*>(newCommand)->m_host != m_host;
    }
    CommandType getCommandType() const override { return COMMAND_RallyParade; }
    const char* getName() const override { return "COMMAND_RallyParade"; }
    Ship* getWhatWeAreParadingWith() const { return m_host.getShipPtr(); }
    // Gives up the squadron's spot in the host's rally parade (stand-in: recorded).
    // stand-in: qv_formations
    void unregisterParadeSpot() { StandIn::record("RallyParadeCommand::unregisterParadeSpot", m_host.getID()); }

    // "RallyParadeCommand": the host; then the base's chunk.
    bool save(SaveGameData* data, SaveType type) override
    {
        static const SaveData rows[1] = {
            SaveRow::Kind("m_host", QV_SAVE_OFFSET(RallyParadeCommand, m_host), SDT_EntID, 1, 4, SDF_Determ)};
        return saveWith(data, type, "RallyParadeCommand", rows);
    }
    bool restore(SaveGameData* data) override
    {
        static const SaveData rows[1] = {
            SaveRow::Kind("m_host", QV_SAVE_OFFSET(RallyParadeCommand, m_host), SDT_EntID, 1, 4, SDF_Determ)};
        return restoreWith(data, "RallyParadeCommand", rows);
    }
    const char* saveToken() const override { return "RallyParadeCommand"; }

    EntID m_host;
};
