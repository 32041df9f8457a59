// The view's side of the legacy mission-script host's hooks (SagaHooks.h) as far as this edition's
// view reaches: the region tree's key callback, so that bound keys run their script functions, and
// the key-binding list's key names in the mission state; the local selection, the hot-key groups
// and the move disc of the main interface a game made (none is made for a question: without one
// nothing is selected and there is no disc), the interface's selection of ships, the ships' battle
// scars and engine glow, and new team colour entries for the scripts. The main interface's fades,
// command switches and permissions act on the running interface. The view's
// mission libraries join the library manager with them.
#include "Source/Saga/Graphics/SagaViewHooks.h"

#include "Source/Engine/BattleScar/BattleScarHooks.h"
#include "Source/Engine/ENTGroup.h"
#include "Source/Engine/Graphics/TeamColour.h"
#include "Source/Engine/Graphics/TeamColourRegistry.h"
#include "Source/Engine/KeyBinding.h"
#include "Source/Engine/MainUI.h"
#include "Source/Engine/Movepad.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/SimVis/RenderModelScars.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/region.h"
#include "Source/Saga/Graphics/LuaCameraLib.h"
#include "Source/Saga/Graphics/LuaSensor.h"
#include "Source/Saga/Graphics/LuaShadow.h"
#include "Source/Saga/Graphics/LuaSound.h"
#include "Source/Saga/Graphics/LuaSubTitleLib.h"
#include "Source/Saga/Graphics/SagaViewLooks.h"
#include "Source/Saga/LuaFX.h"
#include "Source/Saga/SagaHooks.h"
#include "Source/Saga/TeamColourHooks.h"

