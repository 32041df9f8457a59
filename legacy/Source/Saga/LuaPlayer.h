// This edition's player library "luaplayer" and its one-function twin "luaplayer_console": a
// player's research and build options (LuaPlayerResearch.cpp), resource units, tactics, ships and
// squadrons gathered into named object groups, team colours, name, vision sharing and the instant
// dock-and-parade of mission openings (LuaPlayer.cpp).
//
// A player index is a position in the universe's player list, taken unsigned from a script (-1 and
// 4294967295 both name the neutral player). A player, group, volume, research item or type that
// does not exist writes one line through the mission-script trace and gives 0, false or nothing;
// the functions that fill a group empty it before they look anything else up.
//
// One object per library for the program, added by `EnsureRegistered` (the game's Lua start-up and
// the mission-script host call it). Game thread only. Everything but the player's name and the
// colours acts alike on every peer inside the tick; the colours are presentation.
#pragma once

#include <cstdint>

#include "Source/Mathlib/vector3.h"
#include "Source/Saga/LuaPlayerLib.h"

namespace luaplayer {

// The races' numbers as scripts see them.
constexpr int kRaceAldessan = 1;
constexpr int kRaceMorth = 2;

// ---- Research and build options (LuaPlayerResearch.cpp); each takes one whole name -------------
void Player_Research(unsigned int player, const char* research);
void Player_CancelResearch(unsigned int player, const char* research);
// Names compare exactly: a different letter case is another item.
bool Player_CanResearch(unsigned int player, const char* research);
bool Player_HasResearch(unsigned int player, const char* research);
bool Player_IsResearching(unsigned int player);
bool Player_HasQueuedResearch(unsigned int player, const char* research);
void Player_RestrictResearchOption(unsigned int player, const char* research);
void Player_UnrestrictResearchOption(unsigned int player, const char* research);
void Player_GrantResearchOption(unsigned int player, const char* research);
void Player_GrantAllResearch(unsigned int player);
// A name that is no loaded type is taken for a subsystem family: every subsystem type of that
// name (any case) is restricted, and nothing is traced.
void Player_RestrictBuildOption(unsigned int player, const char* type);
void Player_UnrestrictBuildOption(unsigned int player, const char* type);
bool Player_HasQueuedBuild(unsigned int player, const char* type);
bool Player_HasShipWithBuildQueue(unsigned int player);

// ---- Resources, ships and squadrons (LuaPlayer.cpp) ---------------------------------------------
bool Player_HasSubsystem(unsigned int player, const char* subsystemType);
int Player_GetRU(unsigned int player);
int Player_GatheredRUs(unsigned int player);
// Whole units; a fraction is dropped.
void Player_SetRU(unsigned int player, float amount);
void Player_SetBounty(unsigned int player, float value);
bool Player_IsAlive(unsigned int player);
void Player_Kill(unsigned int player);
void Player_SetDefaultShipTactic(unsigned int player, int tactics);
void Player_FillShipsByType(const char* group, unsigned int player, const char* type);
// A new run-time group with the same squadrons as Player_FillShipsByType; its name.
const char* Player_GetShipsByType(unsigned int player, const char* type);
bool Player_IsShipInVolume(unsigned int player, const char* volume);
bool Player_FillProximityEntGroup(const char* group, unsigned int player, const char* centre, float radius);
void Player_SetTeamColours(unsigned int player, vector3 base, vector3 stripe);
void Player_SetBadgeTexture(unsigned int player, const char* texture);
void Player_FillEntGroupInVolume(const char* group, unsigned int player, const char* volume);
void Player_SetPlayerName(unsigned int player, const char* nameId);
void Player_ShareVision(unsigned int player, unsigned int other, bool share);
// The first squadron of the group with ships carries: it idles, its hold keeps what docks and lets
// out what it held; the player's other squadrons dock into it at once where it takes them, the
// rest parade about it (mode 1 when `parade`, else 2).
void Player_InstantDockAndParade(unsigned int player, const char* group, bool parade);
unsigned int Player_NumberOfAwakeShips(unsigned int player);
// Credits every asteroid (as kind 2) and every salvage piece (as kind 4); they keep their value.
void Player_InstantlyGatherAllResources(unsigned int player);
int Player_GetRace(unsigned int player);
PlayerNameResult Player_GetName(unsigned int player);
void Player_AllowDockFromUIOverride(unsigned int player, const char* type);
unsigned int Player_GetNumberOfSquadronsOfTypeAwakeOrSleeping(unsigned int player, const char* type);

}  // namespace luaplayer
