// What each of this edition's main-interface script libraries puts in a state: the shared key
// names, then its functions (three in the game's library, nine in the application's).
#include "Source/Engine/LuaMainUI.h"

#include "Source/Engine/LuaMainUI_parts.h"
#include "src/Shared/Cross/LuaConfig/LuaBinding.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

#define QV_MAINUI_BIND(name, usage) StoreLuaBindingObj(state, LuaBinding::Bind(&state, #name, usage, LuaMainUI::name))

bool LuaGameMainUILib::Register(LuaConfig& state)
{
    MainUIKeyNames().Acquire(state);
    QV_MAINUI_BIND(MainUI_UserEvent, "MainUI_UserEvent(event)");
    QV_MAINUI_BIND(MainUI_UserEventData, "MainUI_UserEventData(event, data)");
    QV_MAINUI_BIND(MainUI_UserEventData2, "MainUI_UserEventData2(event, data1, data2)");
    return true;
}

bool LuaAppMainUILib::Register(LuaConfig& state)
{
    BindMainUICommandState(*this, state);
    QV_MAINUI_BIND(bind1, "bind1(keys, event)");
    QV_MAINUI_BIND(bind2, "bind2(keys, event, value)");
    QV_MAINUI_BIND(bind3, "bind3(keys, event, value1, value2)");
    QV_MAINUI_BIND(bindup, "bindup(keys, event)");
    return true;
}

#undef QV_MAINUI_BIND
