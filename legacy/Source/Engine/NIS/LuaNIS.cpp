#include "Source/Engine/NIS/LuaNIS.h"

#include "Source/Engine/ENTGroup.h"
#include "Source/Engine/NIS/NIS.h"
#include "Source/Engine/NIS/NISManager.h"
#include "Source/Engine/Universe.h"
#include "Source/Saga/Saga.h"
#include "src/Foreign/Lua/lua.h"
#include "src/Shared/Cross/LuaConfig/LuaBinding.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace lua_nis {

constexpr const char* kNISLibraryName = "luanis";

NISManager* Manager() { return NISManager::i(); }

// The library joins the list when the program starts.
const bool s_registered = (LuaNISLib::EnsureRegistered(), true);

}  // namespace lua_nis

using lua_nis::kNISLibraryName;
using lua_nis::Manager;

namespace luanis {

void NISSeek(float t)
{
    if (NISManager* manager = Manager()) manager->seek(t);
}

void NISSeekForward(float dt)
{
    if (NISManager* manager = Manager()) manager->seekForward(dt);
}

unsigned int NISLoad(const char* name)
{
    NISManager* manager = Manager();
    return manager != nullptr ? manager->handleOf(manager->load(name)) : 0;
}

unsigned int NISDebug(const char* name)
{
    NISManager* manager = Manager();
    if (manager == nullptr) return 0;
    manager->setTestFile(name);
    return manager->handleOf(manager->load(name));
}

unsigned int NISPlay(const char* name)
{
    NISManager* manager = Manager();
    return manager != nullptr ? manager->play(name, vector3(0.0f, 0.0f, 0.0f), matrix3::ident) : 0;
}

unsigned int NISPlayFromGroup(const char* name, const char* groupName)
{
    ENTGroup* group = universe != nullptr ? universe->getENTGroupManager().getENTGroup(groupName) : nullptr;
    if (group == nullptr) {
        sagaTracefAux("NISPlayFromGroup: group '%s' not found.  Can't play NIS '%s'\n", groupName, name);
        return 0;
    }
    NISManager* manager = Manager();
    if (manager == nullptr) return 0;
    matrix3 orientation = matrix3::ident;
    group->getOrientation(orientation);
    return manager->play(name, group->getPosition(), orientation);
}

bool NISComplete(unsigned int handle)
{
    NISManager* manager = Manager();
    return manager == nullptr || !manager->isPlaying(handle);
}

unsigned int NISGetPlayingHandle(const char* name)
{
    NISManager* manager = Manager();
    return manager != nullptr ? manager->getPlayingHandle(name) : 0;
}

void NISDisableInterface(bool disable)
{
    if (NISManager* manager = Manager()) manager->disableInterface(disable);
}

void NISSetSkippable(bool skippable)
{
    if (NISManager* manager = Manager()) manager->setSkippable(skippable);
}

}  // namespace luanis

LuaNISLib& LuaNISLib::instance()
{
    static LuaNISLib library;
    return library;
}

void LuaNISLib::EnsureRegistered()
{
    if (LuaLibMan::GetLibrary(kNISLibraryName) == nullptr) LuaLibMan::AddLibrary(kNISLibraryName, &instance());
}

bool LuaNISLib::Register(LuaConfig& state)
{
    using LuaBinding::Bind;
    using namespace luanis;
    state.SetNumber("NISHandle_Invalid", 0.0);
#define QV_BIND(fn, usage) StoreLuaBindingObj(state, Bind(&state, #fn, usage, fn))
    QV_BIND(NISSeek, "NISSeek(time)");
    QV_BIND(NISSeekForward, "NISSeekForward(time)");
    QV_BIND(NISLoad, "NISLoad(name)");
    StoreLuaBindingObj(state, Bind(&state, "NISDebug", "NISDebug(name)", &luanis::NISDebug));
    QV_BIND(NISPlay, "NISPlay(name)");
    QV_BIND(NISPlayFromGroup, "NISPlayFromGroup(name, group)");
    QV_BIND(NISComplete, "NISComplete(handle)");
    QV_BIND(NISGetPlayingHandle, "NISGetPlayingHandle(name)");
    QV_BIND(NISDisableInterface, "NISDisableInterface(disable)");
    QV_BIND(NISSetSkippable, "NISSetSkippable(skippable)");
#undef QV_BIND
    return true;
}

void LuaNISLib::DeRegister(LuaConfig& state) { ClearLuaBindingObj(state); }
