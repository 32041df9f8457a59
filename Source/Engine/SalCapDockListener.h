// The salvage-and-capture dock listener: a per-game module of the ship commands. Stand-in of its
// game start-up entry, which reports its calls.
#pragma once

#include "Source/Engine/SaveGameData.h"

// stand-in: qv_orders
class SalCapDockListener {
public:
    static bool Initialize();
    static bool Shutdown();
    static bool Save(SaveGameData* data, SaveType type);
    static bool Restore(SaveGameData* data);
};
