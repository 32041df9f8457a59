// The tactical overlay's icons, rally points and display switches. Stand-in of the icon lookup
// that object definitions make, of the rally-point settings and marker, and of the switch set the
// drawing code reads; the in-game interface issue completes it (the stages of the settings file
// and their cycle).
#pragma once

#include <cstdint>

#include "Source/Mathlib/vector3.h"

// stand-in: qv_commandui
class TacticalOverlay {
public:
    // Display switches of the current set (the "setting" names of the settings file).
    enum Switch : uint32_t {
        TO_SphereModifiers = 0x1,
        TO_SelectionIcons = 0x2,
        TO_DistantTOs = 0x4,
        TO_Friendly = 0x8,
        TO_Enemy = 0x10,
        TO_Resources = 0x20,
        TO_NoATIAtAll = 0x40,
    };

    // The instance, made on first use with no switch on.
    static TacticalOverlay* i();
    // The switch set the drawing code reads; scripts and the overlay key change it.
    uint32_t getCurrentSwitches() const { return m_currentSwitches; }
    void setCurrentSwitches(uint32_t switches) { m_currentSwitches = switches; }
    void setSwitch(uint32_t bits, bool on) { m_currentSwitches = on ? (m_currentSwitches | bits) : (m_currentSwitches & ~bits); }

    // Which carriers' rally points the overlay shows: every one, or those of selected carriers.
    static bool s_showRallyPointsAlways;
    static bool s_showRallyPointsForSelected;
    // Draws the rally-point marker (the ATIRallyPoint template) at a world position with a scale
    // (stand-in: recorded).
    static void displayRallyPoint(const vector3& position, const vector3& scale);

    // The icon of that name: its name identifier (folded), 0 for an empty name. Reported.
    static uint32_t getTacticalIcon(const char* name);

private:
    uint32_t m_currentSwitches = 0;
};
