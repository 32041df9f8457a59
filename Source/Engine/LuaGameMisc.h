// The script library "luagamemisc": the game commands the in-game interface scripts and key-binding
// scripts call that fit no other library (alliances, pause, the tactical overlay's switches, strike
// groups, build-menu hot keys, selection commands, camera pan keys, recorded-game playback, game
// speed) and a set of tuning and debugging switches. Every function gives nothing back to Lua.
//
// Its state: the object id of the harvester picked last by SelectNextIdleHarvester (an id, not a
// pointer, so that a ship destroyed meanwhile is simply not found again) and the fast-forward flag
// of recorded-game playback.
#pragma once

#include <cstdint>

#include "Source/Engine/LuaTools/LuaLibraryGlobals.h"
#include "src/Shared/Cross/LuaConfig/LuaLibrary.h"

#define LUALIB_GAMEMISC "luagamemisc"

namespace LuaGameMisc {

// Game rubrics of UI_ToggleScreenGameRubrick.
enum GameRubric : int32_t { gr_skirmish = 1, gr_campaign = 2, gr_multiplayer = 4, gr_all = 7 };

// ---- game commands ----
void proposeAlliance(const char* playerName);
void setAlliance(int a, int b);
void breakAlliance(int a, int b);
void sharedVision(int a, int b, bool on);
void pause(bool on);
void SetTOSettings(unsigned long flags);
void ClearTOSettings(unsigned long flags);
void formStrikeGroup(const char* formation);
void leaveStrikeGroup();
void leaveStrikeGroupAlt(int value);
void SelectBuildFacility(const char* family);
void SendBuildOrder(unsigned long index);
void SendCancelShipOrder();
void SendCancelSubSystemOrder();
void SendPauseShipOrder();
void SendPauseSubSystemOrder();
void SelectNextIdleHarvester();
void ClearSelectedFromControlGroups();
void ClearAllControlGroups();
void SelectAllOwnedShips();
void Camera_PanCmd(int flag, int index);
void UI_ToggleScreenGameRubrick(const char* guard, const char* screen, int ignored, int rubrics);
void persistentFeedback(bool on);

// ---- playback and speed ----
void RecorderSwitchPlayer();
void RecorderPauseUniverse(bool on);
void RecorderFastForwardToggle();
void setAutoPause(int value);
void TurboEnable(int n);
void SetTurboSpeed(float factor);

// ---- tuning and debugging switches ----
void OutputCameraInformation(bool on);
void showSelection(bool on);
void Enable_Pebble_Distribution(int guard);
void Pebble_Distribute();
void gfxPerf_DisplayScale(float scale);
void gfxPerf_DisplayCommand(const char* command);
void gamemisc_dumprules();
void Saga_Reload();
void Saga_ReloadFile(const char* file);
void showNISDebug(bool on);
void setOutOfSync(int value);
void getSyncCheckingLevel();
void statMon(bool on);
void statMonLog(bool on);
void toggleForceBallistics(bool on);
void toggleLogBallistics(bool on);
void Sound_Reload();
void Sound_ToggleMusic();
void Sound_ToggleSpeech();
void debugRegionMode(int mode);
void greebleAlphaInterp(bool on);
void toggleNavLights(bool on);
void maxActiveLights(unsigned long count);
void toggleEngineBurns(bool on);
void setDetailLevel(float level);
void setMinLOD(float lod);
void LOD_SetEnabled(bool on);
void LOD_SetDesiredFPS(float rate);
void LOD_SetAllowGreebles(bool allow);
void LODFX_ForceFull(bool on);
void SetTacticalDotScale(float scale);
void camAction_LoadActions(const char* file, bool clearFirst);
void camAction_SetActionRate(float rate);
void camAction_PlayAction(const char* name);
void camAction_StopAction();
void camAction_EnableMirroring(int value);
void cameraCollision(bool on);
void Create360Screenshots();
void lawnmower_MowTheLawn(int kind);

// The library's state, for the interface and for tests: the id of the harvester picked last (0:
// none yet) and the playback's fast-forward flag; Reset puts both back to their start.
uint32_t RememberedHarvester();
bool FastForwarding();
void Reset();
// The number of functions the library binds.
constexpr int kFunctionCount = 68;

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
    LuaLibraryGlobals m_globals;
};
