// The legacy kit's world saved to a file and loaded back in another process, in the order of the
// game start-up list's rows: the id map, the physics engine's lists, the universe's own chunk
// (players, clock, speed, pauses, object lists, squadrons), the object database (the players'
// records among them, every post-restore) and the random streams.
#pragma once

#include <string>

#include "tests/Support/Sim/SimKitDifference.h"

namespace SimKit {

// The running world saved to `path` as a whole game is (line words, one gzip member); false when
// it was not written whole.
bool saveWorld(const std::string& path);

// Loads `path` into the running world, which must be fresh (players, nothing filed, frame 0). True
// when it runs on; false when it was refused, `refusal` then holding one line naming the file,
// where the load stood and why; what the load built is taken back.
bool loadWorld(const std::string& path, std::string& refusal);

// loadWorld for a fixture that reads its data through aliases: while an alias is registered a
// plain path is no disk path, so `file` is read through an alias of its own folder, and a refusal
// names the file as it was given.
bool loadWorldFile(const std::string& file, std::string& refusal);

// A file's bytes (empty when it cannot be read).
std::string fileBytes(const std::string& path);

}  // namespace SimKit
