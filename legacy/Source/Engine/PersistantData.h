// The persistent fleet of the legacy edition: what the campaign's human player (player 0) carries
// from one mission to the next in a Lua file per mission ("campaign:persist<N>.lua", the global
// table `PersistantData`): the resource units, the team colours, the research, the strike groups
// and the squadrons with their names, types, sizes, tactics, hot-key groups, subsystems (per ship),
// the squadrons in their holds and their build jobs (per builder). The same reader places the start
// fleets that games outside a campaign give each player.
//
// A fleet arrives at its start point: every squadron is made at a free spot there, the anchor (the
// first squadron of the anchor type, else the first whose lead ship has a build queue) comes in by
// hyperspace at the point, strike groups round it, and every other squadron docks into the
// anchor's hold or parades round it.
//
// No state of its own but the build jobs read and not yet committed. Game thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Source/Engine/PersistantDataJobs.h"
#include "Source/Mathlib/vector3.h"

class LuaConfig;
class Player;
class Squadron;
class Universe;
class Volume;

class PersistantData {
public:
    // At most this many squadrons are made from one file (strike groups' and top-level entries,
    // held squadrons apart); what a file asks beyond it is cut, with a warning naming the file.
    static constexpr uint32_t kMaxSquadrons = 1000;

    // "campaign:persist<mission>.lua": the file written when mission `mission` - 1 is won.
    static std::string FileName(int mission);
    // The file read for the mission: FileName, or with the command-line option "persist"
    // "bin:persist/persist<mission>.lua".
    static std::string ReadFileName(int mission);

    // Writes player 0's fleet to the file of mission `mission`; true on success. A file that
    // cannot be opened is fatal ("PersistantData: Error could not write persist file, check
    // readonly flag! (%s)"); false then.
    static bool Save(Universe* universe, int mission);
    // Reads the file of mission `mission` and makes its types known; false when it does not load.
    static bool PreLoad(int mission);
    // The same over a loaded file: the ship and subsystem types its squadrons (strike groups' and
    // top-level) and holds name.
    static void PreProcess(LuaConfig& state);
    // Builds the file of mission `mission` for player 0 at "PlayerStartPoint": false without that
    // volume, else true (also when the file does not load, then nothing is built). A file that
    // loads and does not run is fatal, naming the file.
    static bool Load(Universe* universe, int mission, unsigned long anchorType);
    // Builds a loaded file's fleet for the player round the named start volume; false without the
    // table `PersistantData` or without that player.
    static bool Process(unsigned long playerIndex, Universe* universe, LuaConfig& state, unsigned long anchorType,
                        const char* startPoint);
    // Deletes every fleet file of the campaign's saves ("campaign:persist*.lua").
    static void Reset();
    // Loads the script's fleet for the player at the volume "StartPos<start>"; false without the
    // volume or when the file does not load.
    static bool LoadStartFleet(unsigned long playerIndex, int startPosition, Universe* universe, const char* file,
                               unsigned long anchorType);

    // The entries of the open table's `Squadrons` that are tables, each made `number` times for
    // the player at the start volume and appended to `list`; nothing without the volume.
    static void ReadSquadronList(LuaConfig& state, Player* player, std::vector<Squadron*>& list,
                                 const char* startPoint);
    // Gives every ship of the squadron the file's team-colour handle moved past the colours the
    // registry held before the file's were added.
    static void AssignTeamColour(uint32_t handle, Squadron* squadron);
    // Docks the squadron into the anchor's hold, or parades it round the anchor (`mode` unused).
    static void doNormalParadeFor(Squadron* squadron, Squadron* anchor, int mode);
    // Brings the squadron in by hyperspace at the position for the player.
    static void makeSquadHyperspaceIn(const vector3& position, Squadron* squadron, unsigned long playerIndex);

    // The writers of one file, over the open table.
    static void SaveResearch(LuaConfig& state, Player* player);
    // Each strike group of the universe in id order, its `name` and the player's squadrons in it;
    // the ids of the squadrons written are added to `written`.
    static void SaveStrikeGroups(LuaConfig& state, Player* player, std::vector<uint32_t>& written);
    // The player's other squadrons, in id order: awake, in hyperspace or holding a dock command,
    // and not among `written`.
    static void SaveSquadrons(LuaConfig& state, Player* player, std::vector<uint32_t>& written);
    // One squadron record under the key `counter`, which then advances; false (nothing written)
    // without a lead ship, for a type that does not move by order, or for a squadron docked at one
    // of its own player's ships (written in that ship's hold).
    static bool SaveSquadron(LuaConfig& state, Squadron* squadron, int& counter);
    static void SaveShipHolds(LuaConfig& state, Squadron* squadron);

    // Queues the remembered build jobs and empties the list; no queue is refreshed first.
    static void CommitBuildJobs(Universe* universe);
    // The same after every build queue of the player has worked out again what it can build (the
    // research just granted may open items), those that receive no job too.
    static void CommitBuildJobs(Player* player);
    // The build jobs read and not yet committed.
    static const std::vector<PersistantBuildData>& PendingBuildJobs();
};
