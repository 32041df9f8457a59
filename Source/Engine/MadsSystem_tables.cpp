// The related-state tables of the animation states, one list per state of the edition (its
// MADSTATE_Count), read from the global tables of data:Scripts\MeshAnimation.lua when each
// edition's binding asks.
#include <cstdio>
#include <string>
#include <vector>

#include "Source/Engine/MadState.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace {

std::vector<int32_t> s_inclusives[MADSTATE_Count];
std::vector<int32_t> s_exclusives[MADSTATE_Count];
const std::vector<int32_t> s_noStates;

// Names read from the tables keep at most this many characters.
constexpr size_t kMaxStateName = 255;

// Pairs of names from the global table `name`: the second of each pair joins the list of the first.
void ParsePairTable(LuaConfig& config, bool inclusive, const char* name)
{
    if (config.GetType(name) != LuaConfig::LT_Table)
        return;
    config.PushTable(name);
    for (int index = 1;; index += 2) {
        char key[16];
        std::snprintf(key, sizeof key, "%d", index);
        const char* first = config.GetStringInternal(key);
        if (first == nullptr)
            break;
        const std::string from(first);
        std::snprintf(key, sizeof key, "%d", index + 1);
        const char* second = config.GetStringInternal(key);
        const std::string to(second != nullptr ? second : "");
        if (from.size() > kMaxStateName || to.size() > kMaxStateName)
            continue;
        // A name that is no state is skipped.
        int32_t a = -1;
        int32_t b = -1;
        for (int32_t i = 0; i < MADSTATE_Count; ++i) {
            if (from == madsStoredName(i) + 1)
                a = i;
            if (to == madsStoredName(i) + 1)
                b = i;
        }
        if (a >= 0 && b >= 0)
            MadsSystem::AddPair(inclusive, a, b);
    }
    config.PopTable();
}

}  // namespace

namespace MadsSystem {

void ClearPairTables()
{
    for (int32_t s = 0; s < MADSTATE_Count; ++s) {
        s_inclusives[s].clear();
        s_exclusives[s].clear();
    }
}

void AddPair(bool inclusive, int32_t from, int32_t to)
{
    if (from >= 0 && from < MADSTATE_Count)
        (inclusive ? s_inclusives : s_exclusives)[from].push_back(to);
}

const std::vector<int32_t>& Inclusives(int32_t state)
{
    return state >= 0 && state < MADSTATE_Count ? s_inclusives[state] : s_noStates;
}

const std::vector<int32_t>& Exclusives(int32_t state)
{
    return state >= 0 && state < MADSTATE_Count ? s_exclusives[state] : s_noStates;
}

bool ReadPairTables()
{
    ClearPairTables();
    LuaConfig tables("");
    if (!tables.LoadFile("data:Scripts\\MeshAnimation.lua")) {
        dbFatalfAux("Unable to load file: Scripts\\MeshAnimation.lua");
        return false;
    }
    ParsePairTable(tables, true, "inclusive");
    ParsePairTable(tables, false, "exclusive");
    return true;
}

}  // namespace MadsSystem
