// The persistent fleet of the legacy edition: what the campaign's human player (player 0) carries
// from one mission to the next in a Lua file per mission ("campaign:persist<N>.lua"), and the start
// fleets that games outside a campaign give each player. No state of its own. Game thread only.
#pragma once

#include <cstdint>

class Universe;

class PersistantData {
public:
    // Writes player 0's fleet to the file of mission `mission`; true on success.
    static bool Save(Universe* universe, int mission);
    // Reads the file of mission `mission` and makes its types known; false when it does not load.
    static bool PreLoad(int mission);
    // Builds the file of mission `mission` for player 0 at "PlayerStartPoint"; false without that
    // volume.
    static bool Load(Universe* universe, int mission, unsigned long anchorType);
    // Deletes every fleet file of the campaign's saves ("campaign:persist*.lua").
    static void Reset();
    // Loads the script's fleet for the player at the volume "StartPos<start>"; false without the
    // volume or when the file does not load.
    static bool LoadStartFleet(uint32_t playerIndex, int32_t start, Universe* universe, const char* file,
                               unsigned long anchorType);
};
