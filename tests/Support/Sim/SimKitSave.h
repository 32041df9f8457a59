// The kit's saves in memory (the game's own saves and loads: SimKitGame.h).
#pragma once

#include <string>

#include "Source/Engine/SaveGameData.h"

namespace SimKit {

// The bytes a save container wrote in memory.
std::string bytesOf(SaveGameData& data);

}  // namespace SimKit