namespace {

SagaHooks::InputFunction SetInputCallback(SagaHooks::InputFunction callback) { return regSetInputCB(callback); }

void BindKeyDefines(LuaConfig& state) { KeyBindingList::BindKeyDefines(state); }

// The interface of the running game, or null: asking never makes one.
MainUI* RunningInterface() { return MainUI::isCreated() ? MainUI::i() : nullptr; }

const Selection* LocalSelection()
{
    MainUI* ui = RunningInterface();
    return ui != nullptr ? &ui->selector().getSelected() : nullptr;
}

const Selection* LocalHotKeyGroup(int number)
{
    MainUI* ui = RunningInterface();
    return ui != nullptr ? ui->selector().getHotKeyGroup(number) : nullptr;
}

bool DiscShown()
{
    MainUI* ui = RunningInterface();
    return ui != nullptr && ui->movepad().isOn();
}

bool LockDisc(bool on, float x, float z)
{
    MainUI* ui = RunningInterface();
    if (ui == nullptr)
        return false;
    ui->movepad().enableLock(on, x, z);
    return true;
}

// How far the disc's target stands above its origin.
float DiscHeight()
{
    MainUI* ui = RunningInterface();
    return ui != nullptr ? ui->movepad().getMoveTo().y - ui->movepad().getOrigin().y : 0.0f;
}

// A script's event waits while the screen is faded: the fade starts back and the event goes on
// once it is clear. Without a running interface nothing is faded.
bool FadeBack()
{
    MainUI* ui = RunningInterface();
    return ui != nullptr ? ui->fadeBack() : true;
}

void FadeOut(float level, float seconds)
{
    if (MainUI* ui = RunningInterface())
        ui->fadeOut(level, seconds < 0.0f ? 0.0f : seconds);
}

void EnableCommand(bool on, unsigned command)
{
    MainUI* ui = RunningInterface();
    if (ui == nullptr)
        return;
    if (on)
        ui->enableCommand(command);
    else
        ui->disableCommand(command);
}

// The player's hands off the game (a scripted sequence) and back: panning, selecting with the
// mouse, the mouse-over, the cursor and every command.
void AllowPlayerOrders(bool on)
{
    MainUI* ui = RunningInterface();
    if (ui == nullptr)
        return;
    ui->enablePanning(on);
    ui->enableMouseSelection(on);
    ui->enableMouseOver(on);
    ui->showCursor(on);
    if (on)
        ui->enableAllCommands();
    else
        ui->disableAllCommands();
}

void AllowClicks(bool on)
{
    MainUI* ui = RunningInterface();
    if (ui == nullptr)
        return;
    ui->enableClickLeft(on);
    ui->enableClickMiddle(on);
    ui->enableClickRight(on);
    if (on)
        ui->enableAllRightClickCommands();
    else
        ui->disableAllRightClickCommands();
}

// The interface's selector, when a game made the interface (none is made for a script).
Selector* LocalSelector() { return MainUI::isCreated() ? &MainUI::i()->selector() : nullptr; }

void SelectShips(const Selection& ships) { SagaViewLooks::Select(LocalSelector(), ships); }

void DeselectAll() { SagaViewLooks::DeselectAll(LocalSelector()); }

// Ships not given a visual yet have no scars to fill.
bool FillBattleScar(const char* group, const char* scar, unsigned long count)
{
    const ENTGroup* found = universe != nullptr ? universe->getENTGroupManager().getENTGroup(group) : nullptr;
    if (found == nullptr)
        return false;
    for (const Squadron* squadron : found->getSquadrons())
        for (Ship* ship : squadron->getShips())
            if (RenderModelScars* scars = BattleScarHooks::scarsOf(ship))
                scars->fillScar(scar, count);
    return true;
}

vector4 Opaque(const vector3& c) { return vector4(c.x, c.y, c.z, 1.0f); }

// A new registry entry for every call, even for colours registered already. Every colour of the
// entry is given, so it starts from no player's defaults (this edition ships no defaults file).
uint32_t AddTeamColour(const vector3& base, const vector3& stripe, const char* badge)
{
    TeamColourRegistry* registry = TeamColourRegistry::Instance();
    if (registry == nullptr)
        return TeamColourRegistry::INVALID_HANDLE;
    TeamColour colour;
    colour.setTeamColours(Opaque(base), Opaque(stripe));
    colour.setTrailColour(Opaque(base));
    colour.setBadgeTexture(badge);
    return registry->AddTeamColour(colour);
}

// The entry at `handle` (a neutral one when the registry holds none there) copied, changed and
// stored back; a handle the registry does not hold gets a new entry.
template <typename Change>
uint32_t ChangeTeamColour(uint32_t handle, Change change)
{
    TeamColourRegistry* registry = TeamColourRegistry::Instance();
    if (registry == nullptr)
        return handle;
    TeamColour colour = registry->GetTeamColour(handle);
    change(colour);
    return registry->ModifyTeamColour(handle, colour) ? handle : registry->AddTeamColour(colour);
}

// This edition's scripts change a player's colours and keep its badge; a badge given is set too.
uint32_t SetTeamColourTheme(uint32_t handle, const vector3& base, const vector3& stripe, const char* badge,
                            const char*)
{
    return ChangeTeamColour(handle, [&](TeamColour& colour) {
        colour.setTeamColours(Opaque(base), Opaque(stripe));
        colour.setTrailColour(Opaque(base));
        if (badge != nullptr)
            colour.setBadgeTexture(badge);
    });
}

uint32_t SetTeamBadge(uint32_t handle, const char* badge)
{
    return ChangeTeamColour(handle, [&](TeamColour& colour) { colour.setBadgeTexture(badge); });
}

// The select-group, set-selection and select-all-visible commands go with mouse selection.
constexpr unsigned kSelectionCommands[] = {11, 12, 24};

void AllowSelect(bool on)
{
    MainUI* ui = RunningInterface();
    if (ui == nullptr)
        return;
    ui->enableMouseSelection(on);
    for (unsigned command : kSelectionCommands)
        EnableCommand(on, command);
}

}  // namespace

namespace SagaViewHooks {

void install()
{
    SagaHooks::Table table;
    table.setInputCallback = &SetInputCallback;
    table.bindKeyDefines = &BindKeyDefines;
    table.fadeBack = &FadeBack;
    table.fadeOut = &FadeOut;
    table.enableCommand = &EnableCommand;
    table.allowPlayerOrders = &AllowPlayerOrders;
    table.allowClicks = &AllowClicks;
    table.allowSelect = &AllowSelect;
    table.interfaceSelection = &LocalSelection;
    table.hotKeyGroup = &LocalHotKeyGroup;
    table.movePadOn = &DiscShown;
    table.movePadLock = &LockDisc;
    table.movePadHeight = &DiscHeight;
    table.selectShips = &SelectShips;
    table.deselectAll = &DeselectAll;
    table.fillBattleScar = &FillBattleScar;
    table.engineGlow = &SagaViewLooks::EngineGlow;
    TeamColourHooks::Table colours;
    colours.add = &AddTeamColour;
    colours.setTheme = &SetTeamColourTheme;
    colours.setBadge = &SetTeamBadge;
    TeamColourHooks::install(colours);
    LuaCameraLib::EnsureRegistered();
    LuaSubTitleLib::EnsureRegistered();
    LuaSensorLib::EnsureRegistered();
    LuaShadow::EnsureRegistered();
    LuaScene::EnsureSoundRegistered();
    LuaFXLib::EnsureRegistered();
    SagaHooks::install(table);
}

void uninstall()
{
    TeamColourHooks::uninstall();
    SagaHooks::uninstall();
}

}  // namespace SagaViewHooks
