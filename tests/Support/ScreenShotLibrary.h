// A Lua library holding only the screenshot script functions, as the application's library binds
// them.
#pragma once

#include "Source/Engine/ScreenShot.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"
#include "src/Shared/Cross/LuaConfig/LuaLibrary.h"

namespace QvTest {

class ScreenShotLibrary : public LuaLibrary {
public:
    bool Register(LuaConfig& state) override
    {
        ScreenShot::BindToLua(*this, state);
        return true;
    }
    void DeRegister(LuaConfig& state) override { ClearLuaBindingObj(state); }
};

}  // namespace QvTest
