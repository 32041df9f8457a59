// The reactive fleet's reading of a campaign mission's files and of the level's type lists: the
// same in both editions, whichever folder the files come from.
#include "Source/Engine/ReactiveFleetReading.h"

#include <algorithm>

#include "Source/Engine/Qv2Identify.h"
#include "Source/FileIO/FilePath.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace ReactiveFleetReading {

namespace {

// Drops leading spaces and tabs only. Blanks after a name stay part of it, so "Foo ,Bar" looks up
// "Foo " with its blank.
std::string Trimmed(const std::string& text)
{
    size_t first = 0;
    while (first < text.size() && (text[first] == ' ' || text[first] == '\t'))
        ++first;
    return text.substr(first);
}

// The entries 1, 2, ... of the table `table` (the current level of the configuration), each a
// table with "Type" and the number under `numberKey` (0 when missing), until the first entry that
// is not a table.
template <typename Visit>
void ForEachTypeEntry(LuaConfig& config, const char* table, const char* numberKey, Visit visit)
{
    // The push is unconditional, so both callers first check with GetType that the table exists.
    // Each push in here has its pop, which returns the configuration to the level it had on entry.
    config.PushTable(table);
    for (int index = 1;; ++index) {
        const std::string key = std::to_string(index);
        // The first gap ends the walk: with entries 1, 2 and 4, entry 4 is not read.
        if (config.GetType(key.c_str()) != LuaConfig::LT_Table)
            break;
        config.PushTable(key.c_str());
        // Declared inside the loop so that one entry's name cannot carry over into the next.
        std::string name;
        config.GetString("Type", name);
        float number = 0.0f;
        config.GetFloat(numberKey, number, 0.0f);
        config.PopTable();
        visit(name, number);
    }
    config.PopTable();
}

}  // namespace

std::vector<std::string> AllowedTypes(const char* types)
{
    std::vector<std::string> allowed;
    // An empty result means no restriction to ReadReinforcements, so null allows any type.
    if (types == nullptr)
        return allowed;
    const std::string text(types);
    size_t start = 0;
    // After a trailing comma start equals the size, where substr still gives an empty string,
    // skipped below. For "A, B" the first pass takes "A" and sets start to 2; the second takes "
    // B", trimmed to "B".
    while (start <= text.size()) {
        const size_t comma = text.find(',', start);
        const std::string name = Trimmed(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (!name.empty() && ShipType(name) != nullptr)
            allowed.push_back(name);
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    return allowed;
}

std::string Narrow(const std::wstring& text)
{
    std::string out;
    // One character comes out for each wchar_t, so a character stored as two units prints as two
    // '?'.
    for (wchar_t c : text)
        out.push_back(c < 128 ? static_cast<char>(c) : '?');
    return out;
}

void ReadReinforcements(const char* path, int32_t player, const std::vector<std::string>& allowed,
                        std::vector<ReinforcementShipList::ReinforcementShipType>& out)
{
    LuaConfig config("reinforcements");
    if (!config.LoadFile(path) || config.GetType("Reinforcements") != LuaConfig::LT_Table)
        return;
    ForEachTypeEntry(config, "Reinforcements", "Weight", [&](const std::string& name, float weight) {
        const ShipStatic* type = ShipType(name);
        if (type == nullptr) {
            dbTracefAux("Reinforcement data for player %d, bad ship name %s", player, name.c_str());
            return;
        }
        // The comparison is exact, so the file must spell the name as the level's list does.
        if (!allowed.empty() && std::find(allowed.begin(), allowed.end(), name) == allowed.end())
            return;
        ReinforcementShipList::ReinforcementShipType entry;
        entry.typeId = Qv2Identify::GetEntStaticId(name);
        entry.name = name;
        entry.weight = weight;
        // Scores a single ship. A type that is not military keeps a zero score, so it can never
        // raise a threat in getShipToCounter.
        entry.score.addShip(type);
        out.push_back(entry);
    });
}

bool ReadReferenceFleet(const std::string& path, const char* logName, ReactiveFleetScore& out, float& ru,
                        float& multiplierForExtraShips, float& multiplierForExtraRU)
{
    // Checked before loading because a mission without a reference file is a quiet false, while a
    // file that exists and fails to load is fatal.
    if (!FilePath::FileExists(path.c_str()))
        return false;
    LuaConfig config("referencefleet");
    if (!config.LoadFile(path.c_str())) {
        dbFatalfAux("ReactiveFleet: Error reading the reference fleet %s, error details should be in %s", path.c_str(),
                    logName);
        return false;
    }
    if (config.GetType("Fleet") != LuaConfig::LT_Table) {
        dbFatalfAux("ReactiveFleet: Could not find the 'Fleet' table in file %s", path.c_str());
        return false;
    }
    config.GetFloat("RUs", ru, 0.0f);
    config.GetFloat("multiplierForExtraShips", multiplierForExtraShips, 1.0f);
    config.GetFloat("multiplierForExtraRU", multiplierForExtraRU, 1.0f);
    // Cleared only once the file has proved usable; the false returns above leave the score and
    // the three figures as the caller had them.
    out = ReactiveFleetScore();
    ForEachTypeEntry(config, "Fleet", "Number", [&out](const std::string& name, float number) {
        const ShipStatic* type = ShipType(name);
        if (type == nullptr || !type->militaryUnit)
            return;
        ReactiveFleetScore one;
        one.addShip(type);
        // The count loses its fraction before scaling, so 2.9 adds two ships. A missing "Number"
        // reads as 0 and adds nothing.
        out.add(one.scaled(static_cast<float>(static_cast<int32_t>(number))));
    });
    return true;
}

}  // namespace ReactiveFleetReading
