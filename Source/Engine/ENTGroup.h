// Named object groups for scripts. Stand-in; the players issue completes it.
#pragma once

#include "Source/Engine/SaveableStandIn.h"

class ENTGroupManager : public SaveableStandIn {
public:
    ENTGroupManager() : SaveableStandIn("ENTGroupManager", true) {}
};
