// A squadron's command: one behaviour of a squadron (idling, moving, attacking, docking ...).
//
// Commands are made by the squadron's order entry points, owned by the squadron's four command
// slots (active, inactive, frustrated, latent) and updated once a tick while they are the active
// or the latent command. The base fixes what the squadron, strike groups, weapons, avoidance and
// the interface ask of any command and answers neutrally for most of it. A command refers to its
// squadron by pointer and to everything else by id, so that it can be saved.
//
// Calling order as the squadron uses it: construction, Squadron::addCommand, update every tick
// while active or latent; on replacement cleanUpCommand, then itsNotYouItsMe(replacement), then
// deletion; on finishing (update false) the complete event, cleanUpCommand, deletion; on a kill
// emergencyCleanUp, then deletion; parked as the inactive command, no calls until resumed.
//
// The command table names the 25 command kinds and holds their interface icons, which the
// interface makes from "data:UI\CommandIcons\CommandIcons.lua" through the icon hooks it installs.
// Game thread only.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "Source/Engine/SaveGameData.h"
#include "Source/Mathlib/vector3.h"

class BaseCommandStaticInfo;
class Ent;
class EntID;
class FormationCommand;
class LuaConfig;
class Selection;
class Squadron;
class UIGraphicTexture2D;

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
    COMMAND_Rotate = 23,
    COMMAND_Custom = 24,
    COMMAND_Count = 25,
};

class Command : public SaveObject {
public:
    // Who issued the command.
    enum CommandOrigin : int32_t {
        CO_Order = 0,     // an executed player order
        CO_Internal = 1,  // the simulation itself (other commands, holds, a new squadron, world bounds)
        CO_Script = 2,    // mission scripts and cinematics
        CO_SalCap = 3,    // salvage-capture code
    };

    // A line the debug display shows for the command, and its colour.
    struct DebugString {
        std::string text;
        float colour[4];
    };

    Command(Squadron* squadron, CommandOrigin origin);
    // Empty, for restore.
    explicit Command(SaveGameData* data);
    ~Command() override = default;

    // Saving: a command class writes its own chunk and then calls this, which writes "Command"
    // (the squadron by reference and the origin); restoring reads in the same order. Every
    // command class is deterministic.
    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    void postRestore(SaveGameData*) override {}
    bool isDeterministic() const override { return true; }

    // The command leaves the squadron normally: the formation idles when this is the active
    // command.
    virtual void cleanUpCommand();
    // The command is killed: the formation's command cleans up in emergency when this is the
    // active command, then cleanUpCommand.
    virtual void emergencyCleanUp();
    // One tick: true while the command continues, false once it has finished.
    virtual bool update(float dt) = 0;
    // Whether the active command yields to a new command (null: none in particular).
    virtual bool canBeInterrupted(CommandType newType, Command* newCommand) = 0;
    // Whether a latent command yields to a new latent command.
    virtual bool canLatentBeInterrupted(CommandType newType, Command* newCommand);
    virtual bool allowPassiveActions() const { return true; }
    virtual bool allowPassiveDocking() const { return false; }
    virtual CommandType getCommandType() const = 0;
    // Restarts the command from its first state.
    virtual void resetCommand() {}
    // Objects collision handling and avoidance ignore for this squadron.
    virtual Ent* getEntToNotCollideWith() const { return nullptr; }
    virtual Ent* getEntToNotAvoid() const { return nullptr; }
    virtual bool useAvoidance() const { return true; }
    // Where the command takes the squadron: the squadron's own position (simulation or display),
    // (0, 0, 0) without a squadron.
    virtual vector3 getDestinationDtrm() const;
    virtual vector3 getDestinationVis() const;
    // The weapon activation bits the ship's weapons test before firing (1: normal attacks).
    virtual int32_t getWeaponActivation() const { return 1; }
    virtual bool canJoinStrikeGroup() const { return true; }
    virtual bool canLeaveStrikeGroup() const { return true; }
    virtual bool strikeGroupLeaveInterrupts() const { return true; }
    virtual bool shouldResetWhenOnStrikeGroupFollow() const { return false; }
    // Whether the command goes into the latent slot, beside the active one.
    virtual bool isLatentCommand() const { return false; }
    virtual const char* getName() const = 0;
    // One line: the name, in (0.8, 0.8, 1, 1).
    virtual void getDebugStrings(std::vector<DebugString>& out) const;
    // Told just before the squadron deletes this active command for `replacement` (after
    // cleanUpCommand).
    virtual void itsNotYouItsMe(Command* replacement) { (void)replacement; }
    virtual bool launchGroupingAware() const { return false; }
    virtual void strikeGroupLeaderIsChanging(Squadron* newLeader, bool sameBatch)
    {
        (void)newLeader;
        (void)sameBatch;
    }
    // Gives another squadron this command's intent; false when it cannot.
    virtual bool propegateCommandTo(Squadron* other)
    {
        (void)other;
        return false;
    }
    virtual bool shouldEvadeExplosion() const { return false; }
    // Flies the squadron clear of an explosion, towards `point`.
    virtual void evadeExplosion(const vector3& point) { (void)point; }
    // The object the command acts on (its target), or null; the ship's avoidance reads it.
    virtual Ent* getTargetEnt() const { return nullptr; }

