// The subtitle library's object "luasubtitle" (LuaSubtitle_library.cpp); each edition's functions
// and list are its LuaSubtitle.h and LuaSubtitle.cpp. One object for the program, added by
// `EnsureRegistered`. Game thread only.
#pragma once

#include "src/Shared/Cross/LuaConfig/LuaLibrary.h"

class LuaSubTitleLib : public LuaLibrary {
public:
    static LuaSubTitleLib& instance();
    static void EnsureRegistered();

    bool Register(LuaConfig& state) override;
    void DeRegister(LuaConfig& state) override;
};
