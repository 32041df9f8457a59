// The script library "statlogging": the statistics queries of the facade and the statistics file,
// under names beginning "Stats_". Each call asks the facade of the moment (0 without one).
#pragma once

#include "src/Shared/Cross/LuaConfig/LuaLibrary.h"

#define LUALIB_STATLOGGING "statlogging"

class LuaStatLoggingLib : public LuaLibrary {
public:
    static LuaStatLoggingLib& instance();
    // Adds "statlogging" to the library manager unless a library of that name is there.
    static void EnsureRegistered();

    // The 44 functions.
    bool Register(LuaConfig& state) override;
    void DeRegister(LuaConfig& state) override;
    ~LuaStatLoggingLib() override;
};
