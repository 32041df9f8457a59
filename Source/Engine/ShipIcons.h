// The icons of ship and subsystem types for the in-game menus: a common icon file, one optional
// file per type, and a default entry for types without their own. Made by the game's start-up
// entry "UIShipIcons", so it lives for one game. Game thread only.
#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <string>

class LuaConfig;

namespace UI {

class Graphic;

class ShipIcons {
public:
    struct ShipIconInfo {
        std::string name;
        uint32_t staticId = 0;
        std::shared_ptr<Graphic> largeIcon;
        std::shared_ptr<Graphic> smallIcon;
    };

    static bool Create();
    static bool Destroy();
    static ShipIcons* i() { return ms_shipIcons; }

    // Reads the icon entries of a file: its "Default" entry, then every table global (only the one
    // named `name`, compared without case, when a name is given). False when the file cannot be read.
    bool LoadFile(const char* path, const char* name);
    // Reads one entry table; false when it is missing or yields neither icon.
    bool Load(LuaConfig& config, const char* name, ShipIconInfo& info);

    ShipIconInfo* GetShipIconInfoByName(const char* name);
    // The entry of a static id, binding or loading it on first use; null (the default serves) for a
    // type without entry, and for an id no type has, which get a fallback entry for later calls.
    ShipIconInfo* GetShipIconInfo(uint32_t id);
    std::shared_ptr<Graphic> GetShipIcon(uint32_t id);
    std::shared_ptr<Graphic> GetShipSmallIcon(uint32_t id);
    std::shared_ptr<Graphic> GetShipIconByName(const char* name);
    // The "Default" entry's large icon, shown for an object that is no ship.
    // stand-in: qv_commandui_prevel
    std::shared_ptr<Graphic> GetDefaultShipIcon() const { return m_default.largeIcon; }

    const std::list<ShipIconInfo>& entries() const { return m_infos; }
    const ShipIconInfo& defaultEntry() const { return m_default; }

    static ShipIcons* ms_shipIcons;

private:
    ShipIcons();
    // The type's own file ("DATA:/Ship/<name>/ShipIcons.lua" or the subsystem's), its entry only.
    void LoadTypeFile(uint32_t id);

    std::list<ShipIconInfo> m_infos;
    ShipIconInfo m_default;
};

}  // namespace UI
