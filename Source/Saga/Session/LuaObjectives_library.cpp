// The objectives library's object, under its name in the library manager: both editions'.
#include "Source/Saga/Session/LuaObjectives.h"

namespace {

constexpr const char* kObjectivesLibraryName = LUALIB_OBJECTIVES;

}  // namespace

LuaObjectivesLib::LuaObjectivesLib() { LuaLibMan::AddLibrary(kObjectivesLibraryName, this); }

LuaObjectivesLib::~LuaObjectivesLib() { LuaLibMan::RemLibrary(kObjectivesLibraryName, this); }

LuaObjectivesLib& LuaObjectivesLib::instance()
{
    static LuaObjectivesLib library;
    return library;
}

void LuaObjectivesLib::DeRegister(LuaConfig& state) { ClearLuaBindingObj(state); }
