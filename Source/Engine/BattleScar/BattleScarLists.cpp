/*
 * Reads Lua lists by pushing a global table and visiting its elements by number, handing each key
 * to a callback. One reader collects strings, the other pushes each element's own table and builds
 * an entry from it. Both pass over elements of the wrong type.
 */
#include "Source/Engine/BattleScar/BattleScarLists.h"

#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace BattleScarLists {

namespace {

// Calls `each(key)` for the elements 1, 2, ... of the table while they exist, with the table
// pushed; nothing when the global is not a table.
template <typename Fn>
void Walk(LuaConfig& config, const char* table, Fn each)
{
    if (config.GetType(table) != LuaConfig::LT_Table)
        return;
    config.PushTable(table);
    for (int i = 1;; ++i) {
        const std::string key = std::to_string(i);
        if (config.GetType(key.c_str()) == LuaConfig::LT_Nil)
            break;
        // The callback must leave the table stack as it found it, because the next number is
        // looked up in whatever table is then on top.
        each(key.c_str());
    }
    config.PopTable();
}

}  // namespace

std::vector<std::string> strings(LuaConfig& config, const char* table)
{
    std::vector<std::string> out;
    Walk(config, table, [&](const char* key) {
        if (config.GetType(key) != LuaConfig::LT_String)
            return;
        std::string name;
        config.GetString(key, name);
        out.push_back(name);
    });
    return out;
}

std::vector<Entry> entries(LuaConfig& config, const char* table)
{
    std::vector<Entry> out;
    Walk(config, table, [&](const char* key) {
        if (config.GetType(key) != LuaConfig::LT_Table)
            return;
        config.PushTable(key);
        Entry entry;
        // An element whose first value is not a string adds nothing, but its table is still popped
        // below. For example, {"burn", 2.5} gives size 2.5 and kind 0.
        if (config.GetType("1") == LuaConfig::LT_String) {
            config.GetString("1", entry.name);
            config.GetFloat("2", entry.size, 0.0f);
            config.GetInt("3", entry.kind, 0);
            out.push_back(entry);
        }
        config.PopTable();
    });
    return out;
}

}  // namespace BattleScarLists
