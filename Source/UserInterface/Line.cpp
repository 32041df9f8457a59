/*
 * Fills a line record from the Lua table that is currently open in the config, and maps alignment
 * names to small numbers. Load expects the caller to have opened the entry's table, as happens for
 * "Line" entries in a list box.
 */
#include "Source/UserInterface/Line.h"

#include <cstring>

#include "Source/UserInterface/InterfaceElement.h"
#include "Source/UserInterface/UIRead.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace UI {

namespace {

// Two numbers {x, y}; the point is left alone unless both are there.
void ReadPoint(LuaConfig& config, const char* key, Vector_2i& point)
{
    float x = static_cast<float>(point.x), y = static_cast<float>(point.y);
    // The casts cut towards zero, so {10.7, -3.2} becomes {10, -3}.
    if (ReadPair(config, key, x, y))
        point = Vector_2i{static_cast<int32_t>(x), static_cast<int32_t>(y)};
}

}  // namespace

Line::Line(LuaConfig& config) { Load(config); }

void Line::Load(LuaConfig& config)
{
    ReadPoint(config, "p1", p1);
    ReadPoint(config, "p2", p2);
    int w = width;
    if (ReadInt(config, "lineWidth", w))
        width = w;
    if (config.DoesExist("color"))
        LoadColor(config, "color", colour);
    ReadBool(config, "above", above);
}

int GetHAlignFromString(const char* name)
{
    if (name == nullptr)
        return 0;
    if (std::strcmp(name, "Center") == 0 || std::strcmp(name, "Middle") == 0)
        return 1;
    return std::strcmp(name, "Right") == 0 ? 2 : 0;
}

// Knows only its own edge name: "Right" gives 0 here, just as "Bottom" does in the horizontal
// version.
int GetVAlignFromString(const char* name)
{
    if (name == nullptr)
        return 0;
    if (std::strcmp(name, "Center") == 0 || std::strcmp(name, "Middle") == 0)
        return 1;
    return std::strcmp(name, "Bottom") == 0 ? 2 : 0;
}

}  // namespace UI
