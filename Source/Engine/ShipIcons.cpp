/*
 * Keeps the icon entries of ship and subsystem types and answers lookups by type id or by name.
 * Construction reads the common file, then walks the types made so far, loads a type's own file
 * where no entry has its name, and binds entries to ids. A type met later is bound at its first
 * lookup by id, which may load a file or append an entry with the default icons. The icon getters
 * then pick one of the two sizes and use the default entry when there is none.
 */
#include "Source/Engine/ShipIcons.h"

#include <strings.h>

#include <algorithm>
#include <vector>

#include "Source/Engine/EntStatic.h"
#include "Source/Engine/EntType.h"
#include "Source/Engine/Qv2Identify.h"
#include "Source/Engine/ShipIconsSeams.h"
#include "Source/UserInterface/Graphic.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace UI {

ShipIcons* ShipIcons::ms_shipIcons = nullptr;

bool ShipIcons::Create()
{
    if (ms_shipIcons == nullptr)
        ms_shipIcons = new ShipIcons;
    return true;
}

bool ShipIcons::Destroy()
{
    delete ms_shipIcons;
    // Cleared so that a later Create builds a new instance instead of keeping a dangling pointer.
    ms_shipIcons = nullptr;
    return true;
}

namespace {

bool IconSameName(const std::string& a, const char* b) { return b != nullptr && strcasecmp(a.c_str(), b) == 0; }

// The per-type file of a ship or subsystem type; empty for other kinds.
std::string IconTypeFile(const EntStatic& type)
{
    if (type.type == EntType::Ship)
        return "DATA:/Ship/" + type.name + "/ShipIcons.lua";
    if (type.type == EntType::SubSystem)
        return "DATA:/SubSystem/" + type.name + "/ShipIcons.lua";
    return std::string();
}

}  // namespace

ShipIcons::ShipIcons()
{
    m_default.name = "Default";
    LoadFile("DATA:Ship\\Icons\\ShipIcons.lua", nullptr);
    ForEachIconType([this](const EntStatic* type, uint32_t id) {
        if (type->type != EntType::Ship && type->type != EntType::SubSystem)
            return;
        // The common file was read first, so its entry wins and the type's own file is not opened.
        ShipIconInfo* info = GetShipIconInfoByName(type->name.c_str());
        if (info == nullptr) {
            const std::string file = IconTypeFile(*type);
            LoadFile(file.c_str(), type->name.c_str());
            info = GetShipIconInfoByName(type->name.c_str());
        }
        if (info != nullptr)
            info->staticId = id;
    });
}

bool ShipIcons::Load(LuaConfig& config, const char* name, ShipIconInfo& info)
{
    if (!config.DoesExist(name))
        return false;
    config.PushTable(name);
    bool made = false;
    if (config.DoesExist("LargeIcon")) {
        config.PushTable("LargeIcon");
        info.largeIcon = MakeIconGraphic(config);
        config.PopTable();
        made = made || info.largeIcon != nullptr;
    }
    if (config.DoesExist("SmallIcon")) {
        config.PushTable("SmallIcon");
        info.smallIcon = MakeIconGraphic(config);
        config.PopTable();
        made = made || info.smallIcon != nullptr;
    }
    config.PopTable();
    // An entry without a single icon fails here, before its name is set, and the caller drops it.
    if (!made)
        return false;
    info.name = name;
    info.staticId = 0;
    return true;
}

bool ShipIcons::LoadFile(const char* path, const char* name)
{
    LuaConfig config("");
    if (path == nullptr || !config.LoadFile(path))
        return false;
    // Icon files give their texture rectangles in pixels.
    const bool previous = Graphic::SetUsePixelUVCoords(true);
    // A file read for one type may carry a default too; it replaces the current one only if it
    // yields an icon.
    if (config.DoesExist("Default")) {
        ShipIconInfo fallback;
        if (Load(config, "Default", fallback))
            m_default = fallback;
    }
    // The globals' keys first: loading an entry must not disturb the walk.
    std::vector<std::string> keys;
    LuaConfig::Iterator it;
    while (config.NextEntry(it))
        if (it.type == LuaConfig::LT_Table && (name == nullptr || IconSameName(it.name, name)))
            keys.push_back(it.name);
    for (const std::string& key : keys) {
        ShipIconInfo info;
        if (Load(config, key.c_str(), info))
            m_infos.push_back(info);
    }
    // The pixel setting is shared by all graphics, so the previous value is put back; the early
    // return above happens before it is changed.
    Graphic::SetUsePixelUVCoords(previous);
    return true;
}

