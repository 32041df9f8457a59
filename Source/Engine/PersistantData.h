// The persistent fleet: what the human player carries from one campaign mission to the next, kept
// in a Lua file per mission ("campaign:persist<N>.lua", the global table `PersistantData`): the
// resource units, the team colours, the research, and the squadrons with their names, types,
// tactics, hot-key groups, subsystems, the squadrons docked in their holds and their build jobs.
// The same reader places the start fleets of games that are not campaigns.
//
// A fleet arrives at its start point: every squadron is made at a free spot there, the anchor ship
// (the squadron of the anchor type, else the first with a build queue) comes in by hyperspace at the
// point, strike groups come in round it and every other squadron docks into the anchor's hold or
// parades round it.
//
// No state of its own but the build jobs read and not yet committed: plain functions over a Lua
// state. Game thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Source/Engine/EntID.h"
#include "Source/Engine/PersistantDataJobs.h"
#include "Source/Mathlib/vector3.h"

class LuaConfig;
class Player;
class Squadron;
class Universe;
class Volume;

class PersistantData {
public:
    // At most this many squadrons are made from one file (top-level entries and strike groups);
    // what a file asks beyond it is cut, with a warning naming the file.
    static constexpr uint32_t kMaxSquadrons = 1000;

    // "campaign:persist<index>.lua": the file written when mission index - 1 is won.
    static std::string FileName(int index);
    // Writes player 0's fleet to the file of mission `index`; true on success. A file that cannot
    // be opened is fatal ("PersistantData: Error could not write persist file, check readonly
    // flag! (%s)"); false then.
    static bool Save(Universe* universe, int index);
    // Reads the fleet of mission `index` for player 0: the mission's file (the campaign's own copy
    // with the option "persist"), else `usePersist`, else the level's "StartingPlayerFleet.lua",
    // else (with `useDefaultPersist`) the campaign's own copy. False when the level has no volume
    // "PlayerStartPoint" or nothing loads.
    static bool Load(Universe* universe, int index, unsigned long anchorType, const char* usePersist,
                     bool useDefaultPersist);
    // The common reader of a loaded file, for the player: the team colours join the registry (the
    // file's handles count from the registry's size before the load), the strike groups' and the
    // top-level squadrons are made and placed at the volume `startPoint` (none without it), the
    // research and build jobs restored, the file's resource units added to the player's. False
    // without `PersistantData` or without that player.
    static bool Process(unsigned long playerIndex, Universe* universe, LuaConfig& state, unsigned long anchorType,
                        const char* startPoint);
    // Deletes every fleet file of the campaign's state folder ("campaign:persist*.lua").
    static void Reset();
    // Loads the static data of every ship and subsystem type that the fleet file for mission
    // `index` names; false when the file does not load.
    static bool PreLoad(int index);
    // The same over a loaded file.
    static void PreProcess(LuaConfig& state);
    // Places the player's start fleet from the file at the volume "StartPos<startPosition>"; false
    // when the volume is missing or the file does not load.
    static bool LoadStartFleet(unsigned long playerIndex, int startPosition, Universe* universe, const char* file,
                               unsigned long anchorType);

    // The entries of the open table's `Squadrons`, made for the player and appended to `list`;
    // nothing without the start point. `file` names the file in warnings.
    static void ReadSquadronList(LuaConfig& state, Player* player, std::vector<Squadron*>& list, Volume* startPoint,
                                 const char* file);
    // Queues the remembered build jobs and empties the list.
    static void CommitBuildJobs(Universe* universe);
    // The build jobs read and not yet committed.
    static const std::vector<PersistantBuildData>& PendingBuildJobs();

    // Docks the squadron into the anchor's hold, or parades it round the anchor.
    static void doNormalParadeFor(Squadron* squadron, Squadron* anchor);
    // Brings the squadron in by hyperspace at the position.
    static void makeSquadHyperspaceIn(const vector3& position, Squadron* squadron, unsigned long playerIndex);
};
