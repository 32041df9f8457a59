// The mission scripts' universe library "luauniverse": game time and players, alliances, script
// waits, pause and slow motion, the local interface's permissions, fades and move disc (through the
// view's hooks, SagaHooks.h), event pointers, volumes, the deterministic random numbers (stream 10),
// type and research identities, the reactive fleet's figures, preloading, world bounds and
// resources, and the current rules and level. Unknown names are traced on "Universe".
//
// One library object for the program, added to the library manager by `EnsureRegistered` (the
// game's Lua start-up and the mission-script host call it). Game thread only, inside the simulation
// tick. Apart from `Universe_CurrentPlayer` and the interface, fade and move-disc functions, which
// touch the local presentation only, every function acts alike on every peer.
#pragma once

#include <cstdint>

#include "Source/Mathlib/vector3.h"
#include "Source/Mathlib/vector4.h"
#include "Source/Saga/PositionAndCoordsysResult.h"
#include "src/Shared/Cross/LuaConfig/LuaLibrary.h"

class LuaUniverseLib : public LuaLibrary {
public:
    static LuaUniverseLib& instance();
    // Adds the library under "luauniverse" unless a library of that name is there already.
    static void EnsureRegistered();

    // The MUI_ and RULEFORMAT_ constants, then the functions.
    bool Register(LuaConfig& state) override;
    void DeRegister(LuaConfig& state) override;

private:
    // What both editions' lists hold: the interface's command numbers (MUI_), and the functions
    // both bind, each edition's own version where they differ.
    void SetCommandNumbers(LuaConfig& state);
    void BindCommon(LuaConfig& state);
};

namespace luauniverse {

float Universe_GameTime();
// The local player's index: differs between peers.
int Universe_CurrentPlayer();
int Universe_PlayerCount();
// An index that is not a player (a negative one counts as too large) is traced.
bool AreAllied(int first, int second);
void SetAlliance(int first, int second);
void BreakAlliance(int first, int second);
// A new timer's id, growing; 0 while the universe skips a scripted sequence.
unsigned int Wait_Start(float seconds);
// True when the timer's time is up (or it names no timer).
bool Wait_End(unsigned int id);
// Nothing in the multiplayer rules format.
void Universe_Pause(bool pause, float seconds);
void Universe_SlowDown(float speed, float seconds);
void Universe_SetAvoidance(bool on);
// Stores the skip-enabled value and ends skipping; a fade under way goes back when it was 1.
void Universe_EnableSkip(int value);
void Universe_NebulaDelete(const char* name, float seconds);
void Universe_AllowPlayerOrders(bool on);
void Universe_AllowClicks(bool on);
void Universe_AllowSelect(bool on);
// Command 0 (cancel) is refused with a trace.
void Universe_EnableCmd(bool on, unsigned int command);
bool Universe_IsMovePadActive();
bool Universe_MoveRestrictToVolume(bool on, const char* volume);
float Universe_GetCurrentMoveHeight();
void Universe_Fade(float level, float seconds);
void Universe_FadeColour(vector4 colour);
int Universe_RulesFormat();
bool Universe_RulesHasTag(const char* tag);
const char* Universe_RulesName();
void FOW_ForceUpdate();
// Event pointers: the object's id (0 when none); a negative radius is traced and becomes 0.
unsigned int EventPointer_AddEntGroup(const char* group, unsigned int colour, float radius);
unsigned int EventPointer_AddVolume(const char* volume, unsigned int colour, float radius);
unsigned int EventPointer_AddSubSystemFromEntGroup(const char* subsystem, const char* group, unsigned int colour,
                                                   float radius);
void EventPointer_Remove(unsigned int id);
// Both draw from the deterministic stream 10 except for an empty range.
float RandomRange(float low, float high);
unsigned int RandomIntMax(unsigned int count);
unsigned int GetShipId(const char* name);
unsigned int GetSubSystemId(const char* name);
unsigned int GetResearchId(const char* name);
// The reactive fleet's figures; 0 outside a game.
float GetReactiveFleetSizeInRU();
float GetReactiveFleetExtraRU();
float GetActualPlayerFleetSizeInRU();
float GetActualPlayerFleetExtraRU();
float GetMultiplierForExtraShips();
float GetMultiplierForExtraRU();
void Preload_Ship(const char* type);
void SetStartFleetSuffix(const char* suffix);
void Volume_AddSphere(const char* name, vector3 centre, float radius);
// A box from centre - size / 2 to centre + size / 2 on each axis.
void Volume_AddCube(const char* name, vector3 centre, float size);
// Kills the first awake volume of exactly that name.
bool Volume_Delete(const char* name);
// {1 or 0, position, orientation rows} of the point volume of that name.
PositionAndCoordsysResult Volume_GetPoint(const char* name);
vector3 Volume_GetPosition(const char* name);
vector3 Universe_GetWorldBounds();
vector3 Universe_ClipToWorldBounds(vector3 point);
int Universe_GetWorldResources();
void setRecoverCostOnDestroy(bool recover);
// Nil when the game has no level.
const char* getCurrentLevelName();

}  // namespace luauniverse
