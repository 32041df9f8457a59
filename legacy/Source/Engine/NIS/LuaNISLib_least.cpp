// This edition's "luanis", in the least form the debug library needs until the cinematic scripts
// come: the test cinematic's name ("NISDebug", which loads it and answers its handle).
#include "Source/Engine/NIS/LuaNIS.h"

#include "Source/Engine/NIS/NIS.h"
#include "Source/Engine/NIS/NISManager.h"
#include "src/Shared/Cross/LuaConfig/LuaBinding.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace {

constexpr const char* kNISLibraryName = "luanis";

const bool s_libraryListed = (LuaNISLib::EnsureRegistered(), true);

}  // namespace

namespace luanis {

// stand-in: qv_cinematics_prevel
unsigned int NISDebug(const char* name)
{
    NISManager* manager = NISManager::i();
    if (manager == nullptr)
        return 0;
    manager->setTestFile(name);
    const NIS* nis = manager->load(name);
    return nis != nullptr ? nis->getHandle() : 0;
}

}  // namespace luanis

// stand-in: qv_cinematics_prevel
LuaNISLib& LuaNISLib::instance()
{
    static LuaNISLib library;
    return library;
}

// stand-in: qv_cinematics_prevel
void LuaNISLib::EnsureRegistered()
{
    if (LuaLibMan::GetLibrary(kNISLibraryName) == nullptr)
        LuaLibMan::AddLibrary(kNISLibraryName, &instance());
}

// stand-in: qv_cinematics_prevel
bool LuaNISLib::Register(LuaConfig& state)
{
    StoreLuaBindingObj(state, LuaBinding::Bind(&state, "NISDebug", "NISDebug(name)", &luanis::NISDebug));
    return true;
}

// stand-in: qv_cinematics_prevel
void LuaNISLib::DeRegister(LuaConfig& state) { ClearLuaBindingObj(state); }
