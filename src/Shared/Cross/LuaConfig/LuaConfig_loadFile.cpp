// Loading a file into a state: only paths with an alias.
#include <cstring>

#include "Source/FileIO/FilePath.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaConfigData.h"
#include "src/Shared/Cross/LuaConfig/LuaConfigSave.h"

bool LuaConfig::LoadFile(const char* path)
{
    if (path == nullptr)
        return false;
    lua_State* L = m_data->state;
    // An unnamed state takes the path as its name before the checks, so the messages below can
    // show it even when the load fails.
    if (GetName()[0] == '\0')
        SetConfigName(L, path);
    const char* colon = std::strchr(path, ':');
    const char* separator = std::strpbrk(path, "/\\");
    // The colon must come before the first separator: data:ai/x.lua passes, ai/data:x.lua does
    // not.
    if (colon == nullptr || (separator != nullptr && separator < colon)) {
        dbTracefAux("LUA '%s' -- cannot load '%s': the path has no alias", GetName(), path);
        return false;
    }
    ByteStream* stream = FilePath::OpenStream(path, SM_Read);
    if (stream == nullptr) {
        dbTracefAux("LUA '%s' -- cannot open '%s'", GetName(), path);
        return false;
    }
    const bool ran = LuaConfigSave::LoadLua(*this, *stream);
    if (ran && m_data->collect)
        GarbageCollect();
    // The stream must outlive LoadLua, which may run the script straight from the stream's memory.
    delete stream;
    return ran;
}