ShipIcons::ShipIconInfo* ShipIcons::GetShipIconInfoByName(const char* name)
{
    // The first match wins, so an entry loaded earlier hides a later one of the same name.
    for (ShipIconInfo& info : m_infos)
        if (IconSameName(info.name, name))
            return &info;
    return nullptr;
}

void ShipIcons::LoadTypeFile(uint32_t id)
{
    const EntStatic* type = Qv2Identify::GetStatic(id);
    if (type == nullptr)
        return;
    const std::string file = IconTypeFile(*type);
    if (!file.empty())
        LoadFile(file.c_str(), type->name.c_str());
}

ShipIcons::ShipIconInfo* ShipIcons::GetShipIconInfo(uint32_t id)
{
    for (ShipIconInfo& info : m_infos)
        if (info.staticId == id)
            return &info;
    // An id no type was ever registered under (a stale or damaged one) is asked about without the
    // registry's report: it gets the default like any type without an entry.
    std::vector<uint32_t> known;
    Qv2Identify::GetEntStaticIds(known);
    // The binary search relies on the ids arriving in ascending order.
    const bool registered = std::binary_search(known.begin(), known.end(), id);
    const char* name = registered ? Qv2Identify::GetEntStaticName(id) : nullptr;
    if (ShipIconInfo* info = registered ? GetShipIconInfoByName(name) : nullptr) {
        // Binding the entry lets the next call for this id end in the first loop.
        info->staticId = id;
        return info;
    }
    if (registered && Qv2Identify::GetStatic(id) != nullptr) {
        LoadTypeFile(id);
        if (ShipIconInfo* info = GetShipIconInfoByName(name)) {
            info->staticId = id;
            return info;
        }
    }
    // Later calls find this entry at once; this one serves the default.
    ShipIconInfo fallback;
    fallback.name = name != nullptr ? name : "";
    fallback.staticId = id;
    // The icons are shared with the default as it is now; a default read later does not reach this
    // entry.
    fallback.largeIcon = m_default.largeIcon;
    fallback.smallIcon = m_default.smallIcon;
    m_infos.push_back(fallback);
    return nullptr;
}

namespace {

std::shared_ptr<Graphic> LargeOrSmall(const ShipIcons::ShipIconInfo& info)
{
    return info.largeIcon != nullptr ? info.largeIcon : info.smallIcon;
}

std::shared_ptr<Graphic> SmallOrLarge(const ShipIcons::ShipIconInfo& info)
{
    return info.smallIcon != nullptr ? info.smallIcon : info.largeIcon;
}

}  // namespace

std::shared_ptr<Graphic> ShipIcons::GetShipIcon(uint32_t id)
{
    const ShipIconInfo* info = GetShipIconInfo(id);
    return LargeOrSmall(info != nullptr ? *info : m_default);
}

std::shared_ptr<Graphic> ShipIcons::GetShipSmallIcon(uint32_t id)
{
    const ShipIconInfo* info = GetShipIconInfo(id);
    return SmallOrLarge(info != nullptr ? *info : m_default);
}

std::shared_ptr<Graphic> ShipIcons::GetShipIconByName(const char* name)
{
    // Unlike the lookup by id, this neither loads a file nor adds an entry; a null or unknown name
    // gets the default.
    const ShipIconInfo* info = GetShipIconInfoByName(name);
    return LargeOrSmall(info != nullptr ? *info : m_default);
}

}  // namespace UI
