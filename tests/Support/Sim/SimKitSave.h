// The kit's saving and loading of games in memory.
#pragma once

#include <string>

#include "Source/Engine/SaveGameData.h"

namespace SimKit {

// The bytes a save container wrote in memory.
std::string bytesOf(SaveGameData& data);
// The running game saved in memory (GameObj::Save, binary); its bytes, empty when the save failed.
std::string saveRunningGame(SaveType type);
// Loads a game (GameObj::LoadGame) from a save's bytes, as a file would hold them.
bool loadGame(const std::string& bytes);

}  // namespace SimKit
