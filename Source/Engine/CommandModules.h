// The per-game modules of the ship commands: the salvage-and-capture dock listener, the mine
// spheres and the ships' custom code. Stand-ins of what a game asks of them, which report their
// calls; the orders issue completes them.
#pragma once

#include "Source/Engine/LayMinesCommand.h"
#include "Source/Engine/SaveGameData.h"

class SalCapDockListener {
public:
    static bool Initialize();
    static bool Shutdown();
    static bool Save(SaveGameData* data, SaveType type);
    static bool Restore(SaveGameData* data);
};

class CustomCodeManagerStatic {
public:
    // Loads the custom-code scripts of every ship type in play once a level has loaded.
    static void postLevelLoaded();
};
