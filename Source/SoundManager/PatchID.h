// The sound patch handle the game passes by value: the sound engine's reference-counted handle
// over its shared patch records (the static data keeps them, so it lives on the foundation floor).
#pragma once

#include "src/Shared/Cross/seInterface2/PatchID.h"
