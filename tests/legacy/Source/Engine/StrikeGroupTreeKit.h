// Strike-group formation trees for the legacy tests, read from Lua text the test gives: the table
// `strikegroup` of the text read as a formation file's root would be.
#pragma once

#include <memory>
#include <string>

#include "Source/Engine/StrikeGroupFormation.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace StrikeGroupTreeKit {

// The tree of the text's `strikegroup` table; null when the text does not run or has none.
inline std::unique_ptr<StrikeGroupFormationNode> read(const std::string& lua)
{
    LuaConfig config("");
    if (!config.RunString(lua.c_str(), false) || config.GetType("strikegroup") != LuaConfig::LT_Table)
        return nullptr;
    config.PushTable("strikegroup");
    auto root = std::make_unique<StrikeGroupFormationNode>(config, nullptr);
    config.PopTable();
    return root;
}

// A root alone, wanting every family the text names.
inline std::unique_ptr<StrikeGroupFormationNode> single(const char* families = "Fighter, Frigate")
{
    return read(std::string("strikegroup = { Name = 'Only', DesiredShipTypes = '") + families + "' }");
}

}  // namespace StrikeGroupTreeKit
