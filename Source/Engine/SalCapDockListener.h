// The dock listener of the salvage-capture commands.
#pragma once

#include "Source/Engine/DockListener.h"
#include "Source/Engine/EntID.h"
#include "Source/Engine/SaveGameData.h"

class SalCapCommand;

// Tells every live salvage-capture command when a ship has docked; the game start-up entry
// "SalCapDockListener".
class SalCapDockListener : public DockListener<SalCapDockListener, SalCapCommand> {
public:
    void add(SalCapCommand* command);

    // "SalCapDockListener": the commands.
    // The item hears of a ship that has docked.
    static void tell(SalCapCommand* command, const EntID& docked, const EntID& carrier);

    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    const char* saveToken() const override { return "SalCapDockListener"; }
};
