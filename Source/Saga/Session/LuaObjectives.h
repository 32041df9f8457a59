// The mission scripts' objectives library "luaobjectives": objectives added, changed, described,
// removed and selected on the objectives panel. Session floor (the objectives panel); joins the
// library manager by name. Game thread only.
#pragma once

#include "src/Shared/Cross/LuaConfig/LuaLibrary.h"

// The objectives library's name in the library manager.
#define LUALIB_OBJECTIVES "luaobjectives"

class LuaObjectivesLib : public LuaLibrary {
public:
    LuaObjectivesLib();
    ~LuaObjectivesLib() override;
    static LuaObjectivesLib& instance();

    bool Register(LuaConfig& state) override;
    void DeRegister(LuaConfig& state) override;
};
