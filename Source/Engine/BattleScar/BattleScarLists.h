// The lists of a scar definition file: a table of names, or a table of entries {name, size, kind}.
// Elements are read by index from 1 until the first missing one; an element of the wrong shape
// is passed over.
#pragma once

#include <string>
#include <vector>

class LuaConfig;

namespace BattleScarLists {

struct Entry {
    std::string name;
    float size = 0.0f;
    int kind = 0;
};

// The string elements of the global table `table` (none when it is missing or not a table).
std::vector<std::string> strings(LuaConfig& config, const char* table);
// The table elements: element 1 the name, 2 the size (0 when absent), 3 the kind (0 when absent).
std::vector<Entry> entries(LuaConfig& config, const char* table);

}  // namespace BattleScarLists
