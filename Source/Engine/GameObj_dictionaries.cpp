/*
 * Reads the Dictionaries table of a folder's datfiles.lua, loads each named string table through
 * Localizer and returns the names that loaded. A missing file or table gives an empty list.
 */
#include "Source/Engine/GameObjDictionaries.h"

#include <cstring>

#include "src/Shared/Cross/Localizer/Localizer.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

std::vector<std::string> GameObjDictionaries::Load(const std::string& folder)
{
    std::vector<std::string> names;
    const std::string path = folder + "\\datfiles.lua";
    LuaConfig config("datfiles");
    if (!config.LoadFile(path.c_str()) || config.GetType("Dictionaries") != LuaConfig::LT_Table)
        return names;
    config.PushTable("Dictionaries");
    LuaConfig::Iterator entry;
    while (config.NextEntry(entry)) {
        if (entry.type != LuaConfig::LT_Table)
            continue;
        config.PushTable(entry.name.c_str());
        // The longest name the game's script files take, and its end.
        char name[351] = {};
        const bool named = config.GetString("name", name, sizeof name);
        config.PopTable();
        if (!named)
            continue;
        bool loaded = Localizer::TxtLoad(name);
        if (!loaded) {
            // The copy of five bytes takes the terminator along, so "x.dat" becomes "x.ucs" and
            // the name ends there. The caller then receives the .ucs name, not the one in the
            // list.
            if (char* dat = std::strstr(name, ".dat")) {
                std::memcpy(dat, ".ucs", 5);
                loaded = Localizer::UCSLoad(name);
            }
        }
        if (loaded)
            names.emplace_back(name);
    }
    config.PopTable();
    return names;
}
