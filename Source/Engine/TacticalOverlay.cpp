#include "Source/Engine/TacticalOverlay.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "Source/Engine/StandIn.h"
#include "Source/Engine/UIGraphic.h"
#include "Source/Platform/CmdLine.h"
#include "Source/Render/GL/gfxIdent.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace {

std::string Lower(const char* text, size_t limit)
{
    std::string out;
    for (size_t k = 0; text != nullptr && text[k] != '\0' && k < limit; ++k)
        out += static_cast<char>(std::tolower(static_cast<unsigned char>(text[k])));
    return out;
}

}  // namespace

TacticalIcon::~TacticalIcon()
{
    delete mesh;
    delete mouseOverMesh;
}

void TacticalIcon::parseTacticalIcon(LuaConfig& config)
{
    TacticalIcon* icon = new TacticalIcon();
    char text[256] = {};
    if (config.GetString("name", text, sizeof text))
        icon->name = text;
    text[0] = '\0';
    if (config.GetString("displayName", text, sizeof text))
        icon->displayName = text;
    if (icon->name.empty())
        dbFatalfAux("lw_CreateIcon : Invalid parameter for name");
    if (icon->displayName.empty())
        dbFatalfAux("lw_CreateIcon : Invalid parameter for displayed name");
    if (config.GetType("mesh") == LuaConfig::LT_Table) {
        config.PushTable("mesh");
        icon->mesh = new UIGraphicMesh2D(config);
        config.PopTable();
    }
    if (config.GetType("mouseOverMesh") == LuaConfig::LT_Table) {
        config.PushTable("mouseOverMesh");
        icon->mouseOverMesh = new UIGraphicMesh2D(config);
        config.PopTable();
    }
    TacticalOverlay::i()->addTacticalIcon(icon->name.c_str(), icon);
}

TacticalOverlay::~TacticalOverlay()
{
    for (auto& entry : m_icons)
        delete entry.second;
    for (TacticalIcon* icon : m_replaced)
        delete icon;
}

void (*TacticalOverlay::s_rallyPointDrawer)(const vector3& position, const vector3& scale, uint32_t flags) = nullptr;

// Reports its calls so that the holds' choice of when to show the marker can be followed.
// stand-in: none
void TacticalOverlay::displayRallyPoint(const vector3& position, const vector3& scale)
{
    StandIn::record("TacticalOverlay::displayRallyPoint");
    if (s_rallyPointDrawer != nullptr)
        s_rallyPointDrawer(position, scale, i()->getCurrentSwitches());
}

TacticalIcon* TacticalOverlay::getTacticalIcon(const char* name)
{
    const std::string lower = Lower(name, 349);
    auto found = m_icons.find(lower);
    if (found != m_icons.end())
        return found->second;
    const std::string path = "data:UI\\TacticalIcons\\" + lower + ".ti";
    LuaConfig config("TacticalIcon");
    if (!config.LoadFile(path.c_str())) {
        dbFatalfAux("Could not load tactical icon file %s", name != nullptr ? name : "");
        return nullptr;
    }
    TacticalIcon::parseTacticalIcon(config);
    found = m_icons.find(lower);
    return found != m_icons.end() ? found->second : nullptr;
}

void TacticalOverlay::addTacticalIcon(const char* name, TacticalIcon* icon)
{
    const std::string lower = Lower(name, 349);
    auto found = m_icons.find(lower);
    if (found != m_icons.end()) {
        // The earlier icon stays the overlay's to delete, only no longer found by name.
        if (found->second != icon)
            m_replaced.push_back(found->second);
        found->second = icon;
        return;
    }
    m_icons.emplace(lower, icon);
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
