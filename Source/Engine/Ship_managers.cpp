// The managers both editions' ships keep, updated in one order (ShipManagers.h).
#include "Source/Engine/CaptureManager.h"
#include "Source/Engine/CloakManager.h"
#include "Source/Engine/DefenseFieldManager.h"
#include "Source/Engine/RepairManager.h"
#include "Source/Engine/SalvageManager.h"
#include "Source/Engine/SensorPingManager.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipHold.h"
#include "Source/Engine/ShipManagers.h"
#include "Source/Engine/Subsystems/HardPointManager.h"

// The order of the calls is fixed, so a manager sees what those before it changed in the same
// tick. The getters may return null for a ship that lacks that manager, and such a manager is
// skipped.
void UpdateShipOwnManagers(Ship& ship, float dt)
{
    if (ShipHold* hold = ship.getShipHold())
        hold->update(dt);
    if (RepairManager* repair = ship.getRepairManager())
        repair->update(dt);
    if (CaptureManager* capture = ship.getCaptureManager())
        capture->update(dt);
    if (SalvageManager* salvage = ship.getSalvageManager())
        salvage->update(dt);
    if (CloakManager* cloak = ship.getCloakManager())
        cloak->update(dt);
    if (DefenseFieldManager* field = ship.getDefenseFieldManager())
        field->update(dt);
    if (SensorPingManager* ping = ship.getSensorPingManager())
        ping->update(dt);
    // The hardpoints come by reference, so they are updated for every ship, after all the optional
    // managers.
    ship.getHardPointManager().update(dt);
}
