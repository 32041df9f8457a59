// The static data of one hardpoint of a ship type: where it sits on the hull, what kind of
// subsystem it takes, what damage does to that subsystem, the subsystem fitted when a ship is made
// and the subsystems that may be fitted later. Owned by the ship type, in script order.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Source/Mathlib/matrix3.h"
#include "Source/Mathlib/vector3.h"

class HierarchyStatic;

enum SubSystemFamily : int32_t { SSF_None = 0, SSF_Production = 1, SSF_Sensors = 2, SSF_Generic = 3, SSF_Innate = 4 };

enum HardPointHealthType : int32_t { HP_INDESTRUCTIBLE = 0, HP_DAMAGEABLE = 1, HP_DESTROYABLE = 2, HP_SHIP = 3 };

class HardPointStatic {
public:
    // An empty name clears the default. Otherwise the named subsystem type must load; its type then
    // becomes the hardpoint's and it joins the fitting list. A name that identifies nothing, or a
    // type whose data cannot be had, is reported as fatal and changes nothing; false then.
    bool setDefaultSubSystemId(const std::string& name);
    void addFittingSubSystem(uint32_t id) { m_fittingSubSystems.push_back(id); }
    bool doesSubSystemFit(uint32_t id) const;

    int32_t m_type = 0;
    int32_t m_family = SSF_Production;
    vector3 m_position;
    // Rows: side, direction, rest.
    matrix3 m_orientation = matrix3::ident;
    int32_t m_healthType = HP_INDESTRUCTIBLE;
    uint32_t m_defaultSubSystem = 0;
    std::string m_name;
    std::vector<uint32_t> m_fittingSubSystems;
};

// "PRODUCTION" 1, "SENSORS" 2, "GENERIC" 3, "INNATE" 4 (upper-cased); another name is reported as
// fatal ("Unknown Subsystem family '%s' on ship/subsystem '%s'") and gives 0.
int32_t getSubSystemFamilyFromString(const char* value, const char* recordName);
// "INDESTRUCTIBLE" 0, "DAMAGEABLE" 1, "DESTROYABLE" 2, "SHIP" 3 (upper-cased); another name is
// reported as fatal ("Unknown HardpointType %s") and gives 0.
int32_t getHardPointHealthTypeFromString(const char* value);
// Whether the name is one of the health types this edition knows (any case).
bool isHardPointHealthType(const char* value);
// How many of the health types this edition's hardpoints know, the first ones of
// HardPointHealthType: all four here, the legacy edition's three (no SHIP).
int32_t hardPointHealthTypeCount();
// The frame of a hardpoint from the marker joints of its joint name: false (reported as fatal)
// when the "_Position" joint is missing.
bool loadHardPointCoordSys(const std::string& jointName, const HierarchyStatic* hierarchy, vector3& position,
                           matrix3& orientation, const std::string& shipName);
