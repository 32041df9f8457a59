// The icon identifiers that object definitions keep, and the icons they name.
#include <map>
#include <string>

#include "Source/Engine/TacticalOverlay.h"
#include "Source/Render/GL/gfxIdent.h"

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
