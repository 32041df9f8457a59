// What the legacy repair and salvage managers share about their latch-point registries: the type's
// points in the registry's form and the saved lists of ship ids (a count, then each id).
#pragma once

#include <vector>

#include "Source/Engine/LatchManager.h"
#include "Source/Engine/Saveable.h"

class LatchPointStatic;

namespace LatchPointRows {

std::vector<LatchManager::LatchPoint> PointsOf(const LatchPointStatic* data);
// Custom save rows over a std::vector<EntID>.
bool SaveIds(void* member, SaveGameData* data, SaveType type);
bool LoadIds(void* member, SaveGameData* data);

}  // namespace LatchPointRows
