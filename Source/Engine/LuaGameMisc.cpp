/*
 * Carries out the game, selection, interface and tuning commands that scripts call, and binds them
 * to their Lua names in Register at the end. The helpers in the first unnamed namespace find the
 * local player, the selected squadrons and the kind of game; many commands ask them first and
 * quietly do nothing when something they need is absent. Pause and strike-group orders go out
 * through the send functions with the local player's index, while camera, menu and detail settings
 * act directly on their managers. The two variables below outlast single calls until Reset; the
 * fast-forward flag is also reachable through LuaGameMiscSeams.
 */
#include "Source/Engine/LuaGameMisc.h"

#include <cwchar>
#include <string>

#include "Source/Camera/CameraControl.h"
#include "Source/Engine/Alliance.h"
#include "Source/Engine/BuildQueue.h"
#include "Source/Engine/CameraCommand.h"
#include "Source/Engine/CameraQV.h"
#include "Source/Engine/CameraTuning.h"
#include "Source/Engine/Command.h"
#include "Source/Engine/DotManager.h"
#include "Source/Engine/EngineBurn.h"
#include "Source/Engine/Ent.h"
#include "Source/Engine/Ent/Pebble/Pebble.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/FamilyListMgr.h"
#include "Source/Engine/FinalBuildMenu.h"
#include "Source/Engine/FocalPoint.h"
#include "Source/Engine/Graphics/AutoLOD.h"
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
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/SimVis/LodFX.h"
#include "Source/Engine/SquadronList.h"
#include "Source/Engine/StrikeGroupFormation.h"
#include "Source/Engine/TacticalOverlay.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/Viewer.h"
#include "Source/Engine/WeaponFire/WeaponFire.h"
#include "Source/Engine/gameSettings.h"
#include "Source/Engine/mainuiRender.h"
#include "Source/Engine/recorder.h"
#include "Source/Render/GL/gfxDisplay.h"
#include "Source/Render/GL/gfxIdent.h"
#include "Source/Render/Objects/LightManager.h"
#include "Source/Render/Objects/MeshInstance.h"
#include "Source/Saga/Saga.h"
#include "Source/SoundManager/SoundManager.h"
#include "Source/UserInterface/NewUIScreen.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "src/Foreign/Lua/lua.h"
#include "src/Shared/Cross/Localizer/Localizer.h"
#include "src/Shared/Cross/LuaConfig/LuaBinding.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace {

// Zero stands for no pick yet and sends SelectNextIdleHarvester down its first branch. The value
// outlives a game, since nothing but Reset puts it back to zero here.
uint32_t g_rememberedHarvester = 0;
bool g_fastForward = false;

// Started is asked first, so the settings instance is only dereferenced once there are settings;
// before that the answer is false.
bool MiscIsMultiplayer() { return GameSettings::Started() && GameSettings::Instance()->getRulesFormat() == GameSettings::RF_MULTIPLAYER; }

bool MiscIsPlayback() { return Recorder::i()->getMode() == Recorder::Mode_Playback; }

uint32_t MiscLocalPlayerIndex()
{
    // Without started settings the index falls back to 0, so MiscLocalPlayer then asks an existing
    // universe for player 0 rather than giving null at once.
    return GameSettings::Started() ? static_cast<uint32_t>(GameSettings::Instance()->GetLocalPlayerIndex()) : 0u;
}

Player* MiscLocalPlayer() { return universe != nullptr ? universe->getPlayer(static_cast<int32_t>(MiscLocalPlayerIndex())) : nullptr; }

// The selected objects that pass a filter, as the squadrons they belong to.
SquadronList MiscSelectedSquadrons(bool (*filter)(const Ent*))
{
    // Without a selector the list comes back empty, and both callers take that as nothing to do:
    // formStrikeGroup wants two squadrons or more, leaveStrikeGroupAlt at least one.
    SquadronList list;
    Selector* selector = LuaGameMiscSeams::TheSelector();
    if (selector == nullptr)
        return list;
    Selection kept(1u << SF_Unwatched);
    selector->getSelected().getElements(filter, kept);
    list.convert(kept);
    return list;
}

int MiscDisplayFamilyIndex(const char* name)
{
    FamilyListMgr* families = FamilyListMgr::instance();
    // A missing manager or a null name gives -1, the same range as a failed lookup, so callers
    // need only test for an index of 0 or more before casting it to unsigned.
    return families != nullptr && name != nullptr ? families->displayFamily.GetFamilyIndex(name, false, true) : -1;
}

