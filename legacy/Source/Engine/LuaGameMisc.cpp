/*
 * Backs the functions that key bindings and interface scripts call during a game. Many of them
 * look up their manager, screen or player at the moment of the call and quietly do nothing when it
 * is absent. Pausing, alliances and strike groups are not applied here but go out through the send
 * functions, with player indices saying whom they concern. The helpers at the top answer who the
 * local player is and what kind of game runs, and the seams namespace passes some of them on to
 * other code. Register ties the names to a Lua state; the two variables below carry over from call
 * to call until Reset clears them.
 */
#include "Source/Engine/LuaGameMisc.h"

#include <cfloat>
#include <string>

#include "Source/Camera/CameraControl.h"
#include "Source/Engine/CameraCommand.h"
#include "Source/Engine/CameraTuningPan.h"
#include "Source/Engine/Command.h"
#include "Source/Engine/EngineBurn.h"
#include "Source/Engine/Ent/Pebble/PebbleDistribution.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/FamilyListMgr.h"
#include "Source/Engine/FinalBuildMenu.h"
#include "Source/Engine/Graphics/AutoLOD.h"
#include "Source/Engine/recorder.h"
#include "Source/Engine/LuaGameMiscSeams.h"
#include "Source/Engine/MainUI.h"
#include "Source/Engine/Menus/MenuSupport.h"
#include "Source/Engine/NavLightManager.h"
#include "Source/Engine/Network/SyncChecking.h"
#include "Source/Engine/NewResearchMenu.h"
#include "Source/Engine/OrderSending.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/SelectionPredicates.h"
#include "Source/Engine/Selector.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/SimVis/LodFX.h"
#include "Source/Engine/SquadronList.h"
#include "Source/Engine/TacticalOverlay.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/gameSettings.h"
#include "Source/Engine/mainuiRender.h"
#include "Source/Render/Objects/LightManager.h"
#include "Source/Render/Objects/Mesh.h"
#include "Source/Render/Objects/MeshInstance.h"
#include "Source/Saga/Saga.h"
#include "Source/SoundManager/SoundManager.h"
#include "Source/UserInterface/NewUIScreen.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "src/Shared/Cross/Localizer/Localizer.h"
#include "src/Shared/Cross/LuaConfig/LuaBinding.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace {

// 0 stands for no choice yet: SelectNextIdleHarvester then takes the first idle ship instead of
// looking for a successor.
uint32_t g_rememberedHarvester = 0;
bool g_fastForward = false;

// Gives GR_NONE until the settings have started, so a comparison with a real kind of game simply
// fails and Instance is not used too early.
GameSettings::GameRubric MiscRubric()
{
    return GameSettings::Started() ? GameSettings::Instance()->getGameRubric() : GameSettings::GR_NONE;
}

bool MiscIsMultiplayer() { return MiscRubric() == GameSettings::GR_MULTIPLAYER; }

bool MiscIsPlayback() { return Recorder::i()->getMode() == Recorder::Mode_Playback; }

// The local player is the universe's current one, as for every order this interface sends.
Player* MiscLocalPlayer() { return universe != nullptr ? universe->getCurrentPlayer() : nullptr; }

// Without a local player the answer is 0, the same as for the player in slot 0. A caller that must
// tell the two apart tests MiscLocalPlayer first, as pause does.
uint32_t MiscLocalPlayerIndex()
{
    const Player* local = MiscLocalPlayer();
    return local != nullptr ? static_cast<uint32_t>(local->getPlayerIndex()) : 0u;
}

// The squadrons of the selected objects.
SquadronList MiscSelectedSquadrons()
{
    // Stays empty without a selector, which the strike-group calls read as nothing to send.
    SquadronList list;
    if (Selector* selector = LuaGameMiscSeams::TheSelector())
        list.convert(selector->getSelected());
    return list;
}

