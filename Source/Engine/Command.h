// A squadron's command: what it is doing now. Stand-in of what ships ask of it (its kind and the
// weapon activation it fights with); the ship commands issue completes it in place.
#pragma once

#include <cstdint>

enum CommandType : int32_t {
    COMMAND_Idle = 0,
    COMMAND_Move = 1,
    COMMAND_Attack = 2,
    COMMAND_Build = 3,
    COMMAND_Dock = 4,
    COMMAND_Resource = 5,
    COMMAND_Launch = 6,
    COMMAND_WaypointMove = 7,
    COMMAND_Parade = 8,
    COMMAND_Guard = 9,
    COMMAND_Capture = 10,
    COMMAND_Hyperspace = 11,
    COMMAND_MoveToEnt = 12,
    COMMAND_FormHyperspaceGate = 13,
    COMMAND_HyperspaceViaGate = 14,
    COMMAND_Repair = 15,
    COMMAND_Retire = 16,
    COMMAND_Despawn = 17,
    COMMAND_LayMines = 18,
    COMMAND_Salvage = 19,
    COMMAND_AttackMove = 20,
    COMMAND_RallyParade = 21,
    COMMAND_SalCap = 22,
    COMMAND_Custom = 24,
    COMMAND_Count = 25,
};

class Command {
public:
    explicit Command(CommandType type) : m_type(type) {}
    virtual ~Command() = default;
    CommandType getCommandType() const { return m_type; }
    // The weapon activation bits the squadron fights with under this command (1: normal attacks).
    virtual int32_t getWeaponActivation() const { return 1; }

private:
    CommandType m_type;
};
