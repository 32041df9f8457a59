#include "Source/Saga/LuaUniverse.h"

#include "Source/Engine/Ent/Nebula/Nebula.h"
#include "Source/Engine/ReactiveFleet.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaBinding.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace {

constexpr const char* kLibraryName = "luauniverse";

// A reactive-fleet figure, 0 without the fleet (outside a game).
float FleetValue(float (ReactiveFleet::*read)() const)
{
    const ReactiveFleet* fleet = ReactiveFleet::instance();
    return fleet != nullptr ? (fleet->*read)() : 0.0f;
}

}  // namespace

namespace luauniverse {

void Universe_NebulaDelete(const char* name, float seconds)
{
    NebulaGroup* group = name != nullptr ? NebulaGroupManager::instance()->findGroup(name) : nullptr;
    if (group == nullptr) {
        dbTracefAux("Universe_FadeNebula: could not find nebula (%s)", name != nullptr ? name : "");
        return;
    }
    group->fadeNebula(seconds);
}

float GetReactiveFleetSizeInRU() { return FleetValue(&ReactiveFleet::getReferenceFleetSize); }
float GetReactiveFleetExtraRU() { return FleetValue(&ReactiveFleet::getReferenceRUs); }
float GetActualPlayerFleetSizeInRU() { return FleetValue(&ReactiveFleet::getPlayerFleetSize); }
float GetActualPlayerFleetExtraRU() { return FleetValue(&ReactiveFleet::getPlayerRUs); }
float GetMultiplierForExtraShips() { return FleetValue(&ReactiveFleet::getMultiplierForExtraShips); }
float GetMultiplierForExtraRU() { return FleetValue(&ReactiveFleet::getMultiplierForExtraRU); }

}  // namespace luauniverse

LuaUniverseLib& LuaUniverseLib::instance()
{
    static LuaUniverseLib library;
    return library;
}

void LuaUniverseLib::EnsureRegistered()
{
    if (LuaLibMan::GetLibrary(kLibraryName) == nullptr)
        LuaLibMan::AddLibrary(kLibraryName, &instance());
}

bool LuaUniverseLib::Register(LuaConfig& state)
{
    using LuaBinding::Bind;
    using namespace luauniverse;
#define QV_BIND(fn, usage) StoreLuaBindingObj(state, Bind(&state, #fn, usage, fn))
    QV_BIND(Universe_NebulaDelete, "Universe_NebulaDelete(nebula, seconds)");
    QV_BIND(GetReactiveFleetSizeInRU, "GetReactiveFleetSizeInRU()");
    QV_BIND(GetReactiveFleetExtraRU, "GetReactiveFleetExtraRU()");
    QV_BIND(GetActualPlayerFleetSizeInRU, "GetActualPlayerFleetSizeInRU()");
    QV_BIND(GetActualPlayerFleetExtraRU, "GetActualPlayerFleetExtraRU()");
    QV_BIND(GetMultiplierForExtraShips, "GetMultiplierForExtraShips()");
    QV_BIND(GetMultiplierForExtraRU, "GetMultiplierForExtraRU()");
#undef QV_BIND
    return true;
}

void LuaUniverseLib::DeRegister(LuaConfig& state) { ClearLuaBindingObj(state); }
