// The tactical overlay's rally-point marker and the icon identifiers that object definitions keep.
#include "Source/Engine/TacticalOverlay.h"

#include <cstdio>
#include <cstring>

#include "Source/Engine/StandIn.h"
#include "Source/Platform/CmdLine.h"
#include "Source/Render/GL/gfxIdent.h"
#include "src/Shared/Cross/Debug/Debug.h"

void (*TacticalOverlay::s_rallyPointDrawer)(const vector3& position, const vector3& scale, uint32_t flags) = nullptr;

// Reports its calls so that the holds' choice of when to show the marker can be followed.
// stand-in: none
void TacticalOverlay::displayRallyPoint(const vector3& position, const vector3& scale)
{
    StandIn::record("TacticalOverlay::displayRallyPoint");
    if (s_rallyPointDrawer != nullptr)
        s_rallyPointDrawer(position, scale, i()->getCurrentSwitches());
}

namespace {

// The icon names by the identifiers object definitions keep.
std::map<uint32_t, std::string>& IconNames()
{
    static std::map<uint32_t, std::string> names;
    return names;
}

}  // namespace

uint32_t TacticalOverlay::iconIdentifier(const char* name)
{
    if (name == nullptr || name[0] == '\0')
        return 0;
    const uint32_t identifier = GFX_identGenStr(name, true);
    IconNames().emplace(identifier, name);
    return identifier;
}

TacticalIcon* TacticalOverlay::iconForIdentifier(uint32_t identifier)
{
    const auto name = IconNames().find(identifier);
    if (identifier == 0 || name == IconNames().end() || m_failedIdentifiers.count(identifier) != 0)
        return nullptr;
    TacticalIcon* icon = getTacticalIcon(name->second.c_str());
    if (icon == nullptr)
        m_failedIdentifiers.insert(identifier);
    return icon;
}
