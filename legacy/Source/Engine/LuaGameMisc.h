// This edition's script library "luagamemisc": what the interface scripts and key bindings of a
// running game call that fits no other library (mission-script reloads, render and level-of-detail
// switches with the greeble switches, alliances, pausing, strike groups, the tactical overlay's
// settings, build and research menu shortcuts, recorded-game controls, camera panning, pebbles and
// control groups). Alliance, pause and strike-group calls go out as orders; the kind of game is the
// settings' rubric (1 campaign, 2 skirmish, 3 multiplayer). Only getSyncCheckingLevel gives Lua a
// value back.
//
// Its state: the id of the harvester chosen last by SelectNextIdleHarvester (an id, so that a ship
// destroyed meanwhile is simply not found again), the playback's fast-forward flag, and the
// statistics monitor's two switches (shown, logged), plain booleans that this edition's in-game
// debug display has yet to read. The detail level and minimum level of detail go to the render
// objects' program-wide tweaks, the light count to the light manager.
#pragma once

#include <cstdint>

#include "Source/Engine/LuaTools/LuaLibraryGlobals.h"
#include "src/Shared/Cross/LuaConfig/LuaLibrary.h"

#define LUALIB_GAMEMISC "luagamemisc"

namespace LuaGameMisc {

// The game kinds of UI_ToggleScreenGameRubrick (bits of its last argument).
enum GameRubric : int32_t { gr_skirmish = 1, gr_campaign = 2, gr_multiplayer = 4, gr_all = 7 };

void Saga_Reload();
void Saga_ReloadFile(const char* file);
void showNISDebug(bool on);
void greebleAlphaInterp(bool on);
void toggleNavLights(bool on);
void maxActiveLights(unsigned long count);
void cameraCollision(bool on);
void toggleEngineBurns(bool on);
void toggleGreebles(bool on);
void setGreebleTol(float tolerance);
void setDetailLevel(float level);
void setMinLOD(float lod);
void setOutOfSync(int value);
int getSyncCheckingLevel();
void statMon(bool on);
void statMonLog(bool on);
void debugRegionMode(bool on);
void persistentFeedback(bool on);
void proposeAlliance(const char* playerName);
void setAlliance(unsigned long a, unsigned long b);
void breakAlliance(unsigned long a, unsigned long b);
void sharedVision(unsigned long a, unsigned long b, bool on);
void pause(bool on);
void formStrikeGroup(unsigned long kind);
void leaveStrikeGroup();
void gamemisc_dumprules();
void Sound_Reload();
void Sound_ToggleMusic();
void Sound_ToggleSpeech();
void Create360Screenshots();
void SetTOSettings(unsigned long flags);
void ClearTOSettings(unsigned long flags);
void SelectBuildFacility(const char* family);
void SendBuildOrder(unsigned long index);
void SendCancelShipOrder();
void SendCancelSubSystemOrder();
void SendPauseShipOrder();
void SendPauseSubSystemOrder();
void RecorderSwitchPlayer();
void RecorderPauseUniverse(bool on);
void RecorderFastForwardToggle();
void LOD_SetEnabled(bool on);
void LOD_SetDesiredFPS(float rate);
void LOD_SetAllowGreebles(bool allow);
void LODFX_ForceFull(bool on);
void UI_ToggleScreenGameRubrick(const char* screen, const char* other, int unused, int kinds);
void Camera_PanCmd(int on, int direction);
void Enable_Pebble_Distribution(int value);
void Pebble_Distribute();
void SelectNextIdleHarvester();
void ClearSelectedFromControlGroups();
void ClearAllControlGroups();

// The library's state, for the interface and for tests; Reset puts it back to its start.
uint32_t RememberedHarvester();
bool FastForwarding();
void Reset();
// The number of functions the library binds.
constexpr int kFunctionCount = 52;

}  // namespace LuaGameMisc

class LuaGameMiscLib : public LuaLibrary {
public:
    LuaGameMiscLib();
    ~LuaGameMiscLib() override;
    bool Register(LuaConfig& state) override;
    void DeRegister(LuaConfig& state) override;
    // The one instance, in the library registry from its first use to the program's end.
    static LuaGameMiscLib& instance();

private:
    LuaGameMiscLib(const LuaGameMiscLib&) = delete;
    LuaGameMiscLib& operator=(const LuaGameMiscLib&) = delete;
    LuaGameMiscLib(LuaGameMiscLib&&) = delete;
    LuaGameMiscLib& operator=(LuaGameMiscLib&&) = delete;

    LuaLibraryGlobals m_globals;
};
