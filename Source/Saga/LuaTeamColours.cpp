/*
 * Lets mission scripts recolour players and groups by passing colours on to the installed hook
 * table and keeping the handles that come back. A player's handle sits on the Player, a group's on
 * the lead ship of each squadron, and ships are told to refresh their shaders where the drawn
 * colours change. The hook table is shared by all the functions and each one tests the single hook
 * it needs, so install must run before a script call can have any effect. EnsureRegistered puts
 * the library into the manager, and Register then binds the functions to a Lua state.
 */
#include "Source/Saga/LuaTeamColours.h"

#include "Source/Engine/ENTGroup.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaBinding.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace {

constexpr const char* kLibraryName = "luateamcolours";

// Starts with null members, which is the state that uninstall restores.
TeamColourHooks::Table gHooks;

Player* FindPlayer(int index, const char* caller)
{
    // The index is tested for being negative before the cast to unsigned; with 4 players, 0 to 3
    // pass and 4 gives null.
    Player* player = universe != nullptr && index >= 0 && static_cast<uint32_t>(index) < universe->getPlayerCount()
                         ? universe->getPlayer(index)
                         : nullptr;
    if (player == nullptr)
        dbTracefAux("%s: unable to find player %d", caller, index);
    return player;
}

// Turns null into an empty string, so neither the hooks nor the trace format gets a null text from
// here.
const char* Text(const char* s) { return s != nullptr ? s : ""; }

}  // namespace

namespace TeamColourHooks {
void install(const Table& table) { gHooks = table; }
void uninstall() { gHooks = Table(); }
const Table& get() { return gHooks; }
}  // namespace TeamColourHooks

namespace luateamcolours {

void Player_SetTeamColours(int player, vector3 base, vector3 stripe)
{
    // The second base fills the trail argument.
    Player_SetTeamColourTheme(player, base, stripe, "", base, "");
}

void Player_SetTeamColourTheme(int index, vector3 base, vector3 stripe, const char* badge, vector3,
                               const char* trailTexture)
{
    Player* player = FindPlayer(index, "Player_SetTeamColours");
    // The player is looked up before the hook is tested, so a bad index is traced even while no
    // hooks are installed.
    if (player == nullptr || gHooks.setTheme == nullptr)
        return;
    const uint32_t handle = gHooks.setTheme(player->m_teamColourHandle, base, stripe, Text(badge), Text(trailTexture));
    // The hook may answer with another handle than it was given, so the result is stored before
    // the ships are compared with it.
    player->m_teamColourHandle = handle;
    for (Squadron* squadron : player->m_ownedSquadrons) {
        Ship* ship = squadron != nullptr ? squadron->getLeadShip() : nullptr;
        // A ship that carries a handle of its own, as after EntGroup_SetTeamColours, does not
        // match and is left alone.
        if (ship != nullptr && ship->getOriginalTeamColourHandle() == handle)
            ship->markShadersDirty();
    }
}

void Player_SetBadgeTexture(int index, const char* badge)
{
    Player* player = FindPlayer(index, "Player_SetBadgeTexture");
    if (player == nullptr || gHooks.setBadge == nullptr)
        return;
    player->m_teamColourHandle = gHooks.setBadge(player->m_teamColourHandle, Text(badge));
}

void EntGroup_SetTeamColours(const char* name, vector3 team, vector3 stripe, const char* badge)
{
    ENTGroup* group = universe != nullptr && name != nullptr ? universe->getENTGroupManager().getENTGroup(name) : nullptr;
    if (group == nullptr) {
        dbTracefAux("EntGroup_SetTeamColours: could not find entgroup (%s)", Text(name));
        return;
    }
    if (gHooks.add == nullptr)
        return;
    // Called once before the loop, so the whole group shares one handle and one new entry, however
    // many ships it has.
    const uint32_t handle = gHooks.add(team, stripe, Text(badge));
    for (Squadron* squadron : group->getSquadrons()) {
        Ship* ship = squadron != nullptr ? squadron->getLeadShip() : nullptr;
        if (ship == nullptr)
            continue;
        ship->setOriginalTeamColourHandle(handle);
        ship->markShadersDirty();
    }
}

}  // namespace luateamcolours

LuaTeamColoursLib& LuaTeamColoursLib::instance()
{
    // Built on the first call and kept until the program ends, so the pointer given to the library
    // manager stays valid.
    static LuaTeamColoursLib library;
    return library;
}

void LuaTeamColoursLib::EnsureRegistered()
{
    if (LuaLibMan::GetLibrary(kLibraryName) == nullptr)
        LuaLibMan::AddLibrary(kLibraryName, &instance());
}

bool LuaTeamColoursLib::Register(LuaConfig& state)
{
    using LuaBinding::Bind;
    using namespace luateamcolours;
// The function's own name becomes its Lua name through #fn, so renaming a function here renames it
// for the scripts too.
#define QV_BIND(fn, usage) StoreLuaBindingObj(state, Bind(&state, #fn, usage, fn))
    QV_BIND(Player_SetTeamColours, "Player_SetTeamColours(player, base, stripe)");
    QV_BIND(Player_SetTeamColourTheme,
            "Player_SetTeamColourTheme(player, base, stripe, badgeTexture, unused, trailTexture)");
    QV_BIND(Player_SetBadgeTexture, "Player_SetBadgeTexture(player, badgeTexture)");
    QV_BIND(EntGroup_SetTeamColours, "EntGroup_SetTeamColours(group, teamColour, stripeColour, badgeTexture)");
#undef QV_BIND
    return true;
}

void LuaTeamColoursLib::DeRegister(LuaConfig& state) { ClearLuaBindingObj(state); }
