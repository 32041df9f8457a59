/*
 * Opens, closes and adjusts the sensors view on behalf of mission scripts. EnsureRegistered places
 * one shared library object in the library manager, and its Register binds the luasensor functions
 * into a script state. Each of those functions fetches the sensors manager from the main interface
 * again when it is called and keeps no pointer, so a script may call them before the interface
 * exists. The view's state and the permission to toggle it live in that manager, not here.
 */
#include "Source/Saga/Graphics/LuaSensor.h"

#include "Source/Engine/MainUI.h"
#include "Source/Engine/SensorsManager.h"
#include "Source/Saga/Graphics/LuaSensorEdition.h"
#include "src/Shared/Cross/LuaConfig/LuaBinding.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace {

// isCreated comes first, so i() is not called before there is an interface. Callers must expect
// null.
SensorsManager* SensorsOfInterface()
{
    return MainUI::isCreated() && MainUI::i() != nullptr ? MainUI::i()->getSensorsManager() : nullptr;
}

}  // namespace

namespace luasensor {

// Unlike Sensors_Switch, this also sets whether toggling is allowed. A script that opens the view
// with true has to call it with false, or call Sensors_EnableToggle(true), to give the toggle
// back.
void Sensors_Toggle(bool on)
{
    SensorsManager* sensors = SensorsOfInterface();
    if (sensors == nullptr)
        return;
    if (on) {
        sensors->switchTo();
        sensors->setToggleAllowed(false);
    } else {
        sensors->switchFrom();
        sensors->setToggleAllowed(true);
    }
}

// Anything but Closed counts as up, so a view that is still opening or closing may answer true
// here while Sensors_ManagerIsActive answers false.
bool Sensors_ManagerIsUp()
{
    SensorsManager* sensors = SensorsOfInterface();
    return sensors != nullptr && sensors->getState() != SensorsManager::Closed;
}

bool Sensors_ManagerIsActive()
{
    SensorsManager* sensors = SensorsOfInterface();
    return sensors != nullptr && sensors->isActive();
}

// Moves the view only; the toggle permission stays as it was last set.
void Sensors_Switch(bool on)
{
    if (SensorsManager* sensors = SensorsOfInterface()) {
        if (on)
            sensors->switchTo();
        else
            sensors->switchFrom();
    }
}

// The limits are set through free functions, not through the manager, so the manager is fetched
// only to check that there is one.
void Sensors_SetCameraMinMax(float minimum, float maximum)
{
    if (SensorsOfInterface() == nullptr)
        return;
    smSetMinCameraDistance(minimum);
    smSetMaxCameraDistance(maximum);
}

void Sensors_SetZoomOutDistance(float distance)
{
    if (SensorsManager* sensors = SensorsOfInterface())
        sensors->setInitialZoomOutDistance(distance);
}

void Sensors_EnableCameraZoom(bool on)
{
    if (SensorsManager* sensors = SensorsOfInterface())
        sensors->enableCameraZoom(on);
}

void Sensors_FlashWorldPlane(bool on)
{
    if (SensorsManager* sensors = SensorsOfInterface())
        sensors->enableWorldplaneFlash(on);
}

void Sensors_EnableToggle(bool on)
{
    if (SensorsManager* sensors = SensorsOfInterface())
        sensors->setToggleAllowed(on);
}

}  // namespace luasensor

LuaSensorLib& LuaSensorLib::instance()
{
    static LuaSensorLib library;
    return library;
}

// A library already registered under this name is left in place, so repeated calls add nothing.
void LuaSensorLib::EnsureRegistered()
{
    if (LuaLibMan::GetLibrary(LUALIB_SENSOR) == nullptr)
        LuaLibMan::AddLibrary(LUALIB_SENSOR, &instance());
}

bool LuaSensorLib::Register(LuaConfig& state)
{
    using LuaBinding::Bind;
    using namespace luasensor;
#define QV_BIND(fn, usage) StoreLuaBindingObj(state, Bind(&state, #fn, usage, fn))
    QV_BIND(Sensors_Toggle, "Sensors_Toggle(on)");
    QV_BIND(Sensors_ManagerIsUp, "Sensors_ManagerIsUp()");
    // The constant in LuaSensorEdition.h decides whether scripts see this name. QV_BIND has to
    // stay a single statement, since the if has no braces and would otherwise govern only its
    // first part.
    if (kSensorsAnswersActive)
        QV_BIND(Sensors_ManagerIsActive, "Sensors_ManagerIsActive()");
    QV_BIND(Sensors_Switch, "Sensors_Switch(on)");
    QV_BIND(Sensors_SetCameraMinMax, "Sensors_SetCameraMinMax(minimum, maximum)");
    QV_BIND(Sensors_SetZoomOutDistance, "Sensors_SetZoomOutDistance(distance)");
    QV_BIND(Sensors_EnableCameraZoom, "Sensors_EnableCameraZoom(on)");
    QV_BIND(Sensors_FlashWorldPlane, "Sensors_FlashWorldPlane(on)");
    QV_BIND(Sensors_EnableToggle, "Sensors_EnableToggle(on)");
#undef QV_BIND
    return true;
}

void LuaSensorLib::DeRegister(LuaConfig& state) { ClearLuaBindingObj(state); }
