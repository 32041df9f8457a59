/*
 * Finds which names a registration adds to a Lua table by listing its string keys before and
 * after, and later clears just those. Records are kept per state, identified by its address. The
 * shared variant adds a use count on top: the first user triggers the recording and the last one
 * the clearing, so each acquire needs one release.
 */
#include "Source/Engine/LuaTools/LuaLibraryGlobals.h"

#include "VRK3/Public/Emu/MSVC/Override/algorithm"
#include "src/Foreign/Lua/lua.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

std::vector<std::string> LuaLibraryGlobals::TableNames(LuaConfig& state)
{
    std::vector<std::string> names;
    lua_State* L = state.GetState();
    // The current table is the one on top of the stack; it is only read and stays there.
    const int table = lua_gettop(L);
    if (table <= 0 || !lua_istable(L, table))
        return names;
    lua_pushnil(L);
    while (lua_next(L, table) != 0) {
        // Only string keys: lua_tostring on a number key would change the key under the walk.
        if (lua_type(L, -2) == LUA_TSTRING)
            names.emplace_back(lua_tostring(L, -2));
        // Drops the value but keeps the key, which lua_next needs to go on.
        lua_pop(L, 1);
    }
    // The merge in Add relies on this order.
    VRK::StdLib::Sort::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) { return a < b; });
    return names;
}

void LuaLibraryGlobals::Add(LuaConfig& state, const std::function<void()>& set)
{
    // The callback must leave the same table on top, or the two lists would describe different
    // tables.
    const std::vector<std::string> before = TableNames(state);
    set();
    const std::vector<std::string> after = TableNames(state);
    std::vector<std::string>* record = nullptr;
    for (auto& entry : m_records)
        if (entry.first == &state)
            record = &entry.second;
    if (record == nullptr) {
        m_records.emplace_back(&state, std::vector<std::string>());
        // Taken after the insertion, which may move the records.
        record = &m_records.back().second;
    }
    // Both lists are sorted: one merge walk finds the added names.
    size_t b = 0;
    // With a and c before, and a, b, c and d after, b and d are recorded.
    for (const std::string& name : after) {
        while (b < before.size() && before[b] < name)
            ++b;
        if (b < before.size() && before[b] == name)
            continue;
        record->push_back(name);
    }
}

void LuaLibraryGlobals::Clear(LuaConfig& state)
{
    for (size_t i = 0; i < m_records.size(); ++i) {
        if (m_records[i].first != &state)
            continue;
        for (const std::string& name : m_records[i].second)
            state.ClearVariable(name.c_str());
        // Erasing shifts the later records, so the walk ends here.
        m_records.erase(m_records.begin() + static_cast<std::ptrdiff_t>(i));
        return;
    }
}

std::vector<std::string> LuaLibraryGlobals::Names(LuaConfig& state) const
{
    for (const auto& entry : m_records)
        if (entry.first == &state)
            return entry.second;
    return {};
}

void SharedLuaGlobals::Acquire(LuaConfig& state)
{
    for (auto& entry : m_users)
        if (entry.first == &state) {
            ++entry.second;
            return;
        }
    // Only a state's first user gets this far; later ones just raise the count.
    m_users.emplace_back(&state, 1);
    m_globals.Add(state, [&] { m_set(state); });
}

void SharedLuaGlobals::Release(LuaConfig& state)
{
    for (size_t i = 0; i < m_users.size(); ++i) {
        if (m_users[i].first != &state)
            continue;
        // A release for a state without users finds no entry and does nothing.
        if (--m_users[i].second == 0) {
            m_globals.Clear(state);
            m_users.erase(m_users.begin() + static_cast<std::ptrdiff_t>(i));
        }
        return;
    }
}

int SharedLuaGlobals::Users(LuaConfig& state) const
{
    for (const auto& entry : m_users)
        if (entry.first == &state)
            return entry.second;
    return 0;
}
