// The registry work behind the mission scripts' team colour functions ("Player_SetTeamColours",
// "Player_SetTeamColourTheme" and "Player_SetBadgeTexture" of "luaplayer", "EntGroup_SetTeamColours"
// of "luateamactions").
//
// The colours themselves live in the view's team colour registry; the simulation keeps only the
// handles (the players' and the ships' own), so the registry's work goes through the hooks below,
// which the registry installs when it starts. Without them the functions change no handle.
// Presentation only: nothing here feeds the simulation's digests. Game thread only.
#pragma once

#include <cstdint>

#include "Source/Mathlib/vector3.h"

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
