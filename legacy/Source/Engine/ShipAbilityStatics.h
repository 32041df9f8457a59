// The per-type records a legacy ship definition's abilities create, as far as the definition fills
// them: the numbers, flags and names its arguments give, in the order the abilities read them. The
// ship static owns them; the managers that act on them (cloaking, defense fields, capture,
// salvage, repair, inhibitors, building, the hold) read them when they come.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Source/Engine/DefenseFieldShieldStatic.h"
#include "Source/Mathlib/matrix3.h"
#include "Source/Mathlib/vector3.h"

class DockPathStatic;
class HierarchyStatic;

// The latch points a type offers to visiting craft: the joints "<base><n>" (n from 0 to 19) with
// their "<base><n>Heading" and "<base><n>Left" joints.
class LatchPointStatic {
public:
    struct LatchPoint {
        vector3 position;
        vector3 heading;
        vector3 left;
    };

    explicit LatchPointStatic(std::string baseName) : m_baseName(std::move(baseName)) {}
    virtual ~LatchPointStatic() = default;

    // Replaces the points by those the hierarchy holds (none without a hierarchy); whether any.
    bool loadLatchPoints(const HierarchyStatic* hierarchy);

    std::string m_baseName;
    std::vector<LatchPoint> m_latchPoints;
};

// CanBeCaptured: its two numbers; the points are "CapturePoint<n>".
class CaptureStatic : public LatchPointStatic {
public:
    CaptureStatic(float first, float second) : LatchPointStatic("CapturePoint"), m_values{first, second} {}
    float m_values[2];
};

// CanBeRepaired: no settings; the points are "RepairPoint<n>".
class RepairManagerStatic : public LatchPointStatic {
public:
    RepairManagerStatic() : LatchPointStatic("RepairPoint") {}
};

// CanBeSalvaged: no settings; the points are "SalvagePoint<n>".
class SalvageManagerStatic : public LatchPointStatic {
public:
    SalvageManagerStatic() : LatchPointStatic("SalvagePoint") {}
};

// CloakAbility and DefenseFieldAbility keep their records with their managers (CloakManager.h,
// DefenseFieldManager.h), as both editions read them.
class CloakStatic;
class DefenseFieldManagerStatic;

// HyperspaceInhibitorAbility: its number.
class HyperspaceInhibitorStatic {
public:
    virtual ~HyperspaceInhibitorStatic() = default;
    float m_value = 0.0f;
};

// CanBuildShips: the build and display families the type builds (family indices).
class BuildQueueStatic {
public:
    virtual ~BuildQueueStatic() = default;
    std::vector<int32_t> m_buildableFamilies;
    std::vector<int32_t> m_displayFamilies;
};

// ShipHold: the drop-off rate, the parking capacity (a whole number in this edition), the hold's
// label, the families that stay docked, and the repair rates the later arguments give; and the
// type's dock and launch paths (owned, their position the path id everywhere), which reading the
// ability again leaves as they are.
class ShipHoldStatic {
public:
    ShipHoldStatic() = default;
    // Deletes the paths (ShipHoldStatic.cpp).
    virtual ~ShipHoldStatic();
    ShipHoldStatic(const ShipHoldStatic&) = delete;
    ShipHoldStatic& operator=(const ShipHoldStatic&) = delete;

    // Back to a new hold's values (a ShipHold ability read again).
    void reset()
    {
        m_dropOffRate = 0.0f;
        m_parkingCapacity = 0;
        m_holdLabel.clear();
        m_stayDockedFamilies.clear();
        m_defaultRepairRate = 0.0f;
        m_repairRates.clear();
    }
    // The dock family's repair rate, else the default one.
    float getRepairRateFor(int32_t dockFamily) const
    {
        const auto found = m_repairRates.find(dockFamily);
        return found != m_repairRates.end() ? found->second : m_defaultRepairRate;
    }
    uint32_t getDockPathCount() const { return static_cast<uint32_t>(m_staticDockPaths.size()); }
    const DockPathStatic* getDockPath(uint32_t index) const
    {
        return index < m_staticDockPaths.size() ? m_staticDockPaths[index] : nullptr;
    }
    // Appends a path (owned).
    void addDockPath(DockPathStatic* path) { m_staticDockPaths.push_back(path); }
    void deleteDockPaths();

    // Resource units per second a docked squadron unloads.
    float m_dropOffRate = 0.0f;
    int32_t m_parkingCapacity = 0;
    std::string m_holdLabel;
    // Dock family indices, in the order the definition lists them.
    std::vector<int32_t> m_stayDockedFamilies;
    float m_defaultRepairRate = 0.0f;
    std::map<int32_t, float> m_repairRates;
    std::vector<DockPathStatic*> m_staticDockPaths;  // owned, in file order
};
