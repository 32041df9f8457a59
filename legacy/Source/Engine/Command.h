// A legacy squadron's command as far as the ship's ability, order and avoidance checks read it:
// its legacy command type (CommandStaticInfo.h), whether its flight avoids others, the object it
// does not avoid, its weapon activation and, for docking and launching, its dock path. The command
// framework, its steps and its save come with the legacy commands. Game thread only.
#pragma once

#include <cstdint>

#include "Source/Engine/CommandStaticInfo.h"
#include "Source/Engine/EntID.h"
#include "Source/Mathlib/vector3.h"

class Ent;
class Squadron;

// stand-in: qv_orders_prevel
class Command {
public:
    // Who gave the command: an executed player order (0) or the simulation itself (1), scripts
    // (2), salvage capture (3).
    enum CommandOrigin : int32_t {
        CO_Order = 0,
        CO_Internal = 1,
        CO_Script = 2,
        CO_SalCap = 3,
    };

    explicit Command(int32_t commandType) : m_commandType(commandType) {}
    Command(int32_t commandType, Squadron* squadron, CommandOrigin origin)
        : m_commandType(commandType), m_pSquadron(squadron), m_origin(origin)
    {
    }
    virtual ~Command() = default;
    Command(const Command&) = delete;
    Command& operator=(const Command&) = delete;

    int32_t getCommandType() const { return m_commandType; }
    CommandOrigin getCommandOrigin() const { return m_origin; }
    Squadron* getSquadron() const { return m_pSquadron; }
    // The steps of the legacy commands: a command runs on while update answers true, yields to any
    // other, and has no clean-up of its own until its class gives one.
    virtual bool update(float) { return true; }
    virtual bool canBeInterrupted(int32_t, Command*) { return true; }
    virtual void cleanUpCommand() {}
    virtual void emergencyCleanUp() {}
    virtual void resetCommand() {}
    virtual void itsNotYouItsMe(Command*) {}
    virtual bool handleMoveRequest(const vector3&) { return false; }
    virtual bool allowPassiveActions() const { return true; }
    virtual vector3 getDestinationDtrm() const { return vector3(0.0f, 0.0f, 0.0f); }
    bool useAvoidance() const { return m_useAvoidance; }
    Ent* getEntToNotAvoid() const { return m_entToNotAvoid.getEntPtr(); }
    // 1 the normal weapons, 2 the special attack.
    int32_t getWeaponActivation() const { return m_weaponActivation; }
    // A dock or launch command's dock path: whether one is in use and whether it is a latch path.
    bool hasDockPath() const { return m_hasDockPath; }
    bool dockPathIsLatchPath() const { return m_latchPath; }

    void setUseAvoidance(bool on) { m_useAvoidance = on; }
    void setEntToNotAvoid(const EntID& id) { m_entToNotAvoid = id; }
    void setWeaponActivation(int32_t activation) { m_weaponActivation = activation; }
    void setDockPath(bool inUse, bool latchPath)
    {
        m_hasDockPath = inUse;
        m_latchPath = latchPath;
    }

private:
    int32_t m_commandType;
    Squadron* m_pSquadron = nullptr;
    CommandOrigin m_origin = CO_Internal;
    bool m_useAvoidance = true;
    EntID m_entToNotAvoid;
    int32_t m_weaponActivation = 1;
    bool m_hasDockPath = false;
    bool m_latchPath = false;
};
