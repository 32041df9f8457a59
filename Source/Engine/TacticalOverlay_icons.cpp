// The tactical overlay's icons: each read from its own file on first use and kept by its lower-case
// name with the overlay, which deletes them with itself. Both editions compile it.
#include "Source/Engine/TacticalOverlay.h"
#include "Source/Engine/TacticalOverlay_text.h"

#include <cctype>
#include <string>

#include "Source/Engine/UIGraphic.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

TacticalIcon::~TacticalIcon()
{
    delete mesh;
    delete mouseOverMesh;
}

// The overlay owns the icon from the last line on. A mesh entry that is not a table leaves its
// pointer null, which the destructor accepts.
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

// Each icon must sit in just one of the two containers, once, or it would be deleted twice.
TacticalOverlay::~TacticalOverlay()
{
    for (auto& entry : m_icons)
        delete entry.second;
    for (TacticalIcon* icon : m_replaced)
        delete icon;
}

// Only a found icon is cached. After a null result the next call reads the file again.
TacticalIcon* TacticalOverlay::getTacticalIcon(const char* name)
{
    const std::string lower = tacticaloverlay::LowerName(name, 349);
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
    // Parsing stores the icon under the name inside the file, so a second look-up is needed: a
    // file "a.ti" naming its icon "b" adds "b" and yields null for "a".
    found = m_icons.find(lower);
    return found != m_icons.end() ? found->second : nullptr;
}

// Takes ownership of the icon. Replacing one under the same name keeps the earlier object alive,
// so pointers already handed out by `getTacticalIcon` stay valid until the overlay is destroyed.
// The earlier pointer is set aside before the map entry is overwritten, and adding the same object
// again sets nothing aside.
void TacticalOverlay::addTacticalIcon(const char* name, TacticalIcon* icon)
{
    const std::string lower = tacticaloverlay::LowerName(name, 349);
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
