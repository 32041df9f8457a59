/*
 * Connects the mission-script host to the player's interface. The free functions in the unnamed
 * namespace look up the interface, its selector or its movepad anew on each call, keep no pointer,
 * and fall back to a default when there is none. install() puts their addresses into a
 * SagaHooks::Table, registers the Lua libraries and hands the table over; uninstall() takes the
 * hooks away again.
 */
#include "Source/Saga/Graphics/SagaViewHooks.h"

#include "Source/Engine/BattleScar/BattleScarScript.h"
#include "Source/Engine/EngineTrailSystem.h"
#include "Source/Engine/KeyBinding.h"
#include "Source/Engine/MainUI.h"
#include "Source/Engine/MainUIImpl.h"
#include "Source/Engine/Selection.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/region.h"
#include "Source/Saga/Graphics/LuaATI.h"
#include "Source/Saga/Graphics/LuaCamera.h"
#include "Source/Saga/Graphics/LuaScene.h"
#include "Source/Saga/Graphics/LuaSensor.h"
#include "Source/Saga/Graphics/LuaSubtitle.h"
#include "Source/Saga/Graphics/SagaViewLooks.h"
#include "Source/Saga/LuaFX.h"
#include "Source/Saga/SagaHooks.h"

namespace {

SagaHooks::InputFunction SetInputCallback(SagaHooks::InputFunction callback)
{
    return regSetInputCB(callback);
}

// Answers true without an interface, the value a script would otherwise wait for in vain.
bool FadeBack()
{
    MainUI* ui = MainUI::i();
    return ui != nullptr ? ui->fadeBack() : true;
}

void BindKeyDefines(LuaConfig& state) { KeyBindingList::BindKeyDefines(state); }

// Null without an interface. InterfaceSelection and HotKeyGroup check for that themselves, while
// SelectShips and DeselectAll pass the null on, because the SagaViewLooks functions do nothing
// with one.
Selector* LocalSelector()
{
    MainUIImpl* ui = MainUIImpl::i();
    return ui != nullptr ? &ui->m_selector : nullptr;
}

// Null means there is no interface; an interface with nothing selected gives an empty selection
// instead, so callers have to tell the two apart.
const Selection* InterfaceSelection()
{
    Selector* selector = LocalSelector();
    return selector != nullptr ? &selector->getSelected() : nullptr;
}

const Selection* HotKeyGroup(int number)
{
    Selector* selector = LocalSelector();
    return selector != nullptr ? selector->getHotKeyGroup(number) : nullptr;
}

void SelectShips(const Selection& ships) { SagaViewLooks::Select(LocalSelector(), ships); }

void DeselectAll() { SagaViewLooks::DeselectAll(LocalSelector()); }

bool FillBattleScar(const char* group, const char* scar, unsigned long count)
{
    return BattleScarScript::FillBattleScar(group, scar, count);
}

bool HasBeenRenderedAt(const Ship& ship, float distance) { return ship.hasBeenRenderedAt(distance); }

void ResetRenderedFlags(Ship& ship) { ship.resetRenderedFlags(); }


// The interface's switches act on the interface a game made; none is made for them.
MainUI* ExistingInterface() { return MainUI::isCreated() ? MainUI::i() : nullptr; }

// Switches panning, mouse selection, mouse-over, the cursor and all commands together. AllowSelect
// sets the same mouse-selection switch, so the later of the two calls decides it.
void AllowPlayerOrders(bool on)
{
    MainUI* ui = ExistingInterface();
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

// Goes by mouse button and by right-click command, and leaves the switches of AllowPlayerOrders
// alone.
void AllowClicks(bool on)
{
    MainUI* ui = ExistingInterface();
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

// The select-group, set-selection and select-all-visible commands.
constexpr unsigned kSelectionCommands[] = {11, 12, 24};

// Serves both as a hook of its own and as the step AllowSelect repeats for each selection command.
// It finds the interface itself, so it can be called alone.
void EnableCommand(bool on, unsigned command)
{
    MainUI* ui = ExistingInterface();
    if (ui == nullptr)
        return;
    if (on)
        ui->enableCommand(command);
    else
        ui->disableCommand(command);
}

// Selection can come from the mouse or from a command, so both ways are switched; with only the
// mouse off, commands 11, 12 and 24 would still select.
void AllowSelect(bool on)
{
    MainUI* ui = ExistingInterface();
    if (ui == nullptr)
        return;
    ui->enableMouseSelection(on);
    for (unsigned command : kSelectionCommands)
        EnableCommand(on, command);
}

void FadeOut(float level, float seconds)
{
    if (MainUI* ui = ExistingInterface())
        ui->fadeOut(level, seconds);
}

void FadeColour(const vector4& colour)
{
    if (MainUI* ui = ExistingInterface())
        ui->fadeColour(colour);
}

// The pad is part of the interface, so the pointer is for use within one call and must not outlive
// the interface.
Movepad* ExistingMovepad()
{
    MainUI* ui = ExistingInterface();
    return ui != nullptr ? &ui->movepad() : nullptr;
}

bool MovePadOn()
{
    const Movepad* pad = ExistingMovepad();
    return pad != nullptr && pad->isOn();
}

// False means there was no pad to lock; true means the request reached the pad, for unlocking (on
// = false) as well.
bool MovePadLock(bool on, float x, float z)
{
    Movepad* pad = ExistingMovepad();
    if (pad == nullptr)
        return false;
    pad->enableLock(on, x, z);
    return true;
}

// The move target's height over the pad's origin: a target at y 150 with the origin at y 100 gives
// 50, and a target below the origin a negative number. 0 stands both for a level move and for no
// pad.
float MovePadHeight()
{
    const Movepad* pad = ExistingMovepad();
    return pad != nullptr ? pad->getMoveTo().y - pad->getOrigin().y : 0.0f;
}

}  // namespace

namespace SagaViewHooks {

// A new hook needs its function above and its line here; an entry not set keeps the table's own
// default.
void install()
{
    SagaHooks::Table table;
    table.setInputCallback = &SetInputCallback;
    table.fadeBack = &FadeBack;
    table.bindKeyDefines = &BindKeyDefines;
    table.interfaceSelection = &InterfaceSelection;
    table.hotKeyGroup = &HotKeyGroup;
    table.selectShips = &SelectShips;
    table.deselectAll = &DeselectAll;
    table.fillBattleScar = &FillBattleScar;
    table.engineGlow = &SagaViewLooks::EngineGlow;
    table.hasBeenRenderedAt = &HasBeenRenderedAt;
    table.resetRenderedFlags = &ResetRenderedFlags;
    table.allowPlayerOrders = &AllowPlayerOrders;
    table.allowClicks = &AllowClicks;
    table.allowSelect = &AllowSelect;
    table.enableCommand = &EnableCommand;
    table.fadeOut = &FadeOut;
    table.fadeColour = &FadeColour;
    table.movePadOn = &MovePadOn;
    table.movePadLock = &MovePadLock;
    table.movePadHeight = &MovePadHeight;
    LuaATILib::EnsureRegistered();
    LuaCameraLib::EnsureRegistered();
    // The library looks for its own name before it joins, so a second install() adds no second
    // entry.
    LuaSubTitleLib::EnsureRegistered();
    LuaSensorLib::EnsureRegistered();
    LuaScene::EnsureRegistered();
    LuaFXLib::EnsureRegistered();
    SagaHooks::install(table);
}

// Takes back the hooks only; the Lua libraries that install() registered stay registered.
void uninstall() { SagaHooks::uninstall(); }

}  // namespace SagaViewHooks