bool MiscIdleCommand(const Ship* ship)
{
    // A ship with no active command at all does not count as idle. Only a ship holding one of the
    // three commands below does, which means that parading ships can be picked as idle harvesters.
    const Command* command = ship->getActiveCommand();
    if (command == nullptr)
        return false;
    const CommandType type = command->getCommandType();
    return type == COMMAND_Idle || type == COMMAND_Parade || type == COMMAND_RallyParade;
}

// The speed change of the turbo commands: refused in multiplayer games and while a scripted
// slow-down holds the speed.
void MiscMultiplySpeed(float factor)
{
    // The order of the tests matters: the universe is checked for null before it is asked about
    // the turbo. A refused change is dropped without any sign to the script.
    if (MiscIsMultiplayer() || universe == nullptr || !universe->isSpeedTurboEnabled())
        return;
    universe->multiplySpeed(factor);
}

uint32_t MiscParamId(const char* name) { return GFX_identGenStr(name, true); }

}  // namespace

namespace LuaGameMiscSeams {

bool IsMultiplayer() { return MiscIsMultiplayer(); }
bool IsPlayback() { return MiscIsPlayback(); }
Player* LocalPlayer() { return MiscLocalPlayer(); }
// Handed out by reference, so a caller can flip the flag itself; FastForwarding then reads the
// same variable.
bool& FastForward() { return g_fastForward; }

}  // namespace LuaGameMiscSeams

