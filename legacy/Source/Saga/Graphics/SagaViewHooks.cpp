// The view's side of the legacy mission-script host's hooks (SagaHooks.h) as far as this edition's
// view reaches: the region tree's key callback, so that bound keys run their script functions, and
// the key-binding list's key names in the mission state. The fade, selection, scar, glow and
// command hooks stay empty until the libraries that call them come; the host then sees no fade.
// The view's mission libraries join the library manager with them.
#include "Source/Saga/Graphics/SagaViewHooks.h"

#include "Source/Engine/KeyBinding.h"
#include "Source/Engine/region.h"
#include "Source/Saga/Graphics/LuaShadow.h"
#include "Source/Saga/Graphics/LuaSubTitleLib.h"
#include "Source/Saga/SagaHooks.h"

namespace {

SagaHooks::InputFunction SetInputCallback(SagaHooks::InputFunction callback) { return regSetInputCB(callback); }

void BindKeyDefines(LuaConfig& state) { KeyBindingList::BindKeyDefines(state); }

}  // namespace

namespace SagaViewHooks {

void install()
{
    SagaHooks::Table table;
    table.setInputCallback = &SetInputCallback;
    table.bindKeyDefines = &BindKeyDefines;
    LuaSubTitleLib::EnsureRegistered();
    LuaShadow::EnsureRegistered();
    SagaHooks::install(table);
}

void uninstall() { SagaHooks::uninstall(); }

}  // namespace SagaViewHooks
