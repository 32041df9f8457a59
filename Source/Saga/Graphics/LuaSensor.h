// The mission scripts' sensors library "luasensor": the main interface's sensors view switched on
// and off, its camera limits and flash, and whether the player's sensors key answers. The view's:
// the sensors view is local presentation. Every function does nothing (and answers 0) without a
// main interface. Game thread only.
#pragma once

#include "src/Shared/Cross/LuaConfig/LuaLibrary.h"

// The sensors library's name in the library manager.
#define LUALIB_SENSOR "luasensor"

class LuaSensorLib : public LuaLibrary {
public:
    static LuaSensorLib& instance();
    static void EnsureRegistered();
    bool Register(LuaConfig& state) override;
    void DeRegister(LuaConfig& state) override;
};

namespace luasensor {

// On: the sensors view opens and the player's key no longer toggles it; off: it closes and the key
// answers again.
void Sensors_Toggle(bool on);
bool Sensors_ManagerIsUp();
bool Sensors_ManagerIsActive();
void Sensors_Switch(bool on);
void Sensors_SetCameraMinMax(float minimum, float maximum);
void Sensors_SetZoomOutDistance(float distance);
void Sensors_EnableCameraZoom(bool on);
void Sensors_FlashWorldPlane(bool on);
void Sensors_EnableToggle(bool on);

}  // namespace luasensor
