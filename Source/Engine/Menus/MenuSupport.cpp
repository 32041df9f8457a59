#include "Source/Engine/Menus/MenuSupport.h"

#include <cstring>

#include "Source/Engine/SelTarg.h"
#include "Source/Engine/StandIn.h"

namespace MenuSupport {

void ShowPauseScreen(bool show) { StandIn::record("MenuSupport::ShowPauseScreen", show ? 1 : 0); }

void DrawToTarget(const vector2&, const SelTarg& target, float, const vector4&, float, bool)
{
    uint32_t bits = 0;
    std::memcpy(&bits, &target.m_screenSize, 4);
    StandIn::record("MenuSupport::DrawToTarget", bits);
}

}  // namespace MenuSupport
