// The dock listener of the salvage-and-capture manager. Stand-in of its game start-up entry, which
// reports its calls; the abilities issue completes it.
#pragma once

#include "Source/Engine/SaveGameData.h"

// stand-in: qv_weapons
class SalCapManagerDockListener {
public:
    static bool Initialize();
    static bool Shutdown();
    static bool Save(SaveGameData* data, SaveType type);
    static bool Restore(SaveGameData* data);
};
