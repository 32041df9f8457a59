// What both editions' "luanis" does alike: loading, the playing handle, seeking, the manager's interface and skip switches, and the library's place in the list.
#include "Source/Engine/NIS/LuaNIS.h"

#include "Source/Engine/NIS/NIS.h"
#include "Source/Engine/NIS/NISManager.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace lua_nis_handles {

// The lookup and the registration in EnsureRegistered both use this one constant; with two
// different spellings the lookup would not find the entry that was added.
constexpr const char* kNISLibraryName = "luanis";

NISManager* Manager() { return NISManager::i(); }

// Turns a null cinematic into handle 0, the same value NISLoad and NISDebug give without a
// manager, so a script has one failure value to test.
uint32_t HandleOf(const NIS* nis) { return nis != nullptr ? nis->getHandle() : 0; }

}  // namespace lua_nis_handles

namespace luanis {

using lua_nis_handles::HandleOf;
using lua_nis_handles::Manager;

unsigned int NISLoad(const char* name)
{
    NISManager* manager = Manager();
    return manager != nullptr ? HandleOf(manager->load(name)) : 0;
}

unsigned int NISDebug(const char* name)
{
    NISManager* manager = Manager();
    if (manager == nullptr)
        return 0;
    // The test file is set before the load and stays set even when the load gives no cinematic and
    // the script receives 0.
    manager->setTestFile(name);
    return HandleOf(manager->load(name));
}

unsigned int NISGetPlayingHandle(const char* name)
{
    NISManager* manager = Manager();
    return manager != nullptr ? manager->getPlayingHandle(name) : 0;
}

void NISSeek(float t)
{
    if (NISManager* manager = Manager())
        manager->seek(t);
}

void NISSeekForward(float dt)
{
    if (NISManager* manager = Manager())
        manager->seekForward(dt);
}

void NISDisableInterface(bool disable)
{
    if (NISManager* manager = Manager())
        manager->disableInterface(disable);
}

void NISSetSkippable(bool skippable)
{
    if (NISManager* manager = Manager())
        manager->setSkippable(skippable);
}

}  // namespace luanis

LuaNISLib& LuaNISLib::instance()
{
    // Built on the first call, so registration during program start does not depend on the order
    // in which source files initialise their statics.
    static LuaNISLib library;
    return library;
}

void LuaNISLib::EnsureRegistered()
{
    // Looking the name up first makes repeated calls harmless.
    if (LuaLibMan::GetLibrary(lua_nis_handles::kNISLibraryName) == nullptr)
        LuaLibMan::AddLibrary(lua_nis_handles::kNISLibraryName, &instance());
}

void LuaNISLib::DeRegister(LuaConfig& state) { ClearLuaBindingObj(state); }
