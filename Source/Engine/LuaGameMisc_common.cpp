// The "luagamemisc" functions both editions bind alike: mission-script reloads, the build menu's hot
// keys, recorded-game playback, control groups and the switches that only pass their value on;
// the library object and its numbers.
#include "Source/Camera/CameraControl.h"
#include "Source/Engine/CameraCommand.h"
#include "Source/Engine/Ent/Pebble/PebbleDistribution.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/FinalBuildMenu.h"
#include "Source/Engine/LuaGameMisc.h"
#include "Source/Engine/LuaGameMiscSeams.h"
#include "Source/Engine/MainUI.h"
#include "Source/Engine/Menus/MenuSupport.h"
#include "Source/Engine/NavLightManager.h"
#include "Source/Engine/Network/SyncChecking.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Selector.h"
#include "Source/Engine/SimVis/LodFX.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/mainuiRender.h"
#include "Source/Engine/recorder.h"
#include "Source/Saga/Saga.h"
#include "Source/SoundManager/SoundManager.h"
#include "Source/UserInterface/NewUIScreen.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "src/Shared/Cross/LuaConfig/LuaBinding.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

// Null until MainUI has been created, so each caller tests the result before using it.
Selector* LuaGameMiscSeams::TheSelector() { return MainUI::isCreated() ? &MainUI::i()->selector() : nullptr; }

UI::NewUIScreen* LuaGameMiscSeams::FindScreen(const char* name)
{
    UI::NewUIScreenManager* screens = UI::NewUIScreenManager::i();
    // The null tests come before the lookup, so a null name or a missing screen manager gives
    // null, the same answer the caller must already handle for a screen that is not found.
    return screens != nullptr && name != nullptr ? screens->FindScreen(name, false) : nullptr;
}

// The running build menu only: its hot keys do nothing while it is closed.
UI::FinalBuildMenu* LuaGameMiscSeams::ActiveBuildMenu()
{
    UI::FinalBuildMenu* menu = UI::FinalBuildMenu::ms_buildMenu;
    return menu != nullptr && menu->IsActive() ? menu : nullptr;
}

void LuaGameMiscSeams::SetNumbers(LuaConfig& state)
{
    // The gr_ and TO_ values are single bits that scripts can add together: gr_all is 1 + 2 + 4 =
    // 7, and TO_Friendly with TO_Enemy is 8 + 16 = 24. A new TO_ flag must be an unused power of
    // two. The PS_ values are a plain count from 0 to 5 and must not be combined.
    const struct {
        const char* name;
        double value;
    } constants[] = {
        {"gr_skirmish", 1}, {"gr_campaign", 2}, {"gr_multiplayer", 4}, {"gr_all", 7},
        {"TO_SphereModifiers", 1}, {"TO_SelectionIcons", 2}, {"TO_DistantTOs", 4}, {"TO_Friendly", 8},
        {"TO_Enemy", 16}, {"TO_Resources", 32}, {"TO_NoATIAtAll", 64}, {"TO_OrderFeedbackMouseOver", 128},
        {"TO_OrderFeedbackSelection", 256}, {"TO_OrderFeedbackAlwaysOn", 512}, {"TO_RallyPointsSelected", 1024},
        {"TO_RallyPointsAll", 2048},
        {"PS_Up", 0}, {"PS_Down", 1}, {"PS_Left", 2}, {"PS_Right", 3}, {"PS_ModUp", 4}, {"PS_ModDown", 5},
    };
    for (const auto& constant : constants)
        state.SetNumber(constant.name, constant.value);
}

// The constructor adds the object under LUALIB_GAMEMISC and the destructor removes it with the
// same name and pointer, so the library list does not keep a pointer to a dead object.
LuaGameMiscLib::LuaGameMiscLib() { LuaLibMan::AddLibrary(LUALIB_GAMEMISC, this); }

LuaGameMiscLib::~LuaGameMiscLib() { LuaLibMan::RemLibrary(LUALIB_GAMEMISC, this); }

LuaGameMiscLib& LuaGameMiscLib::instance()
{
    // Built on the first call, so the library is not added until something asks for the instance.
    static LuaGameMiscLib library;
    return library;
}

void LuaGameMiscLib::DeRegister(LuaConfig& state)
{
    // Both the stored function bindings and the global values are cleared here, so the state keeps
    // neither after the library is detached.
    ClearLuaBindingObj(state);
    m_globals.Clear(state);
}

