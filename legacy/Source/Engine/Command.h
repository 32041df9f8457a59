// A legacy squadron's command as far as the squadron's command slots, the ship's ability, order and
// avoidance checks read it: its legacy command type (CommandStaticInfo.h), its squadron and origin,
// its step, whether a new command may interrupt it, its clean-ups, whether its flight avoids others,
// the object it does not avoid, its weapon activation and, for docking and launching, its dock path.
// The squadron owns its commands. The command framework's own steps come with the legacy commands;
// each least command here keeps what its squadron's order entry points and saved games need. Game
// thread only.
#pragma once

#include <cstdint>

#include "Source/Engine/CommandStaticInfo.h"
#include "Source/Engine/EntID.h"
#include "Source/Engine/Saveable.h"
#include "Source/Mathlib/vector3.h"

class Ent;
class Squadron;

// stand-in: qv_orders_prevel
class Command : public SaveObject {
public:
    enum CommandOrigin : int32_t {
        CO_Order = 0,     // an executed player order
        CO_Internal = 1,  // the simulation itself (other commands, holds, a new squadron, world bounds)
        CO_Script = 2,    // mission scripts and cinematics
        CO_SalCap = 3,    // salvage-capture code
    };

    // A command of a type, for no squadron (the ship's own checks and their tests).
    explicit Command(int32_t commandType);
    Command(int32_t commandType, Squadron* squadron, CommandOrigin origin);
    // Restoring: the type comes from the derived class, the rest from the saved game.
    Command(int32_t commandType, SaveGameData* data);
    ~Command() override = default;
    Command(const Command&) = delete;
    Command& operator=(const Command&) = delete;

    int32_t getCommandType() const { return m_commandType; }
    CommandOrigin getCommandOrigin() const { return m_origin; }
    Squadron* getSquadron() const { return m_pSquadron; }
    virtual const char* getName() const { return "Command"; }

    // One step; false once the command has finished.
    virtual bool update(float) { return true; }
    // Whether a new command of that type may take this one's place (every least command yields).
    virtual bool canBeInterrupted(int32_t, Command*) { return true; }
    virtual bool isLatentCommand() const { return false; }
    virtual bool canLatentBeInterrupted(int32_t, Command*) { return true; }
    virtual void cleanUpCommand() {}
    virtual void emergencyCleanUp() {}
    virtual void resetCommand() {}
    virtual void itsNotYouItsMe(Command*) {}
    // Whether the running command's flight takes a new point instead of a new move command.
    virtual bool handleMoveRequest(const vector3&) { return false; }
    virtual bool allowPassiveActions() const { return true; }
    virtual vector3 getDestinationDtrm() const { return vector3(0.0f, 0.0f, 0.0f); }

    bool useAvoidance() const { return m_useAvoidance; }
    Ent* getEntToNotAvoid() const { return m_entToNotAvoid.getEntPtr(); }
    // The object the squadron's ships pass through without a collision response (a carrier they
    // dock with), or null.
    Ent* getEntToNotCollideWith() const { return m_entToNotCollideWith.getEntPtr(); }
    // 1 the normal weapons, 2 the special attack.
    int32_t getWeaponActivation() const { return m_weaponActivation; }
    // A dock or launch command's dock path: whether one is in use and whether it is a latch path.
    bool hasDockPath() const { return m_hasDockPath; }
    bool dockPathIsLatchPath() const { return m_latchPath; }

    void setUseAvoidance(bool on) { m_useAvoidance = on; }
    void setEntToNotAvoid(const EntID& id) { m_entToNotAvoid = id; }
    void setEntToNotCollideWith(const EntID& id) { m_entToNotCollideWith = id; }
    void setWeaponActivation(int32_t activation) { m_weaponActivation = activation; }
    void setDockPath(bool inUse, bool latchPath)
    {
        m_hasDockPath = inUse;
        m_latchPath = latchPath;
    }

    // Chunk "Command": the squadron by reference and the origin; a derived command adds its own
    // chunk after it.
    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    void postRestore() override {}
    const char* saveToken() const override { return "Command"; }
    bool isDeterministic() const override { return true; }

protected:
    // The derived command's own chunk, after the base's.
    virtual bool saveOwn(SaveGameData*, SaveType) { return true; }
    virtual bool restoreOwn(SaveGameData*) { return true; }

private:
    friend struct CommandSaveRows;
    int32_t m_commandType;
    Squadron* m_pSquadron = nullptr;
    CommandOrigin m_origin = CO_Internal;
    bool m_useAvoidance = true;
    EntID m_entToNotAvoid;
    // Set by the docking and launching commands, which come with the legacy commands; not saved
    // until they do.
    EntID m_entToNotCollideWith;
    int32_t m_weaponActivation = 1;
    bool m_hasDockPath = false;
    bool m_latchPath = false;
};
