// The mission scripts' objectives library "luaobjectives": objectives added, changed, described,
// removed and selected on the objectives panel. Session floor (the objectives panel); joins the
// library manager by name. Game thread only.
#pragma once

#include "src/Shared/Cross/LuaConfig/LuaLibrary.h"

class LuaObjectivesLib : public LuaLibrary {
public:
    LuaObjectivesLib();
    ~LuaObjectivesLib() override;
    static LuaObjectivesLib& instance();

    bool Register(LuaConfig& state) override;
    void DeRegister(LuaConfig& state) override;
};