// Gives -1 both for an unknown name and when there is no family list. Callers test for index >= 0
// before casting to unsigned, since -1 would become 4294967295.
int32_t MiscFamilyIndex(const char* name)
{
    // A name that is no family is passed over quietly: a key binding's typo is no fatal report.
    FamilyListMgr* families = FamilyListMgr::instance();
    return families != nullptr && families->displayFamily.DoesExist(name) ? families->displayFamily.GetFamilyIndex(name)
                                                                          : -1;
}

// Idle for the harvester shortcut: an active command of type 0 (idle) or 8 (parade); a ship with
// no active command is not idle.
bool MiscIdle(const Ship* ship)
{
    const Command* command = ship->getActiveCommand();
    if (command == nullptr)
        return false;
    const int32_t type = static_cast<int32_t>(command->getCommandType());
    return type == 0 || type == 8;
}

}  // namespace

namespace LuaGameMiscSeams {

bool IsMultiplayer() { return MiscIsMultiplayer(); }
bool IsPlayback() { return MiscIsPlayback(); }
Player* LocalPlayer() { return MiscLocalPlayer(); }
// A reference to the variable itself, so a caller can change the flag in place; within this file
// only Reset writes it.
bool& FastForward() { return g_fastForward; }

}  // namespace LuaGameMiscSeams

