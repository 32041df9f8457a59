// The mission scripts' team colour functions, least form: "Player_SetTeamColours",
// "Player_SetTeamColourTheme", "Player_SetBadgeTexture" and "EntGroup_SetTeamColours", in the
// library "luateamcolours" until the player and group libraries of the mission-script host take
// them over.
//
// The colours themselves live in the view's team colour registry; the simulation keeps only the
// handles (the players' and the ships' own), so the registry's work goes through the hooks below,
// which the registry installs when it starts. Without them the functions change no handle.
// Presentation only: nothing here feeds the simulation's digests. Game thread only.
#pragma once

#include <cstdint>

#include "Source/Mathlib/vector3.h"
#include "src/Shared/Cross/LuaConfig/LuaLibrary.h"

namespace TeamColourHooks {

struct Table {
    // A new registry entry: base and stripe colours, trail colour = base, the badge; its handle.
    uint32_t (*add)(const vector3& base, const vector3& stripe, const char* badge) = nullptr;
    // The entry at `handle` with base, stripe, trail = base, badge and trail texture replaced;
    // the handle that holds it (a new entry when the registry has none at `handle`).
    uint32_t (*setTheme)(uint32_t handle, const vector3& base, const vector3& stripe, const char* badge,
                         const char* trailTexture) = nullptr;
    // The entry at `handle` with only its badge replaced; the handle that holds it.
    uint32_t (*setBadge)(uint32_t handle, const char* badge) = nullptr;
};

void install(const Table& table);
// Back to no hooks.
void uninstall();
const Table& get();

}  // namespace TeamColourHooks

// stand-in: qv_saga
class LuaTeamColoursLib : public LuaLibrary {
public:
    static LuaTeamColoursLib& instance();
    // Adds the library under "luateamcolours" unless a library of that name is there already.
    static void EnsureRegistered();

    bool Register(LuaConfig& state) override;
    void DeRegister(LuaConfig& state) override;
};

namespace luateamcolours {
// Player_SetTeamColourTheme with an empty badge, the base colour as trail and no trail texture.
void Player_SetTeamColours(int player, vector3 base, vector3 stripe);
// The player's entry gets base and stripe, trail = base, the badge and the trail texture (the
// fifth argument is read by nothing); the player's ships drawn in that entry refresh. An unknown
// player is traced ("Player_SetTeamColours: unable to find player %d").
void Player_SetTeamColourTheme(int player, vector3 base, vector3 stripe, const char* badge, vector3 unused,
                               const char* trailTexture);
// Only the badge of the player's entry; no ship is marked.
void Player_SetBadgeTexture(int player, const char* badge);
// A new entry (base, stripe, trail = base, badge) given to every ship of the group as its own
// colour; each call adds an entry. An unknown group is traced.
void EntGroup_SetTeamColours(const char* group, vector3 team, vector3 stripe, const char* badge);
}  // namespace luateamcolours
