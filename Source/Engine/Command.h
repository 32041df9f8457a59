// A squadron's command: what it is doing (move, attack, dock ...). Stand-in of what ships, the
// collision and avoidance responses and the ship's death ask of a command (its kind, the weapon
// activation it fights with, the objects it exempts); the ship commands issue completes it in place.
#pragma once

#include <cstdint>

#include "Source/Mathlib/vector3.h"

class Ent;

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

// stand-in: qv_orders
class Command {
public:
    explicit Command(CommandType type) : m_type(type) {}
    virtual ~Command() = default;

    virtual CommandType getCommandType() const { return m_type; }
    // One tick of the command: false once it has finished (the squadron then drops it).
    virtual bool update(float dt)
    {
        (void)dt;
        return true;
    }
    // Whether a carrier running this command may still finish docking others.
    virtual bool allowPassiveDocking() const { return false; }
    // The object the command exempts its ship from colliding with, or null.
    virtual Ent* getEntToNotCollideWith() const { return nullptr; }
    // The object the command flies to or from, which its ship does not avoid, or null.
    virtual Ent* getEntToNotAvoid() const { return nullptr; }
    // The object the command acts on (its target), or null.
    virtual Ent* getTargetEnt() const { return nullptr; }
    virtual bool useAvoidance() const { return true; }
    virtual bool shouldEvadeExplosion() const { return false; }
    // Flies the squadron clear of an explosion, towards `point`.
    virtual void evadeExplosion(const vector3& point) { (void)point; }
    // The weapon activation bits the squadron fights with under this command (1: normal attacks).
    virtual int32_t getWeaponActivation() const { return 1; }

private:
    CommandType m_type;
};