namespace LuaGameMisc {

// ---- game commands ----

void proposeAlliance(const char* playerName)
{
    wchar_t resolved[4096] = {};
    // The name may be a localisation id, so it is resolved to display text before the comparison;
    // if that fails, no proposal is made.
    if (!Localizer::ConvertLocIDToLocalized(playerName, resolved, 4096))
        return;
    GameSettings* settings = GameSettings::Instance();
    if (settings == nullptr)
        return;
    // Player names are kept in char16_t strings, so the wide text is copied over unit by unit up
    // to its terminator to make the two comparable.
    std::u16string wanted;
    for (const wchar_t* c = resolved; *c != L'\0'; ++c)
        wanted.push_back(static_cast<char16_t>(*c));
    for (uint32_t slot = 0; slot < settings->getMaxPlayers(); ++slot) {
        const GamePlayerInfo* info = settings->GetGPInfoFromPlayerID(slot);
        // Only slots held by humans can match, and the name must match exactly. If two players
        // share a name, the lower slot gets the proposal, because the loop returns at the first
        // hit.
        if (info == nullptr || info->slotType != GameSettings::PST_Human || info->GetName() != wanted)
            continue;
        Alliance::instance()->formAlliance(slot);
        return;
    }
}

void setAlliance(int a, int b)
{
    // The first argument picks the action: 0 allies, 1 breaks, 2 and 3 switch shared vision on and
    // off. An alliance is sent once in each direction: for players 1 and 2, first 1 to 2, then 2
    // to 1.
    sendAlliance(0, static_cast<uint32_t>(a), static_cast<uint32_t>(b));
    sendAlliance(0, static_cast<uint32_t>(b), static_cast<uint32_t>(a));
}

void breakAlliance(int a, int b) { sendAlliance(1, static_cast<uint32_t>(a), static_cast<uint32_t>(b)); }

void sharedVision(int a, int b, bool on) { sendAlliance(on ? 2u : 3u, static_cast<uint32_t>(a), static_cast<uint32_t>(b)); }

void pause(bool on)
{
    // The pause is sent as an order carrying the local player's index; the universe is only tested
    // for existence and not changed here.
    if (universe != nullptr)
        sendPauseUniverse(on, MiscLocalPlayerIndex());
}

void SetTOSettings(unsigned long flags) { TacticalOverlay::i()->setCurrentSwitches(static_cast<uint32_t>(flags)); }

void ClearTOSettings(unsigned long flags) { TacticalOverlay::i()->setSwitch(static_cast<uint32_t>(flags), false); }

void formStrikeGroup(const char* formation)
{
    const SquadronList joining = MiscSelectedSquadrons(&selCanJoinStrikeGroup);
    // A strike group of one squadron is no group.
    if (joining.size() < 2 || formation == nullptr || !StrikeGroupFormationManager::hasInstance())
        return;
    const uint32_t player = MiscLocalPlayerIndex();
    const int32_t index =
        StrikeGroupFormationManager::getInstance()->findSGFormationByName(formation, static_cast<int32_t>(player));
    // A negative index means the name matched no formation for this player. It has to stop here,
    // because the cast below would turn -1 into 4294967295.
    if (index < 0)
        return;
    sendFormStrikeGroup(joining, static_cast<uint32_t>(index), player);
}

void leaveStrikeGroupAlt(int value)
{
    // Selected objects that fail the filter are left out, so a mixed selection still works for the
    // squadrons that can leave. If none can, no order is sent.
    const SquadronList leaving = MiscSelectedSquadrons(&selCanLeaveStrikeGroup);
    if (!leaving.empty())
        sendLeaveStrikeGroup(leaving, MiscLocalPlayerIndex(), value);
}

void leaveStrikeGroup() { leaveStrikeGroupAlt(0); }

void SelectBuildFacility(const char* family)
{
    if (family == nullptr)
        return;
    // While the in-game menu is up the hot key does nothing, so no build menu opens and no
    // facility changes underneath it.
    if (UI::NewUIScreen* menu = LuaGameMiscSeams::FindScreen("InGameMenu"); menu != nullptr && menu->IsActive())
        return;
    const bool all = std::string(family) == "All";
    UI::NewResearchMenu* research = UI::NewResearchMenu::ms_researchMenu;
    // An active research menu takes the key for itself, and the function returns even when the
    // family is unknown, so the build menu is never opened on top of it.
    if (research != nullptr && research->IsActive()) {
        if (all) {
            research->SelectShowAll();
        } else {
            const int index = MiscDisplayFamilyIndex(family);
            if (index >= 0)
                research->SelectFacility(static_cast<uint32_t>(index));
        }
        return;
    }
    // Taken before the toggle, because it decides two things later: whether the menu needs a first
    // update, and whether this call may close it again.
    const bool wasActive = LuaGameMiscSeams::ActiveBuildMenu() != nullptr;
    const int index = MiscDisplayFamilyIndex(family);
    if (!wasActive)
        UI::FinalBuildMenu::Toggle();
    // Read only after the toggle, and checked for null, so that the menu used is the one present
    // once the opening has been tried.
    UI::FinalBuildMenu* build = UI::FinalBuildMenu::ms_buildMenu;
    if (build == nullptr)
        return;
    // A menu just opened has not run yet: refreshed now, it knows its builder before the facility
    // is checked against it (a menu never shown would otherwise close again at once).
    if (!wasActive && build->IsActive())
        build->Update(0);
    // Showing everything needs no builder, so this case returns before the check of what the
    // current ship can build.
    if (all) {
        build->SelectShowAll();
        return;
    }
    // Each link may be missing: no current builder, a builder without static data, or a type
    // without build data. Any of these counts as unable to build the family.
    const Ship* ship = build->GetCurrentBuildShipPtr();
    const ShipStatic* type = ship != nullptr ? ship->getShipStatic() : nullptr;
    // If the builder cannot make the family, a menu opened by this very call is closed again,
    // while one that was already open stays as it was. An unknown family name, index -1, ends the
    // same way.
    if (index >= 0 && type != nullptr && type->buildData != nullptr && type->buildData->canBuildDisplayFamily(index))
        build->SelectFacility(static_cast<uint32_t>(index));
    else if (!wasActive && build->IsActive())
        UI::FinalBuildMenu::Toggle();
}

void SelectNextIdleHarvester()
{
    const Player* player = MiscLocalPlayer();
    if (player == nullptr)
        return;
    int32_t ability = 6;  // harvesting
    Selection able(1u << SF_Unwatched);
    player->getAwakeShips().getElementsParam(selShipIsCurrentlyAble, &ability, able);
    Ship* pick = nullptr;
    // With nothing remembered, the first idle ship in the list is taken. Otherwise the search goes
    // on from the remembered ship, so that repeated calls step through the idle harvesters.
    if (g_rememberedHarvester == 0) {
        for (uint32_t i = 0; i < able.count() && pick == nullptr; ++i)
            if (Ship* ship = able[i]->getShipPtr(); ship != nullptr && MiscIdleCommand(ship))
                pick = ship;
    } else {
        // The remembered ship is matched by its id alone: a ship destroyed since is simply not
        // met, and the walk's provisional pick (the last idle ship) stands.
        Ship* provisional = nullptr;
        // Splits the walk in two: an idle ship met before the remembered one is only a fallback,
        // the first one met after it is the pick. With idle ships 5, 8 and 9 and 5 remembered,
        // ship 8 is taken.
        bool metRemembered = false;
        for (uint32_t i = 0; i < able.count() && pick == nullptr; ++i) {
            Ship* ship = able[i]->getShipPtr();
            if (ship == nullptr)
                continue;
            if (ship->getID() == g_rememberedHarvester) {
                provisional = ship;
                metRemembered = true;
                // The remembered ship is the last in the list, so nothing can follow it and the
                // search starts over from the front. With ships 5, 8 and 9 all idle and 9
                // remembered, ship 5 is taken.
                if (i + 1 == able.count()) {
                    for (uint32_t j = 0; j < able.count() && pick == nullptr; ++j)
                        if (Ship* first = able[j]->getShipPtr(); first != nullptr && MiscIdleCommand(first))
                            pick = first;
                }
                // The remembered ship never goes through the idle test below; it has already
                // become the fallback.
                continue;
            }
            if (!MiscIdleCommand(ship))
                continue;
            if (metRemembered)
                pick = ship;
            else
                provisional = ship;
        }
        // Reached without a pick when no idle ship followed the remembered one. The fallback may
        // itself be null, for instance when no able ship is idle and the remembered one is gone,
        // and then nothing is selected.
        if (pick == nullptr)
            pick = provisional;
    }
    if (pick == nullptr)
        return;
    // Stored before the camera and the selector are tried, so the next call moves on even if one
    // of them is missing.
    g_rememberedHarvester = pick->getID();
    if (g_pCameraCommand != nullptr)
        g_pCameraCommand->focus(pick, true, false);
    if (Selector* selector = LuaGameMiscSeams::TheSelector())
        selector->moveToSelected(pick);
}

void SelectAllOwnedShips()
{
    Selector* selector = LuaGameMiscSeams::TheSelector();
    Player* player = universe != nullptr ? universe->getCurrentPlayer() : nullptr;
    if (selector == nullptr || player == nullptr)
        return;
    // Cleared only once both the selector and the player are known, so a call that cannot select
    // anything leaves the old selection alone. A player without selectable ships ends up with an
    // empty one.
    selector->clearSelected();
    const Selection& ships = player->getAwakeShips();
    for (uint32_t i = 0; i < ships.count(); ++i)
        if (selIsEntSelectable(ships[i]))
            selector->addToSelected(ships[i]);
}

void Camera_PanCmd(int flag, int index)
{
    // Six pan states are accepted, 0 to 5, and only with a flag of zero; everything else is
    // ignored before it reaches the tuning object.
    if (flag != 0 || index < 0 || index > 5 || CameraTuning::i() == nullptr)
        return;
    CameraTuning::i()->LatchPanState(index);
}

void UI_ToggleScreenGameRubrick(const char* guard, const char* screen, int, int rubrics)
{
    UI::NewUIScreen* guardScreen = LuaGameMiscSeams::FindScreen(guard);
    // The guard screen must exist and be inactive. An unknown guard name therefore blocks the
    // toggle just as an open guard screen does.
    if (guardScreen == nullptr || guardScreen->IsActive())
        return;
    const int32_t format = GameSettings::CurrentRulesFormat();
    const bool multiplayer = MiscIsMultiplayer();
    // Counted as 0 before the settings have started. With rubrics 4 a multiplayer game of one
    // human is refused and one of two accepted; with rubrics 5 one human is enough, because the
    // skirmish bit remains once the multiplayer bit is masked out.
    const uint32_t humans = GameSettings::Started() ? GameSettings::Instance()->getNumHumanPlayers() : 0u;
    // A multiplayer rubric alone asks for a game with company; with any other rubric beside it a
    // multiplayer game of one human counts too.
    const bool applies =
        (multiplayer && (rubrics & gr_multiplayer) != 0 && ((rubrics & ~gr_multiplayer) != 0 || humans > 1)) ||
        ((rubrics & gr_campaign) != 0 && format == GameSettings::RF_CAMPAIGN) ||
        ((rubrics & gr_skirmish) != 0 && format == GameSettings::RF_SKIRMISH);
    UI::NewUIScreen* target = LuaGameMiscSeams::FindScreen(screen);
    if (!applies || target == nullptr)
        return;
    // The rubric test above covers closing as well as opening, so a screen that does not apply to
    // this kind of game is not closed from here either.
    if (target->IsActive())
        UI::NewUIScreenManager::i()->DeactivateScreen(target);
    else
        UI::NewUIScreenManager::i()->ActivateScreen(target, UI::ST_Add);
}

void persistentFeedback(bool on)
{
    if (MainUI::isCreated())
        MainUI::i()->uiCommand(23, on ? 1 : 0, 0, 0);
}

// ---- playback and speed ----

void setAutoPause(int) {}

void TurboEnable(int n)
{
    // The whole number counts in halves: 1 gives a factor of 0.5, 2 gives 1.0 and 64 gives 32.0.
    // Zero and negative numbers are ignored, so the factor is never zero.
    if (n >= 1 && n <= 64)
        MiscMultiplySpeed(static_cast<float>(n) * 0.5f);
}

void SetTurboSpeed(float factor)
{
    // Takes the factor as it is, from one sixteenth up to 64. Written as two positive comparisons,
    // the test also turns away a NaN, for which both are false.
    if (factor >= 0.0625f && factor <= 64.0f)
        MiscMultiplySpeed(factor);
}

// ---- tuning and debugging switches ----

void OutputCameraInformation(bool on) { g_bOutputCameraInformation = on; }
void showSelection(bool) {}
void Enable_Pebble_Distribution(int guard) { EnablePebbleDistribution(guard); }
void gfxPerf_DisplayScale(float) {}
void gfxPerf_DisplayCommand(const char*) {}

void getSyncCheckingLevel()
{
    // Read for the debugging tools' sake; scripts get nothing back.
    if (g_syncChecking != nullptr)
        static_cast<void>(g_syncChecking->getLevel());
}

void statMon(bool) {}
void statMonLog(bool) {}
void toggleForceBallistics(bool) {}
void toggleLogBallistics(bool on) { WeaponFire::setLogBallistics(on); }

void debugRegionMode(int) {}
void maxActiveLights(unsigned long count)
{
    if (LightManager* lights = LightManager::i())
        lights->setMaxActiveLights(static_cast<uint32_t>(count));
}

void toggleEngineBurns(bool on) { engineBurnDrawToggle(on); }
void setDetailLevel(float level) { objectDetailLevel(level); }
void setMinLOD(float lod) { objectMinLOD(lod); }

void LOD_SetEnabled(bool on)
{
    // Without an AutoLOD instance the setting is dropped, not remembered, so a script that calls
    // too early has to call again. The next two functions behave the same way.
    if (AutoLOD* lod = AutoLOD::Instance())
        lod->SetEnabled(on);
}

void LOD_SetDesiredFPS(float rate)
{
    if (AutoLOD* lod = AutoLOD::Instance())
        lod->SetDesiredFPS(rate);
}

void LOD_SetAllowGreebles(bool allow)
{
    if (AutoLOD* lod = AutoLOD::Instance())
        lod->SetAllowGreebles(allow);
}

void SetTacticalDotScale(float scale)
{
    if (DotManager* dots = DotManager::i())
        dots->setDotScaleMultiplier(scale);
}

void camAction_LoadActions(const char* file, bool clearFirst)
{
    CamActions* actions = CameraQV::getActions();
    if (actions == nullptr || file == nullptr)
        return;
    // Clearing comes before the import, so it cannot wipe what the file brings in. A null file
    // name has already returned above, which keeps the present actions from being cleared for
    // nothing.
    if (clearFirst)
        actions->clearActions();
    actions->importActions(file);
}

void camAction_SetActionRate(float rate)
{
    if (CamActions* actions = CameraQV::getActions())
        actions->m_rate = rate;
}

void camAction_PlayAction(const char* name)
{
    CamActions* actions = CameraQV::getActions();
    if (actions == nullptr || name == nullptr)
        return;
    // The action is chosen and its time set back to zero before playing is switched on, so each
    // call starts from the beginning, even for the action already running.
    actions->selectAction(name);
    actions->setTime(0.0f);
    actions->m_playing = true;
}

void camAction_StopAction()
{
    if (CamActions* actions = CameraQV::getActions())
        actions->m_playing = false;
}

// The leading colons are needed: without them the name would mean this very function, and the call
// would recurse without end.
void camAction_EnableMirroring(int value) { ::camAction_EnableMirroring(value); }

void lawnmower_MowTheLawn(int kind)
{
    switch (kind) {
    case 1: {
        const uint32_t id = MiscParamId("Lawnmower_Active");
        // A toggle on a float parameter: below 0.5 counts as off, so 0.0 becomes 1.0 and 1.0
        // becomes 0.0.
        GFX_paramSet(id, GFX_paramGet(id, 0.0f) < 0.5f ? 1.0f : 0.0f);
        break;
    }
    case 3:
        // Unlike the two toggles, this one sets 1.0 on every call and never puts it back itself.
        GFX_paramSet(MiscParamId("Lawnmower_Reset"), 1.0f);
        break;
    case 4: {
        const uint32_t id = MiscParamId("Lawnmower_DoSensors");
        GFX_paramSet(id, GFX_paramGet(id, 0.0f) < 0.5f ? 1.0f : 0.0f);
        break;
    }
    // Any other kind, 2 included, changes nothing.
    default:
        break;
    }
}

uint32_t RememberedHarvester() { return g_rememberedHarvester; }
bool FastForwarding() { return g_fastForward; }

void Reset()
{
    g_rememberedHarvester = 0;
    g_fastForward = false;
}

}  // namespace LuaGameMisc