namespace LuaGameMisc {

void maxActiveLights(unsigned long count)
{
    if (LightManager* lights = LightManager::i())
        lights->setMaxActiveLights(count);
}

void toggleEngineBurns(bool on)
{
    if (EngineBurnManager* burns = EngineBurnManager::i())
        burns->setEnabled(on);
}

void toggleGreebles(bool on) { objectToggleGreebles(on); }
void setGreebleTol(float tolerance) { objectGreebleTol(tolerance); }
void setDetailLevel(float level) { objectDetailLevel(level); }
void setMinLOD(float lod) { objectMinLOD(lod); }

// Gives 0 also when there is no sync checker, so a script cannot tell that apart from level 0.
int getSyncCheckingLevel() { return g_syncChecking != nullptr ? static_cast<int>(g_syncChecking->getLevel()) : 0; }

void statMon(bool on) { muiShowStatMon(on); }
void statMonLog(bool on) { muiLogStatMon(on); }
void debugRegionMode(bool) {}

void persistentFeedback(bool on)
{
    // The switch travels as the command's first argument, 1 for on and 0 for off; without an
    // interface the call is dropped and not remembered.
    if (MainUI::isCreated())
        MainUI::i()->uiCommand(23, on ? 1 : 0, 0);
}

// The local player asks the first human player of that (localised) name for an alliance: an
// alliance order of action 0 from the local player to that player; none to itself.
void proposeAlliance(const char* playerName)
{
    wchar_t resolved[4096] = {};
    // A name that cannot be resolved ends the call here, before any slot is compared, so no order
    // goes out.
    if (playerName == nullptr || !Localizer::ConvertLocIDToLocalized(playerName, resolved, 4096))
        return;
    const GameSettings* settings = GameSettings::Instance();
    if (settings == nullptr)
        return;
    // Held as a wide string so that the test against a slot's name compares contents, exactly and
    // with case.
    const std::wstring wanted(resolved);
    const uint32_t local = MiscLocalPlayerIndex();
    for (uint32_t slot = 0; slot < settings->getMaxPlayers(); ++slot) {
        const GameSettings::PlayerSlot& entry = settings->slot(slot);
        if (entry.type != GameSettings::PST_Human || entry.name != wanted)
            continue;
        // The first match ends the search even when it is the local player. With the local player
        // in slot 0 and a human of the same name in slot 3, nothing is sent.
        if (slot != local)
            sendAlliance(0, local, slot);
        return;
    }
}

// Sends one order in each direction, so that both players have asked for the alliance;
// proposeAlliance sends the same action 0 one way only.
void setAlliance(unsigned long a, unsigned long b)
{
    sendAlliance(0, static_cast<uint32_t>(a), static_cast<uint32_t>(b));
    sendAlliance(0, static_cast<uint32_t>(b), static_cast<uint32_t>(a));
}

// A single order of action 1 from the first player to the second, not a pair as in setAlliance.
void breakAlliance(unsigned long a, unsigned long b)
{
    sendAlliance(1, static_cast<uint32_t>(a), static_cast<uint32_t>(b));
}

void sharedVision(unsigned long a, unsigned long b, bool on)
{
    // Action 2 switches sharing on and 3 switches it off. The order runs one way, from a to b; the
    // opposite direction takes a second call with the players exchanged.
    sendAlliance(on ? 2u : 3u, static_cast<uint32_t>(a), static_cast<uint32_t>(b));
}

void pause(bool on)
{
    // The test keeps the index 0 that MiscLocalPlayerIndex gives without a player from going out
    // as if slot 0 had asked for the pause.
    if (MiscLocalPlayer() != nullptr)
        sendPauseUniverse(on, MiscLocalPlayerIndex());
}

void formStrikeGroup(unsigned long kind)
{
    // The order names the squadrons, not the selection, so what the player selects after the call
    // has no bearing on who joins.
    const SquadronList joining = MiscSelectedSquadrons();
    if (!joining.empty())
        sendFormStrikeGroup(joining, static_cast<uint32_t>(kind), MiscLocalPlayerIndex());
}

void leaveStrikeGroup()
{
    const SquadronList leaving = MiscSelectedSquadrons();
    if (!leaving.empty())
        sendLeaveStrikeGroup(leaving, MiscLocalPlayerIndex());
}


void SetTOSettings(unsigned long flags)
{
    if (TacticalOverlay* overlay = TacticalOverlay::i())
        overlay->setCurrentSwitches(static_cast<uint32_t>(flags));
}

// Works flag by flag through setSwitch, while SetTOSettings hands its value to setCurrentSwitches;
// the two are not mirror images of each other.
void ClearTOSettings(unsigned long flags)
{
    if (TacticalOverlay* overlay = TacticalOverlay::i())
        overlay->setSwitch(static_cast<uint32_t>(flags), false);
}

// One key serves two menus: an active research menu takes the choice, otherwise the build menu
// does and is opened if need be. While the screen "InGameMenu" is active the key does nothing.
void SelectBuildFacility(const char* family)
{
    if (family == nullptr)
        return;
    if (UI::NewUIScreen* menu = LuaGameMiscSeams::FindScreen("InGameMenu"); menu != nullptr && menu->IsActive())
        return;
    // Only this exact spelling asks for everything; "all" in lower case is looked up as a family
    // name like any other.
    const bool all = std::string(family) == "All";
    if (UI::NewResearchMenu* research = UI::NewResearchMenu::ms_researchMenu;
        research != nullptr && research->IsActive()) {
        if (all) {
            research->SelectShowAll();
        } else if (const int32_t index = MiscFamilyIndex(family); index >= 0) {
            research->SelectFacility(static_cast<uint32_t>(index));
        }
        // Leaves even when the family was unknown, so a mistyped name does not open the build menu
        // while research is showing.
        return;
    }
    UI::FinalBuildMenu* build = UI::FinalBuildMenu::ms_buildMenu;
    if (build == nullptr)
        return;
    // Opened before the family is looked up, so an unknown or unbuildable family still brings up
    // the menu, only without a facility being selected here.
    if (!build->IsActive())
        UI::FinalBuildMenu::Toggle();
    if (all) {
        build->SelectShowAll();
        return;
    }
    const int32_t index = MiscFamilyIndex(family);
    // The build menu is also asked whether the family can be built; the research branch above
    // selects any family that exists.
    if (index >= 0 && build->CanBuildDisplayFamily(static_cast<uint32_t>(index)))
        build->SelectFacility(static_cast<uint32_t>(index));
}

void LOD_SetEnabled(bool on) { AutoLOD::Pass().enabled = on; }

// The pass is given a time per frame, not a rate: 50 frames a second become 0.02 seconds. A rate
// of 0 or below becomes FLT_MAX, which avoids the division by zero and sets a target that any real
// frame meets.
void LOD_SetDesiredFPS(float rate) { AutoLOD::Pass().targetFrameTime = rate > 0.0f ? 1.0f / rate : FLT_MAX; }

void LOD_SetAllowGreebles(bool allow) { AutoLOD::Pass().allowGreebles = allow; }

// The first screen is only a guard: it must exist and be inactive, or nothing happens. The second
// one is the screen that gets switched.
void UI_ToggleScreenGameRubrick(const char* screen, const char* other, int, int kinds)
{
    UI::NewUIScreen* first = LuaGameMiscSeams::FindScreen(screen);
    if (first == nullptr || first->IsActive())
        return;
    const GameSettings::GameRubric rubric = MiscRubric();
    // The bits of `kinds` are not the rubric's own values, so each kind is matched by hand. A
    // value of 5 (1 + 4) accepts skirmish and multiplayer; with GR_NONE nothing matches, not even
    // for gr_all.
    const bool matches = ((kinds & gr_multiplayer) != 0 && rubric == GameSettings::GR_MULTIPLAYER) ||
                         ((kinds & gr_campaign) != 0 && rubric == GameSettings::GR_CAMPAIGN) ||
                         ((kinds & gr_skirmish) != 0 && rubric == GameSettings::GR_SKIRMISH);
    UI::NewUIScreen* target = LuaGameMiscSeams::FindScreen(other);
    if (!matches || target == nullptr)
        return;
    if (target->IsActive())
        UI::NewUIScreenManager::i()->DeactivateScreen(target);
    else
        UI::NewUIScreenManager::i()->ActivateScreen(target, UI::ST_Add);
}

// The direction's block flag becomes "not on": 1 lets the camera pan that way, 0 stops it.
void Camera_PanCmd(int on, int direction)
{
    // Only directions 0 to 5 reach the camera; any other number from a script is ignored.
    if (direction >= 0 && direction <= 5)
        cameraSetPanState(direction, on != 0);
}

void Enable_Pebble_Distribution(int value) { EnablePebbleDistribution(value); }

// Steps through the idle harvesters one per call and brings camera and selection to the chosen
// one. With ships 11, 12 and 15 in the list, all idle, and 12 remembered, the call picks 15 and
// the next one wraps round to 11.
void SelectNextIdleHarvester()
{
    const Player* player = MiscLocalPlayer();
    if (player == nullptr)
        return;
    int32_t ability = 6;  // harvesting
    Selection able(1u << SF_Unwatched);
    // The list holds every awake ship that passes the ability test, busy ones included. Idleness
    // is tested index by index below, so an index is not a count of idle ships.
    player->getAwakeShips().getElementsParam(selShipIsCurrentlyAble, &ability, able);
    const uint32_t count = able.count();
    // Null for an entry that is no ship as well as for a busy ship, so the loops below skip both
    // alike.
    auto idleAt = [&able](uint32_t i) -> Ship* {
        Ship* ship = able[i]->getShipPtr();
        return ship != nullptr && MiscIdle(ship) ? ship : nullptr;
    };
    Ship* pick = nullptr;
    if (g_rememberedHarvester == 0) {
        for (uint32_t i = 0; i < count && pick == nullptr; ++i)
            pick = idleAt(i);
    } else {
        Ship* lastIdle = nullptr;
        Ship* remembered = nullptr;
        for (uint32_t i = 0; i < count && pick == nullptr; ++i) {
            Ship* ship = idleAt(i);
            if (ship == nullptr)
                continue;
            if (remembered != nullptr) {
                pick = ship;  // the next idle ship after the remembered one
                break;
            }
            // Noted before the id is compared, so that it ends as the last idle ship when the
            // remembered one is gone or busy. With 11 and 15 idle and 12 remembered, 15 is chosen.
            lastIdle = ship;
            if (ship->getID() != g_rememberedHarvester)
                continue;
            remembered = ship;
            // The wrap to the front needs the remembered ship to be the last of the whole list,
            // busy ships included. With 11 idle, 12 remembered and a busy 15 behind it, there is
            // no wrap and 12 is picked again.
            if (i + 1 == count) {
                for (uint32_t j = 0; j < count && pick == nullptr; ++j)
                    pick = idleAt(j);
            }
        }
        // No idle ship after the remembered one: it is chosen again; no idle ship bears the
        // remembered id: the last idle ship of the list.
        if (pick == nullptr)
            pick = remembered != nullptr ? remembered : lastIdle;
    }
    // With no idle harvester the remembered id, the camera and the selection all stay as they
    // were.
    if (pick == nullptr)
        return;
    g_rememberedHarvester = pick->getID();
    if (g_pCameraCommand != nullptr)
        g_pCameraCommand->focus(pick, true, false);
    if (Selector* selector = LuaGameMiscSeams::TheSelector())
        selector->moveToSelected(pick);
}

uint32_t RememberedHarvester() { return g_rememberedHarvester; }
bool FastForwarding() { return g_fastForward; }

// Clears only this file's two variables; switches already passed on to the light manager, the
// overlay or the level-of-detail pass keep their values.
void Reset()
{
    g_rememberedHarvester = 0;
    g_fastForward = false;
}

}  // namespace LuaGameMisc

