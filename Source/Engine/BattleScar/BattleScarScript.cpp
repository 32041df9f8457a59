/*
 * Lets scripts reload scar textures and cover a group's ships with scars. Register binds three Lua
 * names to thin wrappers, which check the argument types and pass on to the two plain functions;
 * those reach the scar manager or the ships' render models. The wrappers return no values to Lua,
 * so a script cannot see whether a call had any effect.
 */
#include "Source/Engine/BattleScar/BattleScarScript.h"

#include "Source/Engine/BattleScar/BattleScarManager.h"
#include "Source/Engine/ENTGroup.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/SimVis/EntVis.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/gameSettings.h"
#include "src/Foreign/Lua/lua.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace BattleScarScript {

void ReloadBattleScarTextures()
{
    // Without a settings object the reload still goes ahead; only a known format 2 stops it.
    const GameSettings* settings = GameSettings::Instance();
    if (settings != nullptr && settings->getRulesFormat() == 2)
        return;
    if (BattleScarManager* manager = BattleScarManager::instance())
        manager->reloadTextures();
}

bool FillBattleScar(const char* group, const char* scarType, unsigned long count)
{
    // A missing universe or a null group name ends in the same trace and false as an unknown
    // group.
    ENTGroup* found = universe != nullptr && group != nullptr ? universe->getENTGroupManager().getENTGroup(group) : nullptr;
    if (found == nullptr) {
        dbTracefAux("EntGroup_FillBattleScar: could not find entgroup (%s)", group != nullptr ? group : "");
        return false;
    }
    for (Squadron* squadron : found->getSquadrons()) {
        // Only the lead ship of each squadron is filled. A squadron without a ship or render model
        // is skipped, and the result is still true.
        Ship* ship = squadron != nullptr ? squadron->getLeadShip() : nullptr;
        EntVis* visual = ship != nullptr ? ship->getEntVis() : nullptr;
        if (RenderModelVis* model = visual != nullptr ? visual->asRenderModelVis() : nullptr)
            model->getRenderModelScars()->fillScar(scarType, count);
    }
    return true;
}

int LuaReloadBattleScarTextures(lua_State*)
{
    ReloadBattleScarTextures();
    return 0;
}

int LuaEntGroupFillBattleScar(lua_State* L)
{
    // lua_isstring also accepts numbers, which lua_tostring converts. Other arguments make the
    // call do nothing, without a Lua error.
    if (lua_isstring(L, 1) && lua_isstring(L, 2))
        FillBattleScar(lua_tostring(L, 1), lua_tostring(L, 2), 100);
    return 0;
}

int LuaEntGroupFillBattleScarDebug(lua_State* L)
{
    if (lua_isstring(L, 1) && lua_isstring(L, 2) && lua_isnumber(L, 3)) {
        const double count = lua_tonumber(L, 3);
        // Converting a negative double to an unsigned type is undefined, so anything not above 0,
        // NaN included, becomes 0. Fractions are cut: 2.9 gives 2.
        FillBattleScar(lua_tostring(L, 1), lua_tostring(L, 2), count > 0.0 ? static_cast<unsigned long>(count) : 0);
    }
    return 0;
}

void Register(LuaConfig& config)
{
    config.RegisterCFunc("ReloadBattleScarTextures", &LuaReloadBattleScarTextures);
    config.RegisterCFunc("EntGroup_FillBattleScar", &LuaEntGroupFillBattleScar);
    config.RegisterCFunc("EntGroup_FillBattleScar_Debug", &LuaEntGroupFillBattleScarDebug);
}

}  // namespace BattleScarScript
