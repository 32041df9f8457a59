/*
 * Fills and serves the table of races, from the Lua file through Init or from bare names through
 * SetRaces. Both empty the table first, and a race's id is its index in it. The table owns its
 * entries through raw pointers, so a pointer from GetRaceAt is dead after the next Init, SetRaces
 * or Clear.
 */
#include "Source/Engine/Race.h"

#include <string>

#include "Source/Engine/ShipStatic.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/Localizer/Localizer.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace {

const char kRaceFile[] = "data:scripts/race.lua";

std::vector<Race::Info*>& Table()
{
    // Built at the first call, so it can be used at any point of start-up.
    static std::vector<Race::Info*> races;
    return races;
}

// The seven positional values of the current table; false when one is missing or of another kind.
bool ReadEntry(LuaConfig& config, Race::Info& info)
{
    std::string displayId;
    double time = 0.0;
    bool playable = false;
    std::string hashName;
    // Stops at the first value that fails, leaving info partly filled; the caller must then
    // discard it.
    if (!config.GetString("1", info.name) || !config.GetString("2", displayId) || !config.GetString("3", info.third) ||
        !config.GetString("4", info.fourth) || !config.GetNumber("5", time) || !config.GetBool("6", playable) ||
        !config.GetString("7", hashName))
        return false;
    wchar_t text[351] = {};
    Localizer::ConvertLocIDToLocalized(displayId.c_str(), text, 351);
    info.displayName = text;
    info.defaultTime = static_cast<float>(time);
    info.playable = playable;
    info.raceHash = ShipStatic::GenerateRaceHash(hashName);
    return true;
}

}  // namespace

bool Race::Init()
{
    Clear();
    LuaConfig config("Race");
    if (!config.LoadFile(kRaceFile)) {
        dbFatalfAux("Error: Could not find or load race def file (%s)", kRaceFile);
        return false;
    }
    // A file without a "races" table counts as read: the result is true and the table stays empty.
    if (config.GetType("races") != LuaConfig::LT_Table)
        return true;
    config.PushTable("races");
    // By position, so that the races keep the file's order; an entry that is no table is skipped.
    bool good = true;
    // The position in the file is not the id: with a number at position 2, the table at position 3
    // becomes race 1. The first missing position ends the list, so entries after a gap are not
    // read.
    for (int32_t position = 1; good; ++position) {
        const std::string key = std::to_string(position);
        const int type = config.GetType(key.c_str());
        if (type == LuaConfig::LT_Nil)
            break;
        if (type != LuaConfig::LT_Table)
            continue;
        config.PushTable(key.c_str());
        auto* info = new Info;
        if (ReadEntry(config, *info)) {
            Table().push_back(info);
        } else {
            delete info;
            dbFatalfAux("Error: File has error in race definition file(%s) entry(%d)", kRaceFile, position);
            // Ends the loop only after the PopTable below, so each pushed table is popped on the
            // failing path too.
            good = false;
        }
        config.PopTable();
    }
    config.PopTable();
    return good;
}

uint32_t Race::GetRaceCount() { return static_cast<uint32_t>(Table().size()); }

const Race::Info* Race::GetRaceAt(int32_t id)
{
    const std::vector<Info*>& races = Table();
    return id >= 0 && static_cast<size_t>(id) < races.size() ? races[static_cast<size_t>(id)] : nullptr;
}

void Race::Clear()
{
    for (Info* info : Table())
        delete info;
    Table().clear();
}

int32_t Race::GetIdFromName(const std::string& name)
{
    const std::vector<Info*>& races = Table();
    for (size_t i = 0; i < races.size(); ++i) {
        if (races[i]->name == name)
            return static_cast<int32_t>(i);
    }
    // This is also the id of the first race, so the result does not tell an unknown name from race
    // 0.
    return 0;
}

void Race::SetRaces(const std::vector<std::string>& names)
{
    Clear();
    for (const std::string& name : names) {
        // Everything but the name keeps its default: no display name, not playable, hash 0.
        auto* info = new Info;
        info->name = name;
        Table().push_back(info);
    }
}