    // The owner's player index, -1 without squadron or owner.
    int32_t getPlayerIndex() const;
    // The lead ship's record for this command's kind, null without a lead ship.
    const BaseCommandStaticInfo* getStaticInfo() const;
    // A new point for the running flight: only the squadron's active command of a squadron whose
    // tactics is 0 or 1 takes it; true without a formation, false when the formation runs no
    // command, else the formation command's answer.
    bool handleMoveRequest(const vector3& point);
    bool canHandleMoveRequests() const;
    // Whether a debug line equals `text`, compared without regard to case.
    bool debugStringContains(const char* text) const;

    Squadron* getSquadron() const { return m_pSquadron; }
    CommandOrigin getCommandOrigin() const { return m_commandOrigin; }

    CommandOrigin m_commandOrigin = CO_Internal;
    Squadron* m_pSquadron = nullptr;

protected:
    // A command class's save: its chunk from its member table, then the base's chunk.
    bool saveWith(SaveGameData* data, SaveType type, const char* chunk, std::span<const SaveData> rows);
    bool restoreWith(SaveGameData* data, const char* chunk, std::span<const SaveData> rows);

private:
    friend struct CommandSaveRows;
    // The formation's current command, or null (no squadron, no formation, none running).
    FormationCommand* runningFormationCommand() const;
};

// The command table: the kind's name ("Idle" ... "Custom"; type 21 is "Parade" as type 8 is), ""
// outside 0 to 24.
const char* commandNameGet(CommandType type);
// The kind's interface icon, null when none was made (always for 21, whose name type 8 takes).
UIGraphicTexture2D* commandIconGet(CommandType type);
// Loads "data:UI\CommandIcons\CommandIcons.lua" and gives every kind named by a key of its
// "icons" table the icon made from that entry's table (the first kind of that name, compared
// without regard to case; keys are read into 1024 bytes, a longer key is cut). The walk stops at
// the first entry that is not a table. False, with a trace naming the file and every icon null,
// when the file does not load. Icons are made and deleted by the hooks the interface installs;
// without them no icon is made.
bool commandIconsStartup();
// Deletes every icon; true.
bool commandIconsShutdown();

// The objects of a selection by id, in order (commands hold their targets by id).
void commandTargetIds(const Selection& targets, std::vector<EntID>& out);

// Save rows of the commands' object lists (std::vector<EntID>): the count, then each id; restored
// ids resolve after the load.
bool commandSaveIdList(void* member, SaveGameData* data, SaveType type);
bool commandRestoreIdList(void* member, SaveGameData* data);

// The command table's rows (CommandIcons.cpp reads them): each kind's name, the key of its icon.
// "Parade" names both the parade (8) and the rally parade (21): an icon file's "Parade" goes to the
// first of them.
namespace CommandIcons {
constexpr uint32_t kKeyBuffer = 1024;
constexpr const char* kFile = "data:UI\\CommandIcons\\CommandIcons.lua";
constexpr int32_t kRowCount = COMMAND_Count;
inline constexpr const char* kRowNames[kRowCount] = {
    "Idle",     "Move",       "Attack",       "Build",      "Dock",               "Resource",          "Launch",
    "WaypointMove", "Parade", "Guard",        "Capture",    "Hyperspace",         "MoveToEnt",         "FormHyperspaceGate",
    "HyperspaceViaGate", "Repair", "Retire",  "Despawn",    "LayMines",           "Salvage",           "AttackMove",
    "Parade",   "SalCap",     "Rotate",       "Custom",
};
}  // namespace CommandIcons
