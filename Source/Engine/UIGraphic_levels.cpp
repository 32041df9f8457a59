// Reading the interface graphics' "LODs" lists: the names are kept and read on the first draw.
#include <strings.h>

#include <string>
#include <utility>

#include "Source/Engine/UIGraphic_parts.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace {

void SetLevelName(UIGraphicMesh::Level& level, const std::string& name) { level.path = name; }
void SetLevelName(UIGraphic2D::Level& level, const std::string& name) { level.name = name; }

// Ascending thresholds (a stable insertion keeps equal ones in file order).
template <class Level>
void SortLevels(std::vector<Level>& levels)
{
    for (size_t i = 1; i < levels.size(); ++i)
        for (size_t j = i; j > 0 && levels[j].threshold < levels[j - 1].threshold; --j)
            std::swap(levels[j], levels[j - 1]);
}

// The "LODs" list of the current table: threshold, name, threshold, name, ... up to the first place
// where a number is missing; "nothing" (any case) is an empty name.
template <class Level>
void ReadList(LuaConfig& config, std::vector<Level>& levels, bool squared)
{
    if (config.GetType("LODs") != LuaConfig::LT_Table)
        return;
    config.PushTable("LODs");
    for (int i = 1;; i += 2) {
        const std::string at = std::to_string(i), next = std::to_string(i + 1);
        float threshold = 0.0f;
        if (config.GetType(at.c_str()) != LuaConfig::LT_Number || !config.GetFloat(at.c_str(), threshold))
            break;
        Level level;
        level.threshold = squared ? threshold * threshold : threshold;
        std::string name;
        if (config.GetType(next.c_str()) == LuaConfig::LT_String)
            config.GetString(next.c_str(), name);
        if (strcasecmp(name.c_str(), "nothing") == 0)
            name.clear();
        SetLevelName(level, name);
        levels.push_back(level);
    }
    config.PopTable();
    SortLevels(levels);
}

}  // namespace

namespace uigraphic {

void ReadLevels(LuaConfig& config, std::vector<UIGraphic2D::Level>& levels) { ReadList(config, levels, false); }

void ReadLevels(LuaConfig& config, std::vector<UIGraphicMesh::Level>& levels) { ReadList(config, levels, true); }

// Nothing to lay: this edition's meshes are read on their first draw, and a textured 2D mesh draws
// nothing.
void LayTexture(std::vector<UIGraphic2D::Level>&, const std::string&) {}

}  // namespace uigraphic
