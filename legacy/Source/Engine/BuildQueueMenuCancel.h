// The build queue panel's cancel of one build type, which the panel's two cancel buttons call.
// Game thread only.
#pragma once

#include "Source/Engine/BuildQueue.h"

namespace UI {

class InterfaceElement;

// Cancels, on the ship of the button's custom data, the first job of that build type, or the job
// right after it when that one is of the same job type (so the job under way keeps what it paid).
// Nothing without a live ship with a build queue or without a job of that type.
void CancelBuildOfType(InterfaceElement* button, BuildQueue::BuildType type);

}  // namespace UI