namespace {

// Functions kept only so that the scripts that call them still run: any arguments, no effect.
int MiscAcceptAnything(lua_State*) { return 0; }

}  // namespace

// One name serves as both the Lua name and the function in LuaGameMisc, so renaming a function
// breaks the scripts that call it. The macro expects a variable called state where it is used.
#define QV_GAMEMISC_BIND(name, usage) StoreLuaBindingObj(state, LuaBinding::Bind(&state, #name, usage, LuaGameMisc::name))

bool LuaGameMiscLib::Register(LuaConfig& state)
{
    // The numbers and the accept-anything names go in through m_globals, apart from the bound
    // functions below. As a plain C function, MiscAcceptAnything leaves its arguments unread, so
    // any count or type of them will do.
    m_globals.Add(state, [&state] {
        LuaGameMiscSeams::SetNumbers(state);
        for (const char* name : {"showSelection", "gfxPerf_DisplayScale", "gfxPerf_DisplayCommand", "setAutoPause",
                                 "statMon", "statMonLog", "toggleForceBallistics", "debugRegionMode"})
            state.RegisterCFunc(name, &MiscAcceptAnything);
    });

    // The 60 bindings from here on and the 8 names above make up the 68 of kFunctionCount; adding
    // or removing one means changing that constant too.
    QV_GAMEMISC_BIND(proposeAlliance, "proposeAlliance(playerName)");
    QV_GAMEMISC_BIND(setAlliance, "setAlliance(playerA, playerB)");
    QV_GAMEMISC_BIND(breakAlliance, "breakAlliance(playerA, playerB)");
    QV_GAMEMISC_BIND(sharedVision, "sharedVision(playerA, playerB, on)");
    QV_GAMEMISC_BIND(pause, "pause(on)");
    QV_GAMEMISC_BIND(SetTOSettings, "SetTOSettings(flags)");
    QV_GAMEMISC_BIND(ClearTOSettings, "ClearTOSettings(flags)");
    QV_GAMEMISC_BIND(formStrikeGroup, "formStrikeGroup(formationName)");
    QV_GAMEMISC_BIND(leaveStrikeGroup, "leaveStrikeGroup()");
    QV_GAMEMISC_BIND(leaveStrikeGroupAlt, "leaveStrikeGroupAlt(value)");
    QV_GAMEMISC_BIND(SelectBuildFacility, "SelectBuildFacility(familyName)");
    QV_GAMEMISC_BIND(SendBuildOrder, "SendBuildOrder(index)");
    QV_GAMEMISC_BIND(SendCancelShipOrder, "SendCancelShipOrder()");
    QV_GAMEMISC_BIND(SendCancelSubSystemOrder, "SendCancelSubSystemOrder()");
    QV_GAMEMISC_BIND(SendPauseShipOrder, "SendPauseShipOrder()");
    QV_GAMEMISC_BIND(SendPauseSubSystemOrder, "SendPauseSubSystemOrder()");
    QV_GAMEMISC_BIND(SelectNextIdleHarvester, "SelectNextIdleHarvester()");
    QV_GAMEMISC_BIND(ClearSelectedFromControlGroups, "ClearSelectedFromControlGroups()");
    QV_GAMEMISC_BIND(ClearAllControlGroups, "ClearAllControlGroups()");
    QV_GAMEMISC_BIND(SelectAllOwnedShips, "SelectAllOwnedShips()");
    QV_GAMEMISC_BIND(Camera_PanCmd, "Camera_PanCmd(flag, index)");
    QV_GAMEMISC_BIND(UI_ToggleScreenGameRubrick, "UI_ToggleScreenGameRubrick(guardScreen, screen, n, rubrics)");
    QV_GAMEMISC_BIND(persistentFeedback, "persistentFeedback(on)");
    QV_GAMEMISC_BIND(RecorderSwitchPlayer, "RecorderSwitchPlayer()");
    QV_GAMEMISC_BIND(RecorderPauseUniverse, "RecorderPauseUniverse(on)");
    QV_GAMEMISC_BIND(RecorderFastForwardToggle, "RecorderFastForwardToggle()");
    QV_GAMEMISC_BIND(TurboEnable, "TurboEnable(n)");
    QV_GAMEMISC_BIND(SetTurboSpeed, "SetTurboSpeed(factor)");
    QV_GAMEMISC_BIND(OutputCameraInformation, "OutputCameraInformation(on)");
    QV_GAMEMISC_BIND(Enable_Pebble_Distribution, "Enable_Pebble_Distribution(n)");
    QV_GAMEMISC_BIND(Pebble_Distribute, "Pebble_Distribute()");
    QV_GAMEMISC_BIND(gamemisc_dumprules, "gamemisc_dumprules()");
    QV_GAMEMISC_BIND(Saga_Reload, "Saga_Reload()");
    QV_GAMEMISC_BIND(Saga_ReloadFile, "Saga_ReloadFile(file)");
    QV_GAMEMISC_BIND(showNISDebug, "showNISDebug(on)");
    QV_GAMEMISC_BIND(setOutOfSync, "setOutOfSync(value)");
    QV_GAMEMISC_BIND(getSyncCheckingLevel, "getSyncCheckingLevel()");
    QV_GAMEMISC_BIND(toggleLogBallistics, "toggleLogBallistics(on)");
    QV_GAMEMISC_BIND(Sound_Reload, "Sound_Reload()");
    QV_GAMEMISC_BIND(Sound_ToggleMusic, "Sound_ToggleMusic()");
    QV_GAMEMISC_BIND(Sound_ToggleSpeech, "Sound_ToggleSpeech()");
    QV_GAMEMISC_BIND(greebleAlphaInterp, "greebleAlphaInterp(on)");
    QV_GAMEMISC_BIND(toggleNavLights, "toggleNavLights(on)");
    QV_GAMEMISC_BIND(maxActiveLights, "maxActiveLights(n)");
    QV_GAMEMISC_BIND(toggleEngineBurns, "toggleEngineBurns(on)");
    QV_GAMEMISC_BIND(setDetailLevel, "setDetailLevel(level)");
    QV_GAMEMISC_BIND(setMinLOD, "setMinLOD(lod)");
    QV_GAMEMISC_BIND(LOD_SetEnabled, "LOD_SetEnabled(on)");
    QV_GAMEMISC_BIND(LOD_SetDesiredFPS, "LOD_SetDesiredFPS(fps)");
    QV_GAMEMISC_BIND(LOD_SetAllowGreebles, "LOD_SetAllowGreebles(on)");
    QV_GAMEMISC_BIND(LODFX_ForceFull, "LODFX_ForceFull(on)");
    QV_GAMEMISC_BIND(SetTacticalDotScale, "SetTacticalDotScale(scale)");
    QV_GAMEMISC_BIND(camAction_LoadActions, "camAction_LoadActions(file, clearFirst)");
    QV_GAMEMISC_BIND(camAction_SetActionRate, "camAction_SetActionRate(rate)");
    QV_GAMEMISC_BIND(camAction_PlayAction, "camAction_PlayAction(name)");
    QV_GAMEMISC_BIND(camAction_StopAction, "camAction_StopAction()");
    QV_GAMEMISC_BIND(camAction_EnableMirroring, "camAction_EnableMirroring(value)");
    QV_GAMEMISC_BIND(cameraCollision, "cameraCollision(on)");
    QV_GAMEMISC_BIND(Create360Screenshots, "Create360Screenshots()");
    QV_GAMEMISC_BIND(lawnmower_MowTheLawn, "lawnmower_MowTheLawn(kind)");
    return true;
}

#undef QV_GAMEMISC_BIND
