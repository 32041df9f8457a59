// A legacy squadron's command: one behaviour of a squadron (idling, moving, attacking, docking ...).
//
// Commands are made by the squadron's order functions (or by another command) and owned by the
// squadron's three slots: active, inactive and frustrated. The squadron updates the active one once
// a step; when it is replaced or has finished, the squadron runs its cleanUpCommand() and deletes
// it; killAllCommands() runs emergencyCleanUp() instead. A command refers to its squadron by
// pointer and to everything else by id, so that it can be saved.
//
// The virtual operations below are the legacy command classes' 21, in the order every class keeps
// (derived classes override them in place and append their own after them). The command table
// names the 22 legacy command kinds and holds their icons. Game thread only.
#pragma once

#include <cstdint>

#include "Source/Engine/EntID.h"
#include "Source/Engine/Saveable.h"
#include "Source/Mathlib/vector3.h"

class BaseCommandStaticInfo;
class Ent;
class Squadron;
class UIGraphicTexture2D;

// The legacy command kinds, numbered as the command table's rows and the ship type's command data
// slots. Nothing reports 21: the rally parade reports 8, as the parade does.
enum CommandType : int32_t {
    LCOMMAND_Idle = 0, LCOMMAND_Move, LCOMMAND_Attack, LCOMMAND_Build, LCOMMAND_Dock, LCOMMAND_Resource,
    LCOMMAND_Launch, LCOMMAND_WaypointMove, LCOMMAND_Parade, LCOMMAND_Guard, LCOMMAND_Capture,
    LCOMMAND_Hyperspace, LCOMMAND_MoveToEnt, LCOMMAND_FormHyperspaceGate, LCOMMAND_HyperspaceViaGate,
    LCOMMAND_Repair, LCOMMAND_Retire, LCOMMAND_Despawn, LCOMMAND_LayMines, LCOMMAND_Salvage,
    LCOMMAND_AttackMove, LCOMMAND_RallyParade,
    LCOMMAND_Count,
    // The names the ship types' command records (CommandStaticInfo.h, shared) give these rows.
    COMMAND_Idle = LCOMMAND_Idle, COMMAND_Move = LCOMMAND_Move, COMMAND_Attack = LCOMMAND_Attack,
    COMMAND_Build = LCOMMAND_Build, COMMAND_Dock = LCOMMAND_Dock, COMMAND_Resource = LCOMMAND_Resource,
    COMMAND_Launch = LCOMMAND_Launch, COMMAND_WaypointMove = LCOMMAND_WaypointMove, COMMAND_Parade = LCOMMAND_Parade,
    COMMAND_Guard = LCOMMAND_Guard, COMMAND_Capture = LCOMMAND_Capture, COMMAND_Hyperspace = LCOMMAND_Hyperspace,
    COMMAND_MoveToEnt = LCOMMAND_MoveToEnt, COMMAND_FormHyperspaceGate = LCOMMAND_FormHyperspaceGate,
    COMMAND_HyperspaceViaGate = LCOMMAND_HyperspaceViaGate, COMMAND_Repair = LCOMMAND_Repair,
    COMMAND_Retire = LCOMMAND_Retire, COMMAND_Despawn = LCOMMAND_Despawn, COMMAND_LayMines = LCOMMAND_LayMines,
    COMMAND_Salvage = LCOMMAND_Salvage, COMMAND_AttackMove = LCOMMAND_AttackMove,
    COMMAND_RallyParade = LCOMMAND_RallyParade,
};
static_assert(LCOMMAND_Count == 22, "the legacy command table has 22 rows");
using LegacyCommandType = CommandType;

class Command : public SaveObject {
public:
    enum CommandOrigin : int32_t {
        CO_Order = 0,     // an order executed on a frame
        CO_Internal = 1,  // the simulation itself (other commands, holds, a new squadron, world bounds)
        CO_Script = 2,    // mission scripts and cinematics
        CO_SalCap = 3,    // salvage-capture code
    };

    Command(Squadron* squadron, CommandOrigin origin);
    // Restoring: the squadron stays null until the saved reference is read.
    explicit Command(SaveGameData* data);
    // The commands still in their least form answer the type they are made with.
    explicit Command(int32_t commandType);
    Command(int32_t commandType, Squadron* squadron, CommandOrigin origin);
    Command(int32_t commandType, SaveGameData* data);
    Command(const Command&) = delete;
    Command& operator=(const Command&) = delete;

