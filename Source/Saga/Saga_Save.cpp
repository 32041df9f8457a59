// The host's part of a saved game (chunk "Saga"): the script name, the rules, the script's
// global variables as Lua source, the events.
#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "Source/FileIO/RamStream.h"
#include "Source/Saga/Saga.h"
#include "Source/Saga/SagaSaveRead.h"
#include "VRK3/Public/Emu/MSVC/Override/algorithm"
#include "src/Foreign/Lua/luadebug.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace {

// The state's own globals, never saved or restored.
bool Bookkeeping(const std::string& name)
{
    static const char* const kNames[] = {"_LuaConfig", "_LuaConfigName", "_tagTable", "_VERSION", "PI"};
    for (const char* own : kNames)
        if (name == own)
            return true;
    return name.compare(0, 8, "_LIBReg_") == 0;
}

// What running saved text may cost: line events (a saved state is straight-line code, so an
// honest text reaches about one per line; a loop reaches the limit) and memory.
struct RunLimit {
    uint32_t lines = 0;
    uint32_t maxLines = 0;
    int maxKilobytes = 0;
};
RunLimit gLimit;

void CountLine(lua_State* L, lua_Debug*)
{
    if (++gLimit.lines > gLimit.maxLines)
        lua_error(L, "the saved state runs longer than its text");
    if (lua_getgccount(L) > gLimit.maxKilobytes)
        lua_error(L, "the saved state grows past its limit");
}

// Copies the value at `index` of `from` onto the top of `to`: numbers, strings and tables (tables
// once each, so a table that holds itself comes back the same way). False for other types.
class Copier {
public:
    Copier(lua_State* from, lua_State* to) : m_from(from), m_to(to) {}
    ~Copier()
    {
        for (const Made& made : m_made)
            lua_unref(m_to, made.ref);
    }

    bool Push(int index)
    {
        switch (lua_type(m_from, index)) {
        case LUA_TNUMBER:
            lua_pushnumber(m_to, lua_tonumber(m_from, index));
            return true;
        case LUA_TSTRING:
            lua_pushlstring(m_to, lua_tostring(m_from, index), lua_strlen(m_from, index));
            return true;
        case LUA_TTABLE:
            return PushTable(index);
        default:
            return false;
        }
    }

private:
    struct Made {
        const void* source;
        int ref;
    };

    bool PushTable(int index)
    {
        const void* source = lua_topointer(m_from, index);
        for (const Made& made : m_made) {
            if (made.source == source) {
                lua_getref(m_to, made.ref);
                return true;
            }
        }
        const int absolute = index < 0 ? lua_gettop(m_from) + index + 1 : index;
        lua_newtable(m_to);
        lua_pushvalue(m_to, -1);
        m_made.push_back({source, lua_ref(m_to, 1)});
        // The source's walk order: the same text gives the same order in every process.
        lua_pushnil(m_from);
        while (lua_next(m_from, absolute) != 0) {
            const int valueAt = lua_gettop(m_from);
            if (Push(valueAt - 1)) {
                if (Push(valueAt))
                    lua_rawset(m_to, -3);
                else
                    lua_pop(m_to, 1);
            }
            lua_pop(m_from, 1);
        }
        return true;
    }

    lua_State* m_from;
    lua_State* m_to;
    std::vector<Made> m_made;
};

bool SaveGlobals(void* member, SaveGameData* data, SaveType)
{
    const std::string text = static_cast<Saga*>(member)->SavedGlobals();
    SaveStream& stream = *data->getStream();
    stream.Write(static_cast<uint32_t>(text.size()));
    if (!text.empty())
        stream.writeEntry(text.data(), static_cast<uint32_t>(text.size()));
    return true;
}

bool RestoreGlobals(void* member, SaveGameData* data)
{
    SaveStream& stream = *data->getStream();
    uint32_t length = 0;
    if (!stream.Read(length))
        return SagaSaveRead::Damaged(data, "the length of the script's globals cannot be read");
    if (!data->countFits("the script's globals", length, 1))
        return false;
    std::string text(length, '\0');
    if (length > 0 && !stream.readEntry(text.data(), length))
        return SagaSaveRead::Damaged(data, "the script's globals are cut short");
    if (!static_cast<Saga*>(member)->RestoreGlobals(text.c_str(), length))
        dbFatalfAux("SAGA: error reading in lua state buffer from saved game.");
    return true;
}

}  // namespace

struct SagaSaveRows {
    static const SaveData rows[4];
};

