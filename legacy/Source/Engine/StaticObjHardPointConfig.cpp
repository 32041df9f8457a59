// StartShipHardPointConfig(ship, name, jointName, type, family, healthType, defaultSubSystem,
// fitting, ...): one hardpoint of a legacy ship type, its frame from the model's marker joints
// (loadHardPointCoordSys), appended to the type's list once it is complete. A type, family or
// health type this edition does not know, or a default subsystem that cannot be had or has no
// type, is reported naming it and the ship and the hardpoint is left out: no hardpoint is kept
// half-typed, and the rest of the definition still runs.
#include <memory>
#include <string>

#include "Source/Engine/Qv2Identify.h"
#include "Source/Engine/ScriptCore.h"
#include "Source/Engine/ScriptGlobals.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/StaticObjFunctions.h"
#include "Source/Engine/StaticObjLoader.h"
#include "Source/Engine/StaticObjVocabulary.h"
#include "Source/Engine/Subsystems/HardPointStatic.h"
#include "Source/Engine/Subsystems/SubSystem.h"

int solStartShipHardPointConfig(lua_State* L)
{
    auto* ship = solRecordArgAs<ShipStatic>(L, 1, "solStartShipHardPointConfig: Invalid type for class pointer");
    auto hardPoint = std::make_unique<HardPointStatic>();
    hardPoint->m_name = sctSafeGetString(2, "solStartShipHardPointConfig: Invalid name");
    const std::string jointName = sctSafeGetString(3, "solStartShipHardPointConfig: Invalid jointName");
    HierarchyStatic* hierarchy = ship->model != nullptr ? ship->model->hierarchy : ship->hierarchy;
    if (!loadHardPointCoordSys(jointName, hierarchy, hardPoint->m_position, hardPoint->m_orientation,
                               ship->name.c_str()))
        return 0;
    const char* type = sctSafeGetString(4, "solStartShipHardPointConfig: Invalid type for the hardpoint");
    hardPoint->m_type = getSubSystemTypeFromString(type, ship->name.c_str());
    if (hardPoint->m_type == SST_None)
        return 0;
    const char* family = sctSafeGetString(5, "solStartShipHardPointConfig: Invalid family for the hardpoint");
    hardPoint->m_family = getSubSystemFamilyFromString(family, ship->name.c_str());
    if (hardPoint->m_family == SSF_None)
        return 0;
    const char* health = sctSafeGetString(6, "solStartShipHardPointConfig: Invalid string for the default SubSystem");
    if (!isHardPointHealthType(health)) {
        getHardPointHealthTypeFromString(health);
        return 0;
    }
    hardPoint->m_healthType = getHardPointHealthTypeFromString(health);
    const std::string defaultSubSystem =
        sctSafeGetString(7, "solStartShipHardPointConfig: Invalid default subsystem for the hardpoint");
    if (!hardPoint->setDefaultSubSystemId(defaultSubSystem))
        return 0;
    for (int index = 8; !sctIsNoParam(index); ++index) {
        const char* fitting = sctSafeGetString(index, "solStartShipHardPointConfig: Invalid name for fitting subsystems");
        if (fitting[0] == '\0')
            break;
        const uint32_t id = Qv2Identify::GetEntStaticId(fitting);
        if (id == 0)
            solFatal(L, "solStartShipHardPointConfig: Unknown Subsystem (%s). Could not be identified", fitting);
        hardPoint->addFittingSubSystem(id);
    }
    ship->hardPoints.push_back(std::move(hardPoint));
    return 0;
}
