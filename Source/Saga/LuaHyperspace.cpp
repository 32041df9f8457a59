/*
 * Gives mission scripts two hyperspace switches, a flag on a player and a flag on a volume. Each
 * binding resolves its number or name to an object, logs and changes nothing if that fails, and
 * otherwise stores the flag for other code to read.
 */
#include "Source/Saga/LuaHyperspace.h"

#include "Source/Engine/Player.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/Volume.h"
#include "Source/Saga/GameQuery.h"
#include "Source/Saga/Saga.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaBinding.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace {

constexpr const char* kHyperspaceLibrary = "luahyperspace";

}  // namespace

namespace luahyperspace {

void Hyperspace_SetStateForPlayer(int player, bool allowed)
{
    // Negative numbers are stopped before the lookup; the upper bound is left to getPlayer, whose
    // null result is traced below.
    Player* found = universe != nullptr && player >= 0 ? universe->getPlayer(player) : nullptr;
    if (found == nullptr) {
        sagaTracef("Player", "Hyperspace_SetStateForPlayer: could not find player (%d)", player);
        return;
    }
    found->m_hyperspacing = allowed;
}

void Hyperspace_SetStateForVolume(const char* volume, bool allowed)
{
    // A null name becomes an empty text, so the search and the "%s" below both get a real string.
    const char* name = volume != nullptr ? volume : "";
    Volume* found = GameQuery::FindVolumeByName(name, QV2_VT_Any);
    // Only a volume with an inside can let ships jump from it.
    if (found == nullptr || found->getVolumeType() == QV2_VT_Point) {
        dbTracefAux("Hyperspace_SetStateForVolume: could not find volume (%s)", name);
        return;
    }
    found->setHyperspaceable(allowed);
}

}  // namespace luahyperspace

LuaHyperspaceLib& LuaHyperspaceLib::instance()
{
    static LuaHyperspaceLib library;
    return library;
}

void LuaHyperspaceLib::EnsureRegistered()
{
    // The name check lets several start-up paths call this without adding the library twice.
    if (LuaLibMan::GetLibrary(kHyperspaceLibrary) == nullptr)
        LuaLibMan::AddLibrary(kHyperspaceLibrary, &instance());
}

bool LuaHyperspaceLib::Register(LuaConfig& state)
{
    using LuaBinding::Bind;
    using namespace luahyperspace;
    StoreLuaBindingObj(state, Bind(&state, "Hyperspace_SetStateForPlayer", "Hyperspace_SetStateForPlayer(player, allowed)",
                                   Hyperspace_SetStateForPlayer));
    StoreLuaBindingObj(state, Bind(&state, "Hyperspace_SetStateForVolume", "Hyperspace_SetStateForVolume(volume, allowed)",
                                   Hyperspace_SetStateForVolume));
    return true;
}

void LuaHyperspaceLib::DeRegister(LuaConfig& state) { ClearLuaBindingObj(state); }