const SaveData SagaSaveRows::rows[4] = {
    SaveRow::Kind("m_scriptName", QV_SAVE_OFFSET(Saga, m_scriptName), SDT_String, 1, sizeof(std::string), SDF_Determ),
    SaveRow::Embedded<LuaRuleSystem>("m_ruleSys", QV_SAVE_OFFSET(Saga, m_ruleSys), 1, SDF_Determ, true),
    SaveRow::Custom("m_state", 0, &SaveGlobals, &RestoreGlobals, SDF_Determ),
    SaveRow::Embedded<SagaEventSystem>("m_eventSys", QV_SAVE_OFFSET(Saga, m_eventSys), 1, SDF_Determ, true),
};

bool Saga::save(SaveGameData* data, SaveType type)
{
    return data->saveChunksOf(*this, "Saga", this, SagaSaveRows::rows, type);
}

bool Saga::restore(SaveGameData* data) { return data->readChunksOf(*this, "Saga", this, SagaSaveRows::rows); }

std::string Saga::SavedGlobals() const
{
    lua_State* L = m_luaConfig->GetState();
    // The globals in name order, so the text does not depend on how the table walks.
    std::vector<std::string> names;
    const int top = lua_gettop(L);
    lua_getglobals(L);
    const int globals = lua_gettop(L);
    lua_pushnil(L);
    while (lua_next(L, globals) != 0) {
        if (lua_type(L, -2) == LUA_TSTRING) {
            const int type = lua_type(L, -1);
            if (type == LUA_TNUMBER || type == LUA_TSTRING || type == LUA_TTABLE)
                names.emplace_back(lua_tostring(L, -2), lua_strlen(L, -2));
        }
        lua_pop(L, 1);
    }
    lua_settop(L, top);
    VRK::StdLib::Sort::sort(names.begin(), names.end(), std::less<std::string>());
    RamStream stream;
    stream.Open(4096);
    m_luaConfig->StartSave(&stream);
    // The variables are looked up in the table on top of the stack: the globals, also when the save
    // is made from inside a script call (a quick save), whose arguments are on top.
    lua_getglobals(L);
    for (const std::string& name : names) {
        const bool keyName = std::find(m_keyNames.begin(), m_keyNames.end(), name) != m_keyNames.end();
        if (!Bookkeeping(name) && !keyName && name.find('\0') == std::string::npos)
            m_luaConfig->SaveVar(name.c_str(), 0, false, true);
    }
    lua_settop(L, top);
    m_luaConfig->EndSave();
    const char* bytes = reinterpret_cast<const char*>(stream.GetBuffer());
    const std::string text(bytes, stream.GetLen());
    // The text up to its first zero byte.
    return text.substr(0, std::strlen(text.c_str()));
}

bool Saga::RestoreGlobals(const char* text, uint32_t length)
{
    // The saved text is outside input: it runs where it can reach nothing (no library, no
    // function of the game) and only as long as an honest text would; then its values are copied.
    lua_State* sandbox = lua_open(0);
    if (sandbox == nullptr)
        return false;
    uint32_t lines = 1;
    for (uint32_t i = 0; i < length; ++i)
        lines += text[i] == '\n' ? 1 : 0;
    gLimit = RunLimit();
    gLimit.maxLines = 2 * lines + 64;
    gLimit.maxKilobytes = static_cast<int>(std::min<uint64_t>(64ull * length / 1024 + 4096, 1u << 20));
    lua_setlinehook(sandbox, &CountLine);
    const bool ran = lua_dobuffer(sandbox, text, length, "saved script state") == 0;
    lua_setlinehook(sandbox, nullptr);
    if (ran) {
        lua_State* L = m_luaConfig->GetState();
        const int top = lua_gettop(L);
        lua_getglobals(L);
        const int globals = lua_gettop(L);
        Copier copy(sandbox, L);
        lua_getglobals(sandbox);
        const int from = lua_gettop(sandbox);
        lua_pushnil(sandbox);
        while (lua_next(sandbox, from) != 0) {
            const int valueAt = lua_gettop(sandbox);
            const bool named = lua_type(sandbox, valueAt - 1) == LUA_TSTRING &&
                               !Bookkeeping(std::string(lua_tostring(sandbox, valueAt - 1),
                                                        lua_strlen(sandbox, valueAt - 1)));
            if (named && copy.Push(valueAt - 1)) {
                // The script's functions and the bound library functions stay what they are.
                lua_pushvalue(L, -1);
                lua_rawget(L, globals);
                const bool function = lua_type(L, -1) == LUA_TFUNCTION;
                lua_pop(L, 1);
                if (!function && copy.Push(valueAt))
                    lua_rawset(L, globals);
                else
                    lua_pop(L, 1);
            }
            lua_pop(sandbox, 1);
        }
        lua_settop(L, top);
    }
    lua_close(sandbox);
    return ran;
}
