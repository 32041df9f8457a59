#include "Source/Saga/Graphics/SagaViewHooks.h"

#include "Source/Engine/BattleScar/BattleScarScript.h"
#include "Source/Engine/EngineTrailSystem.h"
#include "Source/Engine/KeyBinding.h"
#include "Source/Engine/MainUI.h"
#include "Source/Engine/MainUIImpl.h"
#include "Source/Engine/Selection.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/region.h"
#include "Source/Saga/SagaHooks.h"

namespace {

SagaHooks::InputFunction SetInputCallback(SagaHooks::InputFunction callback)
{
    return regSetInputCB(callback);
}

bool FadeBack()
{
    MainUI* ui = MainUI::i();
    return ui != nullptr ? ui->fadeBack() : true;
}

void BindKeyDefines(LuaConfig& state) { KeyBindingList::BindKeyDefines(state); }

Selector* LocalSelector()
{
    MainUIImpl* ui = MainUIImpl::i();
    return ui != nullptr ? &ui->m_selector : nullptr;
}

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

void SelectShips(const Selection& ships)
{
    if (Selector* selector = LocalSelector())
        selector->moveToSelected(ships, nullptr);
}

void DeselectAll()
{
    Selector* selector = LocalSelector();
    if (selector == nullptr)
        return;
    // Through the selection change, so that the objects lose their selected flags.
    selector->moveToSelected(Selection(), nullptr);
    selector->clearSelected();
    selector->clearSelectedUncontrollable();
}

bool FillBattleScar(const char* group, const char* scar, unsigned long count)
{
    return BattleScarScript::FillBattleScar(group, scar, count);
}

bool HasBeenRenderedAt(const Ship& ship, float distance) { return ship.hasBeenRenderedAt(distance); }

void ResetRenderedFlags(Ship& ship) { ship.resetRenderedFlags(); }

void EngineGlow(Ship& ship, bool manual, float strength)
{
    EngineTrailSystem* trails = ship.getEngineTrails();
    if (trails == nullptr)
        return;
    trails->enableThrustUpdate(!manual);
    if (manual)
        trails->setThrustStrength(strength);
}

}  // namespace

namespace SagaViewHooks {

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
    table.engineGlow = &EngineGlow;
    table.hasBeenRenderedAt = &HasBeenRenderedAt;
    table.resetRenderedFlags = &ResetRenderedFlags;
    SagaHooks::install(table);
}

void uninstall() { SagaHooks::uninstall(); }

}  // namespace SagaViewHooks
