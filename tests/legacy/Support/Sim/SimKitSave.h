// The legacy kit's world saved to a file and loaded back in another process, in the order of the
// game start-up list's rows: the id map, the physics engine's lists, the universe's own chunk
// (players, clock, speed, pauses, object lists, squadrons), the object database (the players'
// records among them, every post-restore) and the random streams.
#pragma once

#include <string>
#include <vector>

#include "Source/Engine/Saveable.h"

#include "tests/Support/Sim/SimKitDifference.h"

namespace SimKit {

// A start-up list row a fixture's game has beyond the kit's own (its pings, its mission host): its
// save and its restore.
struct ExtraSaveRow {
    bool (*save)(SaveGameData* data, SaveType type);
    bool (*restore)(SaveGameData* data);
};
// Where they go: right after the universe's chunk (as the pings' row), after the random streams
// (as the rows late in the list, the mission host's), and before everything (as the game
// settings, which the game's save writes ahead of its list); in order. None until a fixture sets
// them; setting them again replaces them.
struct ExtraSaveRows {
    std::vector<ExtraSaveRow> afterUniverse;
    std::vector<ExtraSaveRow> last;
    std::vector<ExtraSaveRow> first;
};
void setExtraSaveRows(const ExtraSaveRows& rows);

// The running world saved to `path` as a whole game is (line words, one gzip member); false when
// it was not written whole. An absolute disk path is written through an alias of its folder while
// data aliases are registered.
bool saveWorld(const std::string& path);
// The same rows saved into `data` (in memory) as a save of that type; false when one failed.
bool saveWorldInto(SaveGameData& data, SaveType type);

// Loads `path` into the running world, which must be fresh (players, nothing filed, frame 0). True
// when it runs on; false when it was refused, `refusal` then holding one line naming the file,
// where the load stood and why; what the load built is taken back.
bool loadWorld(const std::string& path, std::string& refusal);

// loadWorld for a run whose data aliases are still registered (while one is, a plain path is no
// disk path): the file is read through an alias of its own folder, and a refusal names the file as
// it was given.
bool loadWorldThroughItsFolder(const std::string& file, std::string& refusal);

// A file's bytes (empty when it cannot be read).
std::string fileBytes(const std::string& path);

}  // namespace SimKit
