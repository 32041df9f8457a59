// What the legacy capture, repair and salvage managers share about their latch-point registries:
// the type's points in the registry's form.
#pragma once

#include <vector>

#include "Source/Engine/LatchManager.h"

class LatchPointStatic;

namespace LatchPointRows {

std::vector<LatchManager::LatchPoint> PointsOf(const LatchPointStatic* data);

}  // namespace LatchPointRows
