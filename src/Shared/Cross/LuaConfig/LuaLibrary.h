// Named sets of native functions that any number of LuaConfig states register and deregister,
// counted per state, and the process-wide registry of such sets.
//
// Every script library of the game is a LuaLibrary subclass of static storage that adds itself
// to LuaLibMan by name in its constructor. A state registers it by name (LuaConfig::
// RegisterLibrary); the first registration in a state calls Register, later ones only count, in
// the number variable "_LIBReg_<name>" of the state's current table. Register binds the library's
// functions and hands each handle to StoreLuaBindingObj; DeRegister calls ClearLuaBindingObj,
// which releases them and so removes their globals.
//
// Game thread only: the registry is process-wide and unlocked.
#pragma once

#include <vector>

#include "src/Shared/Cross/LuaConfig/LuaBindingObj.h"

class LuaConfig;

class LuaLibrary {
public:
    LuaLibrary() = default;
    virtual ~LuaLibrary();
    LuaLibrary(const LuaLibrary&) = delete;
    LuaLibrary& operator=(const LuaLibrary&) = delete;

    virtual bool Register(LuaConfig& state) = 0;
    virtual void DeRegister(LuaConfig& state) = 0;

    // Keeps a copy of `obj` with the bindings this library made in `state`.
    void StoreLuaBindingObj(LuaConfig& state, const LuaBinding::Obj& obj);
    // Releases every binding this library made in `state`.
    void ClearLuaBindingObj(LuaConfig& state);

private:
    struct Record {
        LuaConfig* state;
        std::vector<LuaBinding::Obj> bindings;
    };
    std::vector<Record> m_records;
};

class LuaLibMan {
public:
    // Names keep at most 23 characters.
    static void AddLibrary(const char* name, LuaLibrary* library);
    // Removes the first entry of that name (compared without regard to case).
    static void RemLibrary(const char* name, LuaLibrary* library);
    static LuaLibrary* GetLibrary(const char* name);
    static bool RegisterLib(LuaLibrary* library, LuaConfig& state);
    static bool DeRegisterLib(LuaLibrary* library, LuaConfig& state);
};
