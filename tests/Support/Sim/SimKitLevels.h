// The kit's levels: levels whose scripts are held in memory, and the kit's own level.
#pragma once

#include <vector>

#include "Source/Engine/LevelManager.h"

namespace SimKit {

// A level whose script is held in memory, as a received level is: no folder or alias needed.
LevelDesc levelInMemory(const char* name, const char* path, int maxPlayers, const std::vector<char>* bytes);

// The kit's level: a level script held in memory whose script reports through the stand-in
// sink, as the level loading of the game start-up list is followed: loading it asks whether
// "LevelManager::LoadLevel" succeeds (a scripted failure reports that call and makes the script
// fail to load), and its NonDetermChunk reports "LevelManager::LoadLevel" (id 0), its DetermChunk
// "LevelManager::LoadLevel:Determ" (id 1).
LevelDesc kitLevel(int maxPlayers);

}  // namespace SimKit