namespace LuaGameMisc {

using namespace LuaGameMiscSeams;

void SendBuildOrder(unsigned long index)
{
    // The hot-key functions are static, so the menu pointer serves only as the test that a menu is
    // running. The index is cut to 32 bits where unsigned long is wider.
    if (ActiveBuildMenu() != nullptr)
        UI::FinalBuildMenu::HotKeySendBuildOrder(static_cast<uint32_t>(index));
}

void SendCancelShipOrder()
{
    if (ActiveBuildMenu() != nullptr)
        UI::FinalBuildMenu::HotKeyCancelBuildShip();
}

void SendCancelSubSystemOrder()
{
    if (ActiveBuildMenu() != nullptr)
        UI::FinalBuildMenu::HotKeyCancelBuildSubSystem();
}

void SendPauseShipOrder()
{
    if (ActiveBuildMenu() != nullptr)
        UI::FinalBuildMenu::HotKeySendPauseShipOrder();
}

void SendPauseSubSystemOrder()
{
    if (ActiveBuildMenu() != nullptr)
        UI::FinalBuildMenu::HotKeySendPauseSubSystemOrder();
}

void ClearSelectedFromControlGroups()
{
    // Only the ships selected at the time of the call leave their groups; ships that are not
    // selected keep theirs.
    if (Selector* selector = TheSelector())
        selector->removeFromAllHotKeyGroups(selector->getSelected());
}

void ClearAllControlGroups()
{
    Selector* selector = TheSelector();
    const Player* player = LocalPlayer();
    // Works by taking the local player's awake ships out of every group, so it needs both the
    // selector and a local player and does nothing if either is absent.
    if (selector != nullptr && player != nullptr)
        selector->removeFromAllHotKeyGroups(player->getAwakeShips());
}

void RecorderSwitchPlayer()
{
    if (IsPlayback())
        Recorder::i()->requestSwitchPlayer();
}

void RecorderPauseUniverse(bool on)
{
    // Tested before either call, so the pause screen is not shown or hidden unless the universe is
    // paused or resumed with it.
    if (!IsPlayback() || universe == nullptr)
        return;
    universe->pauseUniverse(on);
    MenuSupport::ShowPauseScreen(on);
}

void RecorderFastForwardToggle()
{
    if (!IsPlayback())
        return;
    // FastForward() returns a reference, so this flips the stored flag itself. From false, the
    // first call sets true and speed 4, the next sets false and speed 1. The flag flips even when
    // there is no universe to speed up.
    FastForward() = !FastForward();
    if (universe != nullptr)
        universe->setSpeedMultiple(FastForward() ? 4.0f : 1.0f);
}

void Pebble_Distribute() { DistributePebbles(); }

void gamemisc_dumprules()
{
    if (Saga* saga = Saga::i())
        saga->DumpRules();
}

void Saga_Reload()
{
    // The reload is skipped in a multiplayer game and when no Saga exists; ReloadFile below adds a
    // test for a null file name.
    if (Saga* saga = Saga::i(); saga != nullptr && !IsMultiplayer())
        saga->Reload();
}

void Saga_ReloadFile(const char* file)
{
    if (Saga* saga = Saga::i(); saga != nullptr && !IsMultiplayer() && file != nullptr)
        saga->ReloadFile(file);
}

void showNISDebug(bool on) { muiShowNISDebug(on); }

void setOutOfSync(int value)
{
    // The value is stored as given, with no range check; without a sync checker the call does
    // nothing.
    if (g_syncChecking != nullptr)
        g_syncChecking->m_outOfSyncTest = value;
}

void Sound_Reload()
{
    if (SoundManager* sound = SoundManager::i())
        sound->Reload();
}

void Sound_ToggleMusic()
{
    if (SoundManager* sound = SoundManager::i())
        sound->ToggleMusic();
}

void Sound_ToggleSpeech()
{
    if (SoundManager* sound = SoundManager::i())
        sound->ToggleSpeech();
}

void greebleAlphaInterp(bool on) { EntStatic::setGreebleAlphaInterp(on); }

void toggleNavLights(bool on)
{
    if (NavLightManager* lights = NavLightManager::instance())
        lights->enable(on);
}

// Every effect at its nearest distance-table entry whatever the distance. Quiet without the tables.
void LODFX_ForceFull(bool on)
{
    if (LodFX* lod = LodFX::Instance())
        lod->ForceFull(on);
}

void cameraCollision(bool on)
{
    if (g_pCameraCommand != nullptr)
        g_pCameraCommand->useShipCollision(on);
}

void Create360Screenshots() { Start360Screenshot(); }

}  // namespace LuaGameMisc
