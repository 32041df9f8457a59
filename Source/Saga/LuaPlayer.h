// The mission scripts' player library "luaplayer" and its one-function twin "luaplayer_console":
// the players' resource units, ships and squadrons, rules of engagement, team colours, names and
// chat (LuaPlayer.cpp), their research and build options (LuaPlayerResearch.cpp) and the race and
// static data queries (LuaPlayerRace.cpp).
//
// A player index is a position in the universe's player list; -1 (4294967295 from a script) is the
// neutral player. A player, group, volume, research item or type that does not exist writes one
// line on the channel "Player" and gives a neutral answer; the race and static data queries,
// "Player_GatheredRUs", "Player_GetLocalPlayerID" and "Player_GetLevelOfDifficulty" never trace.
//
// One object per library for the program, added by `EnsureRegistered` (the game's Lua start-up and
// the mission-script host call it). Game thread only. In the mission state everything but the
// local player's id, the names and the chat line acts alike on every peer inside the tick; the
// colours are presentation (see TeamColourHooks.h).
#pragma once

#include <cstdint>

#include "Source/Mathlib/vector3.h"
#include "Source/Saga/LuaPlayerLib.h"

namespace luaplayer {

// The largest amount Player_SetRU stores: amount x 1024 must fit the signed 32-bit fixed point.
constexpr int32_t kLargestResourceUnits = 2097151;

// ---- Resources, ships and squadrons -----------------------------------------------------------
int Player_GetRU(unsigned int player);
int Player_GatheredRUs(unsigned int player);
// Whole units (a fraction is dropped); amounts beyond what the fixed point holds are clamped to
// +-kLargestResourceUnits, traced.
void Player_SetRU(unsigned int player, float amount);
void Player_SetBounty(unsigned int player, float factor);
void Player_Kill(unsigned int player);
bool Player_IsAlive(unsigned int player);
void Player_SetGlobalROE(unsigned int player, int tactics);
void Player_SetGlobalStance(unsigned int player, int stance);
unsigned int Player_NumberOfAwakeShips(unsigned int player);
// Awake and sleeping squadrons of the type, a build batch once (through a fresh universe token).
unsigned int Player_GetNumberOfSquadronsOfTypeAwakeOrSleeping(unsigned int player, const char* type);
int Player_FillShipsByType(const char* group, unsigned int player, const char* type);
// A new run-time group filled with the player's awake squadrons of the type; its name.
const char* Player_GetShipsByType(unsigned int player, const char* type);
int Player_GetShipsByFilterInclude(unsigned int player, const char* group, const char* filter, const char* value);
// Also adds awake squadrons that lost their ship: they fail every filter.
int Player_GetShipsByFilterExclude(unsigned int player, const char* group, const char* filter, const char* value);
void Player_FillEntGroupInVolume(const char* group, unsigned int player, const char* volume);
bool Player_IsShipInVolume(unsigned int player, const char* volume);
bool Player_FillProximityEntGroup(const char* group, unsigned int player, const char* centre, float distance);
// The group's first ship is the carrier: its hold stays docked always and launches what it holds;
// the player's other squadrons dock into it at once where it takes them, the rest parade.
void Player_InstantDockAndParade(unsigned int player, const char* group, bool parade);
void Player_AllowDockFromUIOverride(unsigned int player, const char* type);
// Credits the resources' values (asteroids as 2, salvage as 4); the resources keep them.
void Player_InstantlyGatherAllResources(unsigned int player);
// Asteroids 2, dust clouds 3, salvage 4, nebulae 5.
void Player_InstantlyGatherAllResourcesAllTypes(unsigned int player);
// Hands the request to the alliance orders, which change nothing for it.
void Player_ShareVision(unsigned int player, unsigned int other, bool share);

// ---- Presentation and chat ----------------------------------------------------------------------
// Player_SetTeamColourTheme with an empty badge, the base colour as trail and no trail texture.
void Player_SetTeamColours(unsigned int player, vector3 base, vector3 stripe);
// The player's entry gets base and stripe, trail = base, the badge and the trail texture (the
// fifth argument is read by nothing); the player's ships drawn in that entry refresh.
void Player_SetTeamColourTheme(unsigned int player, vector3 base, vector3 stripe, const char* badge, vector3 unused,
                               const char* trailTexture);
// Only the badge of the player's entry; no ship is marked.
void Player_SetBadgeTexture(unsigned int player, const char* badge);
void Player_SetPlayerName(unsigned int player, const char* name);
PlayerNameResult Player_GetName(unsigned int player);
unsigned int Player_GetRace(unsigned int player);
// Local state: differs between peers.
unsigned int Player_GetLocalPlayerID();
// 0 for a human slot, the difficulty + 1 for a computer slot, -1 otherwise.
int Player_GetLevelOfDifficulty(unsigned int player);
// A chat line from the local player on this peer only (nothing without a networked game).
void Player_AddLocalChatMessage(const char* format, const wchar_t* text);

// ---- Research and build options (LuaPlayerResearch.cpp) -----------------------------------------
// The list functions cut their text at every "," and use each piece unchanged.
void Player_Research(unsigned int player, const char* list);
void Player_CancelResearch(unsigned int player, const char* list);
bool Player_CanResearch(unsigned int player, const char* name);
bool Player_HasResearch(unsigned int player, const char* name);
bool Player_HasResearchPrequisitesToBuild(unsigned int player, const char* type);
bool Player_IsResearching(unsigned int player);
bool Player_HasSubsystem(unsigned int player, const char* type);
void Player_RestrictResearchOption(unsigned int player, const char* list);
void Player_UnrestrictResearchOption(unsigned int player, const char* list);
bool Player_ResearchOptionIsRestricted(unsigned int player, const char* name);
void Player_GrantResearchOption(unsigned int player, const char* list);
bool Player_ResearchOptionIsComplete(unsigned int player, const char* name);
void Player_RestrictBuildOption(unsigned int player, const char* list);
void Player_UnrestrictBuildOption(unsigned int player, const char* list);
bool Player_BuildOptionIsRestricted(unsigned int player, const char* type);
int Player_GetResearchCost(unsigned int player, const char* name);
void Player_SetResearchCost(unsigned int player, const char* name, int cost);
void Player_GrantAllResearch(unsigned int player);
void Player_RestrictAllResearch(unsigned int player, bool unused);
bool Player_HasQueuedResearch(unsigned int player, const char* name);
bool Player_HasQueuedBuild(unsigned int player, const char* type);
void Player_PauseBuildQueues(unsigned int player);
void Player_UnpauseBuildQueues(unsigned int player);
bool Player_HasShipWithBuildQueue(unsigned int player);

// ---- Races and static data (LuaPlayerRace.cpp); none traces ------------------------------------
unsigned int Race_GetCount();
const char* Race_GetPrefix(unsigned int race);
const char* Race_GetName(unsigned int race);
bool Race_DoesHaveTag(unsigned int race, const char* tag);
const char* Race_GetString(unsigned int race, const char* key, const char* fallback);
float Race_GetNumber(unsigned int race, const char* key, float fallback);
bool Ent_DoesHaveTag(const char* type, const char* tag);
const char* Ent_GetStaticString(const char* type, const char* key, const char* fallback);
float Ent_GetStaticNumber(const char* type, const char* key, float fallback);
bool PlayerRace_DoesHaveTag(unsigned int player, const char* tag);
const char* PlayerRace_GetString(unsigned int player, const char* key, const char* fallback);
float PlayerRace_GetNumber(unsigned int player, const char* key, float fallback);

// The binding of every function above into a state (LuaPlayer.cpp, LuaPlayerResearch.cpp and
// LuaPlayerRace.cpp each bind their own).
void BindResources(LuaConfig& state, LuaLibrary& library);
void BindResearch(LuaConfig& state, LuaLibrary& library);
void BindRaces(LuaConfig& state, LuaLibrary& library);

}  // namespace luaplayer
