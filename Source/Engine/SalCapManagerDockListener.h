// The dock listener of the salvage-capture abilities.
#pragma once

#include <cstdint>
#include <vector>

#include "Source/Engine/DockListener.h"
#include "Source/Engine/EntID.h"
#include "Source/Engine/SaveGameData.h"

class SalCapManager;

// Tells every live salvage-capture manager when a ship has docked; the game start-up entry
// "SalCapManagerDockListener".
class SalCapManagerDockListener : public DockListener<SalCapManagerDockListener, SalCapManager> {
public:
    void RegisterListener(SalCapManager* manager);
    // A manager that is not listed is a fatal error.
    void UnregisterListener(SalCapManager* manager);

    // The item hears of a ship that has docked.
    static void tell(SalCapManager* manager, const EntID& docked, const EntID& carrier);

    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    const char* saveToken() const override { return "SalCapManagerDockListener"; }

    // Saved: the managed ships' ids in list order. A restored list takes its managers back in that
    // order as each one's ship is restored.
    static bool SaveShips(void* member, SaveGameData* data, SaveType type);
    static bool LoadShips(void* member, SaveGameData* data);

private:
    std::vector<uint32_t> m_restoredOrder;
};