// The one name serves as the Lua name and as the function in LuaGameMisc, so the two cannot
// differ. The usage text is a separate string to be kept in step by hand, and a variable called
// `state` must be in scope.
#define QV_GAMEMISC_BIND(name, usage) StoreLuaBindingObj(state, LuaBinding::Bind(&state, #name, usage, LuaGameMisc::name))

bool LuaGameMiscLib::Register(LuaConfig& state)
{
    // The lambda holds the state by reference, so it must not run after that state is gone.
    m_globals.Add(state, [&state] {
        LuaGameMiscSeams::SetNumbers(state);
    });

    // The header's kFunctionCount is the number of these bindings, 52; adding or removing one
    // means changing it as well.
    QV_GAMEMISC_BIND(Saga_Reload, "Saga_Reload()");
    QV_GAMEMISC_BIND(Saga_ReloadFile, "Saga_ReloadFile(file)");
    QV_GAMEMISC_BIND(showNISDebug, "showNISDebug(on)");
    QV_GAMEMISC_BIND(greebleAlphaInterp, "greebleAlphaInterp(on)");
    QV_GAMEMISC_BIND(toggleNavLights, "toggleNavLights(on)");
    QV_GAMEMISC_BIND(maxActiveLights, "maxActiveLights(n)");
    QV_GAMEMISC_BIND(cameraCollision, "cameraCollision(on)");
    QV_GAMEMISC_BIND(toggleEngineBurns, "toggleEngineBurns(on)");
    QV_GAMEMISC_BIND(toggleGreebles, "toggleGreebles(on)");
    QV_GAMEMISC_BIND(setGreebleTol, "setGreebleTol(tolerance)");
    QV_GAMEMISC_BIND(setDetailLevel, "setDetailLevel(level)");
    QV_GAMEMISC_BIND(setMinLOD, "setMinLOD(lod)");
    QV_GAMEMISC_BIND(setOutOfSync, "setOutOfSync(value)");
    QV_GAMEMISC_BIND(getSyncCheckingLevel, "getSyncCheckingLevel()");
    QV_GAMEMISC_BIND(statMon, "statMon(on)");
    QV_GAMEMISC_BIND(statMonLog, "statMonLog(on)");
    QV_GAMEMISC_BIND(debugRegionMode, "debugRegionMode(on)");
    QV_GAMEMISC_BIND(persistentFeedback, "persistentFeedback(on)");
    QV_GAMEMISC_BIND(proposeAlliance, "proposeAlliance(playerName)");
    QV_GAMEMISC_BIND(setAlliance, "setAlliance(playerA, playerB)");
    QV_GAMEMISC_BIND(breakAlliance, "breakAlliance(playerA, playerB)");
    QV_GAMEMISC_BIND(sharedVision, "sharedVision(playerA, playerB, on)");
    QV_GAMEMISC_BIND(pause, "pause(on)");
    QV_GAMEMISC_BIND(formStrikeGroup, "formStrikeGroup(kind)");
    QV_GAMEMISC_BIND(leaveStrikeGroup, "leaveStrikeGroup()");
    QV_GAMEMISC_BIND(gamemisc_dumprules, "gamemisc_dumprules()");
    QV_GAMEMISC_BIND(Sound_Reload, "Sound_Reload()");
    QV_GAMEMISC_BIND(Sound_ToggleMusic, "Sound_ToggleMusic()");
    QV_GAMEMISC_BIND(Sound_ToggleSpeech, "Sound_ToggleSpeech()");
    QV_GAMEMISC_BIND(Create360Screenshots, "Create360Screenshots()");
    QV_GAMEMISC_BIND(SetTOSettings, "SetTOSettings(flags)");
    QV_GAMEMISC_BIND(ClearTOSettings, "ClearTOSettings(flags)");
    QV_GAMEMISC_BIND(SelectBuildFacility, "SelectBuildFacility(familyName)");
    QV_GAMEMISC_BIND(SendBuildOrder, "SendBuildOrder(index)");
    QV_GAMEMISC_BIND(SendCancelShipOrder, "SendCancelShipOrder()");
    QV_GAMEMISC_BIND(SendCancelSubSystemOrder, "SendCancelSubSystemOrder()");
    QV_GAMEMISC_BIND(SendPauseShipOrder, "SendPauseShipOrder()");
    QV_GAMEMISC_BIND(SendPauseSubSystemOrder, "SendPauseSubSystemOrder()");
    QV_GAMEMISC_BIND(RecorderSwitchPlayer, "RecorderSwitchPlayer()");
    QV_GAMEMISC_BIND(RecorderPauseUniverse, "RecorderPauseUniverse(on)");
    QV_GAMEMISC_BIND(RecorderFastForwardToggle, "RecorderFastForwardToggle()");
    QV_GAMEMISC_BIND(LOD_SetEnabled, "LOD_SetEnabled(on)");
    QV_GAMEMISC_BIND(LOD_SetDesiredFPS, "LOD_SetDesiredFPS(fps)");
    QV_GAMEMISC_BIND(LOD_SetAllowGreebles, "LOD_SetAllowGreebles(on)");
    QV_GAMEMISC_BIND(LODFX_ForceFull, "LODFX_ForceFull(on)");
    QV_GAMEMISC_BIND(UI_ToggleScreenGameRubrick, "UI_ToggleScreenGameRubrick(screen, other, n, kinds)");
    QV_GAMEMISC_BIND(Camera_PanCmd, "Camera_PanCmd(on, direction)");
    QV_GAMEMISC_BIND(Enable_Pebble_Distribution, "Enable_Pebble_Distribution(n)");
    QV_GAMEMISC_BIND(Pebble_Distribute, "Pebble_Distribute()");
    QV_GAMEMISC_BIND(SelectNextIdleHarvester, "SelectNextIdleHarvester()");
    QV_GAMEMISC_BIND(ClearSelectedFromControlGroups, "ClearSelectedFromControlGroups()");
    QV_GAMEMISC_BIND(ClearAllControlGroups, "ClearAllControlGroups()");
    return true;
}

#undef QV_GAMEMISC_BIND
