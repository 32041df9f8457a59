#include "Source/Saga/LuaTeamActions.h"

#include "Source/Engine/ENTGroup.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"
#include "Source/Saga/TeamColourHooks.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaBinding.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace {

constexpr const char* kLibraryName = "luateamactions";

const char* Text(const char* s) { return s != nullptr ? s : ""; }

}  // namespace

namespace luateamactions {

void EntGroup_SetTeamColours(const char* name, vector3 team, vector3 stripe, const char* badge)
{
    ENTGroup* group = universe != nullptr && name != nullptr ? universe->getENTGroupManager().getENTGroup(name) : nullptr;
    if (group == nullptr) {
        dbTracefAux("EntGroup_SetTeamColours: could not find entgroup (%s)", Text(name));
        return;
    }
    const TeamColourHooks::Table& hooks = TeamColourHooks::get();
    if (hooks.add == nullptr)
        return;
    const uint32_t handle = hooks.add(team, stripe, Text(badge));
    for (Squadron* squadron : group->getSquadrons()) {
        Ship* ship = squadron != nullptr ? squadron->getLeadShip() : nullptr;
        if (ship == nullptr)
            continue;
        ship->setOriginalTeamColourHandle(handle);
        ship->markShadersDirty();
    }
}

}  // namespace luateamactions

LuaTeamActionsLib& LuaTeamActionsLib::instance()
{
    static LuaTeamActionsLib library;
    return library;
}

void LuaTeamActionsLib::EnsureRegistered()
{
    if (LuaLibMan::GetLibrary(kLibraryName) == nullptr)
        LuaLibMan::AddLibrary(kLibraryName, &instance());
}

bool LuaTeamActionsLib::Register(LuaConfig& state)
{
    using LuaBinding::Bind;
    using namespace luateamactions;
#define QV_BIND(fn, usage) StoreLuaBindingObj(state, Bind(&state, #fn, usage, fn))
    QV_BIND(EntGroup_SetTeamColours, "EntGroup_SetTeamColours(group, teamColour, stripeColour, badgeTexture)");
#undef QV_BIND
    return true;
}

void LuaTeamActionsLib::DeRegister(LuaConfig& state) { ClearLuaBindingObj(state); }
