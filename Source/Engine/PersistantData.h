// The persistent fleet: what the human player carries from one campaign mission to the next, kept
// in a Lua file per mission ("campaign:persist<N>.lua", the global table `PersistantData`), and
// the reader that also places the start fleets of games that are not campaigns.
//
// Least form: the file carries the player's resource units (`RUs`) and the team colour registry
// (`TeamColours`); the squadrons, research and build jobs come with the campaigns issue, as do the
// start fleets. No state of its own: plain functions over a Lua state. Game thread only.
#pragma once

#include <cstdint>
#include <string>

class LuaConfig;
class Universe;

// stand-in: qv_campaign
class PersistantData {
public:
    // "campaign:persist<index>.lua": the file written when mission index - 1 is won.
    static std::string FileName(int index);
    // Writes player 0's fleet to the file of mission `index`; true on success. A file that cannot
    // be opened is fatal ("PersistantData: Error could not write persist file, check readonly
    // flag! (%s)"); false then.
    static bool Save(Universe* universe, int index);
    // Reads the fleet of mission `index` for player 0: the mission's file, else `usePersist`, else
    // the level's "StartingPlayerFleet.lua", else (with `useDefaultPersist`) the campaign's
    // default file. False when the level has no volume "PlayerStartPoint" or nothing loads.
    static bool Load(Universe* universe, int index, unsigned long anchorType, const char* usePersist,
                     bool useDefaultPersist);
    // The common reader of a loaded file: the team colours join the registry (their handles in
    // the file count from the registry's size before the load), the file's resource units are
    // added to the player's. False without `PersistantData` or without that player.
    static bool Process(unsigned long playerIndex, Universe* universe, LuaConfig& state, unsigned long anchorType,
                        const char* startPoint);
    // Deletes every fleet file of the campaign's state folder ("campaign:persist*.lua").
    static void Reset();
    // Readies the types the fleet file of mission `index` names; false when the file does not
    // load. (Least form: the file is checked; the types load as the squadrons are made.)
    static bool PreLoad(int index);
    // Places the player's start fleet from the file at the start position.
    static bool LoadStartFleet(int32_t player, int32_t startPosition, Universe* universe, const char* file, int32_t);
};