    // 1, 2.
    ~Command() override = default;
    // 3 to 7: table "Command" (the squadron by reference and the origin) after the derived class's
    // own table; nothing in a deterministic save of a command that is not deterministic.
    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    void postRestore() override {}
    const char* saveToken() const override { return "Command"; }
    bool isDeterministic() const override { return true; }
    // 8: as the squadron's active command, every formation is told to idle.
    virtual void cleanUpCommand();
    // 9: as the active command, every formation command's emergency clean-up; then cleanUpCommand().
    virtual void emergencyCleanUp();
    // 10: one step of dt seconds; false once the command has finished.
    virtual bool update(float dt);
    // 11: whether a new command of that type (the command itself) may take this one's place.
    virtual bool canBeInterrupted(CommandType newType, Command* newCommand);
    // 12.
    virtual bool allowPassiveActions() const { return true; }
    // 13: the command's row of the command table.
    virtual CommandType getCommandType() const { return static_cast<CommandType>(m_leastType); }
    // 14.
    virtual void resetCommand() {}
    // 15: the object the squadron's ships pass through without a collision response, or null.
    virtual Ent* getEntToNotCollideWith() const { return m_entToNotCollideWith.getEntPtr(); }
    // 16: the object the squadron's ships do not avoid, or null.
    virtual Ent* getEntToNotAvoid() const { return m_entToNotAvoid.getEntPtr(); }
    // 17.
    virtual bool useAvoidance() const { return m_useAvoidance; }
    // 18, 19: the squadron's position, or the zero vector without a squadron.
    virtual vector3 getDestinationDtrm() const;
    virtual vector3 getDestinationVis() const;
    // 20: 1 the normal weapons, 2 the special attack.
    virtual int32_t getWeaponActivation() const { return m_weaponActivation; }
    // 21: "COMMAND_Idle", "COMMAND_Move" ...
    virtual const char* getName() const { return "Command"; }

    CommandOrigin getCommandOrigin() const { return m_commandOrigin; }
    Squadron* getSquadron() const { return m_pSquadron; }
    // The owning player's index; -1 without a squadron or owner.
    int32_t getPlayerIndex() const;
    // The squadron's first ship's command data for this command's type; null without ships.
    const BaseCommandStaticInfo* getStaticInfo() const;
    // Offers a new destination to the running command: false unless it is the squadron's active
    // command and the tactics are not passive; then each formation in turn, a formation without a
    // formation command or whose command refuses ending it with false (those before keep the new
    // destination).
    bool handleMoveRequest(const vector3& destination);
    // The same tests without handing over a destination.
    bool canHandleMoveRequests() const;
    // Told by the shared slot steps who replaces it (the legacy commands need not know).
    void itsNotYouItsMe(Command*) {}

    // Knobs of the least commands' checks (their full forms answer through the slots above).
    void setUseAvoidance(bool on) { m_useAvoidance = on; }
    void setEntToNotAvoid(const EntID& id) { m_entToNotAvoid = id; }
    void setEntToNotCollideWith(const EntID& id) { m_entToNotCollideWith = id; }
    void setWeaponActivation(int32_t activation) { m_weaponActivation = activation; }
    // A dock or launch command's dock path: whether one is in use and whether it is a latch path.
    bool hasDockPath() const { return m_hasDockPath; }
    bool dockPathIsLatchPath() const { return m_latchPath; }
    void setDockPath(bool inUse, bool latchPath)
    {
        m_hasDockPath = inUse;
        m_latchPath = latchPath;
    }

protected:
    // A least command's own table, before the base's.
    virtual bool saveOwn(SaveGameData*, SaveType) { return true; }
    virtual bool restoreOwn(SaveGameData*) { return true; }
    // The base's table alone (a full command's save writes its own table, then calls this).
    bool saveBase(SaveGameData* data, SaveType type);
    bool restoreBase(SaveGameData* data);

private:
    friend struct CommandSaveRows;
    Squadron* m_pSquadron = nullptr;
    CommandOrigin m_commandOrigin = CO_Internal;
    int32_t m_leastType = -1;
    bool m_useAvoidance = true;
    EntID m_entToNotAvoid;
    EntID m_entToNotCollideWith;
    int32_t m_weaponActivation = 1;
    bool m_hasDockPath = false;
    bool m_latchPath = false;
};

// The command table: the row's name ("Idle" ... "AttackMove", then "Parade" again for 21), ""
// outside 0 to 21, and its icon (null until loaded; always null for 21, whose name 8 takes).
const char* commandNameGet(CommandType type);
UIGraphicTexture2D* commandIconGet(CommandType type);
// Loads "data:UI\CommandIcons\CommandIcons.lua" and gives each row named by a key of its "icons"
// table (compared without regard to case, the first row of that name) the icon made from the
// entry's table; the reading stops at the first entry that is not a table. False, with a trace
// naming the file and every icon null, when the file does not load. The icons are made and
// deleted by the hooks a legacy interface installs; without them no icon is made.
bool commandIconsStartup();
// Deletes every icon; true.
bool commandIconsShutdown();

// The command table's rows (CommandIcons.cpp reads them).
namespace CommandIcons {
constexpr uint32_t kKeyBuffer = 1024;
constexpr const char* kFile = "data:UI\\CommandIcons\\CommandIcons.lua";
constexpr int32_t kRowCount = LCOMMAND_Count;
inline constexpr const char* kRowNames[kRowCount] = {
    "Idle",       "Move",      "Attack",       "Build",  "Dock",     "Resource",           "Launch",
    "WaypointMove", "Parade",  "Guard",        "Capture", "Hyperspace", "MoveToEnt",       "FormHyperspaceGate",
    "HyperspaceViaGate", "Repair", "Retire",   "Despawn", "LayMines", "Salvage",           "AttackMove",
    "Parade",
};
}  // namespace CommandIcons
