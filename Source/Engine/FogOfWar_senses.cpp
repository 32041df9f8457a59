// The radius a ship's sensor ping reaches while it goes out, from the ship's ping manager.
#include "Source/Engine/FogOfWarSenses.h"
#include "Source/Engine/SensorPingManager.h"
#include "Source/Engine/Ship.h"

float FogOfWarSenses::activePingRadius(const Ship& ship)
{
    const SensorPingManager* ping = ship.getSensorPingManager();
    return ping != nullptr && ping->isPinging() ? ping->getPingRadius() : 0.0f;
}
