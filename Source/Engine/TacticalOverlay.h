// The tactical overlay's settings and icons: the stages of the overlay cycle, each a set of display
// switches read from "data:UI\TacticalOverlaySettings.lua", the switch set the drawing code reads
// (overlay templates, waypoint paths, rally points, sensors blobs, order feedback), and the
// tactical icons by name, each read on first use from its own file under "data:UI\TacticalIcons".
// A key steps the cycle; mission scripts set and clear switches directly. Game thread only.
#pragma once

#include <cstdint>
#include <string>
#include <map>
#include <set>
#include <vector>

#include "Source/Mathlib/vector3.h"

class LuaConfig;
class UIGraphicMesh2D;

// A tactical icon: its names and its two 2D meshes (owned).
class TacticalIcon {
public:
    TacticalIcon() = default;
    ~TacticalIcon();
    TacticalIcon(const TacticalIcon&) = delete;
    TacticalIcon& operator=(const TacticalIcon&) = delete;

    // Builds an icon from an icon file ("name", "displayName", the tables "mesh" and
    // "mouseOverMesh") and adds it to the overlay under its own name (not the file's). An empty
    // name or display name is reported; the icon is still built and stored.
    static void parseTacticalIcon(LuaConfig& config);

    std::string name;
    std::string displayName;
    UIGraphicMesh2D* mesh = nullptr;
    UIGraphicMesh2D* mouseOverMesh = nullptr;
};

class TacticalOverlay {
public:
    // Display switches (the "setting" names of the settings file, compared without case).
    enum Switch : uint32_t {
        TO_SphereModifiers = 0x1,
        TO_SelectionIcons = 0x2,
        TO_DistantTOs = 0x4,
        TO_Friendly = 0x8,
        TO_Enemy = 0x10,
        TO_Resources = 0x20,
        TO_NoATIAtAll = 0x40,
        TO_FeedbackMouseOver = 0x80,
        TO_FeedbackSelection = 0x100,
        TO_FeedbackAlwaysOn = 0x200,
        TO_RallyPointsSelected = 0x400,
        TO_RallyPointsAll = 0x800,
    };

    // The instance, made (and its settings read) on first use.
    static TacticalOverlay* i();
    // Destroys the instance with every icon.
    static void release();
    // The settings file the next instance reads (tests point it at their own).
    static const char* s_settingsPath;

    // The switch set the drawing code reads; scripts and the overlay key change it.
    uint32_t getCurrentSwitches() const { return m_currentSwitches; }
    void setCurrentSwitches(uint32_t switches) { m_currentSwitches = switches; }
    void setSwitch(uint32_t bits, bool on) { m_currentSwitches = on ? (m_currentSwitches | bits) : (m_currentSwitches & ~bits); }
    bool isOn(uint32_t bits) const { return (m_currentSwitches & bits) != 0; }

    // The next stage of the cycle (after the last, the first); its set becomes the current
    // switches. Nothing without stages.
    void incrementSetting();
    // The legacy edition's choice of a stage by index (past the last, the first); its set becomes
    // the current switches, which stay as they are without stages. Only that edition defines it.
    void chooseSettingIndex(unsigned int index);
    const std::vector<uint32_t>& stages() const { return m_stages; }
    uint32_t currentStage() const { return m_currentStage; }
    // The bit of a setting name (any case); 0 for a name outside the table.
    static uint32_t settingBit(const char* name);

    // Draws the rally-point marker at a world position with the current switches, through the
    // drawer the overlay templates install (their "ATIRallyPoint" template); nothing without one.
    static void displayRallyPoint(const vector3& position, const vector3& scale);
    static void (*s_rallyPointDrawer)(const vector3& position, const vector3& scale, uint32_t flags);

    // The icon of that name (any case, at most 349 characters), read from
    // "data:UI\TacticalIcons\<lower-case name>.ti" on first use; null when the file does not load
    // (reported with the name as given) or names its icon otherwise.
    TacticalIcon* getTacticalIcon(const char* name);
    // Stores the icon under the lower-cased name; an earlier icon of that name is left (not deleted).
    void addTacticalIcon(const char* name, TacticalIcon* icon);
    // The identifier of an icon name that object definitions keep (0 for an empty name); the name
    // is remembered so that the icon can be found by its identifier.
    static uint32_t iconIdentifier(const char* name);
    // The icon whose name gave the identifier, read on first use; null for an identifier no name
    // gave or an icon that does not load (tried once).
    TacticalIcon* iconForIdentifier(uint32_t identifier);
    size_t iconCount() const { return m_icons.size(); }

private:
    TacticalOverlay();
    ~TacticalOverlay();
    void readSettings();

    // Looked up by name only, never walked in an order that matters.
    std::map<std::string, TacticalIcon*> m_icons;
    // Icons replaced under a name they were stored by: still owned, deleted with the overlay.
    std::vector<TacticalIcon*> m_replaced;
    std::vector<uint32_t> m_stages;
    // Identifiers whose icon did not load, so that it is not read again every frame.
    std::set<uint32_t> m_failedIdentifiers;
    uint32_t m_currentStage = 0;
    uint32_t m_currentSwitches = 0;
};

// The application start-up rows of the overlay: made (true when it exists) and released.
bool toStartup();
bool toShutdown();
