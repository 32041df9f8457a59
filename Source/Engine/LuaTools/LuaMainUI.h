// The application state's main-interface script library "luaappmainui": so far the one function
// the interface's own screen files call, which raises an in-game user event aimed at an object
// (the one the radial order menu was opened over, or the one under the mouse).
#pragma once

#include <cstdint>

#include "src/Shared/Cross/LuaConfig/LuaLibrary.h"

#define LUALIB_APPMAINUI "luaappmainui"

namespace LuaMainUI {
// Target kinds of MainUI_UserEventDataTarget.
enum TargetKind : int32_t { eNoTarget = 0, eMouseOver = 1, eContextMenuTarget = 2 };

// The object id a target kind names: the radial order menu's stored target for kind 2 (0 when
// it never opened over an object), the first object under the mouse for kind 1. False when the
// kind names nothing (kind 1 with nothing under the mouse, any other kind).
bool TargetOf(int32_t kind, uint32_t& id);
// Raises the in-game user event `event` with the target's id and `value`, as a key binding would;
// nothing when the kind names no target.
void MainUI_UserEventDataTarget(int event, int kind, int value);
}  // namespace LuaMainUI

// The library object; it joins the library manager under its name when first asked for.
// stand-in: qv_campaign
class LuaAppMainUILib : public LuaLibrary {
public:
    LuaAppMainUILib();
    ~LuaAppMainUILib() override;
    bool Register(LuaConfig& state) override;
    void DeRegister(LuaConfig& state) override;
    static LuaAppMainUILib& instance();
};
