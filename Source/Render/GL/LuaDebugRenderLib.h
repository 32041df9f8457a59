// The Lua library "debugrender" of the application's state: dr_text2d, dr_sphere, dr_cylinder,
// dr_line, dr_clear, dr_setautoclear, dr_setdisplay, dr_setfilters, dr_getfilters. Colours are
// integers times 1/256 (255 gives 0.99609375); texts are cut to 255 bytes; the shapes go to the
// default channel. One object, added under "debugrender" when the program starts.
#pragma once

#include "src/Shared/Cross/LuaConfig/LuaLibrary.h"

class LuaDebugRenderLib : public LuaLibrary {
public:
    LuaDebugRenderLib();
    ~LuaDebugRenderLib() override;
    bool Register(LuaConfig& state) override;
    void DeRegister(LuaConfig& state) override;
    static LuaDebugRenderLib& instance();
};
