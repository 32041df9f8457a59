// The subtitle library's object, which joins the library manager under "luasubtitle" (its list of
// functions is LuaSubtitle.cpp's).
#include "Source/Saga/Graphics/LuaSubTitleLib.h"

#include "src/Shared/Cross/LuaConfig/LuaBinding.h"

LuaSubTitleLib& LuaSubTitleLib::instance()
{
    static LuaSubTitleLib library;
    return library;
}

void LuaSubTitleLib::EnsureRegistered()
{
    if (LuaLibMan::GetLibrary("luasubtitle") == nullptr)
        LuaLibMan::AddLibrary("luasubtitle", &instance());
}

void LuaSubTitleLib::DeRegister(LuaConfig& state) { ClearLuaBindingObj(state); }
