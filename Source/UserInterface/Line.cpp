#include "Source/UserInterface/Line.h"

#include "Source/UserInterface/InterfaceElement.h"
#include "Source/UserInterface/UIRead.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace UI {

Line::Line(LuaConfig& config)
{
    ReadPair(config, "p1", x1, y1);
    ReadPair(config, "p2", x2, y2);
    if (config.DoesExist("color"))
        LoadColor(config, "color", colour);
}

}  // namespace UI
