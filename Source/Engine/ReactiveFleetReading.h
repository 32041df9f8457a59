// What the reactive fleet's files share: its draws, ship type look-ups and the reading of the
// campaign's type tables. Game thread only.
#pragma once

#include <cstdint>
#include <string>

#include "Source/Engine/EntStatic.h"
#include "Source/Engine/RandomStream.h"
#include "Source/Engine/ShipStatic.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace ReactiveFleetReading {

// The computer players' stream: the reactive fleet's choices are the campaign's, like theirs.
inline uint32_t NextChoice()
{
    return randomStreams != nullptr ? randomStreams->m_diceyAIPlayer.hashRandom() : 0u;
}

inline const ShipStatic* ShipType(const std::string& name)
{
    return dynamic_cast<const ShipStatic*>(staticGet(EntType::Ship, name, false));
}

// The entries 1, 2, ... of the table `table` (the current level of the configuration), each a
// table with "Type" and the number under `numberKey` (0 when missing), until the first entry that
// is not a table.
template <typename Visit>
void ForEachTypeEntry(LuaConfig& config, const char* table, const char* numberKey, Visit visit)
{
    config.PushTable(table);
    for (int index = 1;; ++index) {
        const std::string key = std::to_string(index);
        if (config.GetType(key.c_str()) != LuaConfig::LT_Table)
            break;
        config.PushTable(key.c_str());
        std::string name;
        config.GetString("Type", name);
        float number = 0.0f;
        config.GetFloat(numberKey, number, 0.0f);
        config.PopTable();
        visit(name, number);
    }
    config.PopTable();
}

}  // namespace ReactiveFleetReading
