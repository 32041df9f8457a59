#include "Source/Saga/Graphics/SagaViewHooks.h"

#include "Source/Engine/KeyBinding.h"
#include "Source/Engine/MainUI.h"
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

}  // namespace

namespace SagaViewHooks {

void install()
{
    SagaHooks::Table table;
    table.setInputCallback = &SetInputCallback;
    table.fadeBack = &FadeBack;
    table.bindKeyDefines = &BindKeyDefines;
    SagaHooks::install(table);
}

void uninstall() { SagaHooks::uninstall(); }

}  // namespace SagaViewHooks
