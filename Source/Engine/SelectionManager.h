// Named selections for scripts. Stand-in; the players issue completes it.
#pragma once

#include "Source/Engine/SaveableStandIn.h"

// stand-in: qv_players
class SelectionManager : public SaveableStandIn {
public:
    SelectionManager() : SaveableStandIn("SelectionManager", true) {}
};
