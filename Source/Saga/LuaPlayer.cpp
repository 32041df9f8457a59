#include "Source/Saga/LuaPlayer.h"

#include "Source/Engine/Player.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"
#include "Source/Saga/TeamColourHooks.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaBinding.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace {

constexpr const char* kLibraryName = "luaplayer";

Player* FindPlayer(int index, const char* caller)
{
    Player* player = universe != nullptr && index >= 0 && static_cast<uint32_t>(index) < universe->getPlayerCount()
                         ? universe->getPlayer(index)
                         : nullptr;
    if (player == nullptr)
        dbTracefAux("%s: unable to find player %d", caller, index);
    return player;
}

const char* Text(const char* s) { return s != nullptr ? s : ""; }

}  // namespace

namespace luaplayer {

void Player_SetTeamColours(int player, vector3 base, vector3 stripe)
{
    Player_SetTeamColourTheme(player, base, stripe, "", base, "");
}

void Player_SetTeamColourTheme(int index, vector3 base, vector3 stripe, const char* badge, vector3,
                               const char* trailTexture)
{
    Player* player = FindPlayer(index, "Player_SetTeamColours");
    const TeamColourHooks::Table& hooks = TeamColourHooks::get();
    if (player == nullptr || hooks.setTheme == nullptr)
        return;
    const uint32_t handle = hooks.setTheme(player->m_teamColourHandle, base, stripe, Text(badge), Text(trailTexture));
    player->m_teamColourHandle = handle;
    for (Squadron* squadron : player->m_ownedSquadrons) {
        Ship* ship = squadron != nullptr ? squadron->getLeadShip() : nullptr;
        if (ship != nullptr && ship->getOriginalTeamColourHandle() == handle)
            ship->markShadersDirty();
    }
}

void Player_SetBadgeTexture(int index, const char* badge)
{
    Player* player = FindPlayer(index, "Player_SetBadgeTexture");
    const TeamColourHooks::Table& hooks = TeamColourHooks::get();
    if (player == nullptr || hooks.setBadge == nullptr)
        return;
    player->m_teamColourHandle = hooks.setBadge(player->m_teamColourHandle, Text(badge));
}

}  // namespace luaplayer

LuaPlayerLib& LuaPlayerLib::instance()
{
    static LuaPlayerLib library;
    return library;
}

void LuaPlayerLib::EnsureRegistered()
{
    if (LuaLibMan::GetLibrary(kLibraryName) == nullptr)
        LuaLibMan::AddLibrary(kLibraryName, &instance());
}

bool LuaPlayerLib::Register(LuaConfig& state)
{
    using LuaBinding::Bind;
    using namespace luaplayer;
#define QV_BIND(fn, usage) StoreLuaBindingObj(state, Bind(&state, #fn, usage, fn))
    QV_BIND(Player_SetTeamColours, "Player_SetTeamColours(player, base, stripe)");
    QV_BIND(Player_SetTeamColourTheme,
            "Player_SetTeamColourTheme(player, base, stripe, badgeTexture, unused, trailTexture)");
    QV_BIND(Player_SetBadgeTexture, "Player_SetBadgeTexture(player, badgeTexture)");
#undef QV_BIND
    return true;
}

void LuaPlayerLib::DeRegister(LuaConfig& state) { ClearLuaBindingObj(state); }
