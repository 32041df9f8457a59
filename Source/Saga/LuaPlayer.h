// The mission scripts' player library "luaplayer", least form: the team colour functions. The
// player's resources, ships, names, rules of engagement, research and build options come with the
// mission-script host.
//
// One library object for the program, added by `EnsureRegistered` (the game's Lua start-up and the
// mission-script host call it). Game thread only. The colours are presentation: the functions
// change handles the simulation keeps, but nothing that feeds its digests (see TeamColourHooks.h).
#pragma once

#include "Source/Mathlib/vector3.h"
#include "src/Shared/Cross/LuaConfig/LuaLibrary.h"

// stand-in: qv_saga
class LuaPlayerLib : public LuaLibrary {
public:
    static LuaPlayerLib& instance();
    // Adds the library under "luaplayer" unless a library of that name is there already.
    static void EnsureRegistered();

    bool Register(LuaConfig& state) override;
    void DeRegister(LuaConfig& state) override;
};

namespace luaplayer {
// Player_SetTeamColourTheme with an empty badge, the base colour as trail and no trail texture.
void Player_SetTeamColours(int player, vector3 base, vector3 stripe);
// The player's entry gets base and stripe, trail = base, the badge and the trail texture (the
// fifth argument is read by nothing); the player's ships drawn in that entry refresh. An unknown
// player is traced ("Player_SetTeamColours: unable to find player %d").
void Player_SetTeamColourTheme(int player, vector3 base, vector3 stripe, const char* badge, vector3 unused,
                               const char* trailTexture);
// Only the badge of the player's entry; no ship is marked.
void Player_SetBadgeTexture(int player, const char* badge);
}  // namespace luaplayer
