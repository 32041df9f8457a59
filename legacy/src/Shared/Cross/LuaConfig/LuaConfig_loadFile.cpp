// Loading a file into a state: any path the virtual file system opens, with an alias or without.
#include <memory>

#include "Source/FileIO/FilePath.h"
#include "src/Shared/Cross/LuaConfig/LuaConfigData.h"
#include "src/Shared/Cross/LuaConfig/LuaConfigSave.h"

bool LuaConfig::LoadFile(const char* path)
{
    if (path == nullptr)
        return false;
    lua_State* L = m_data->state;
    if (GetName()[0] == '\0')
        SetConfigName(L, path);
    std::unique_ptr<ByteStream> stream(FilePath::OpenStream(path, SM_Read));
    if (!stream)
        return false;
    const bool ran = LuaConfigSave::LoadLua(*this, *stream);
    // The next allocation collects: a loaded file leaves its temporaries behind.
    if (ran && m_data->collect)
        GarbageCollect();
    return ran;
}
