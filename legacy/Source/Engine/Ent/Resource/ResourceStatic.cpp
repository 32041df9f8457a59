/*
 * Fills asteroid and salvage type records through one shared loader that differs only in the kind
 * passed to it, and turns the numbered latch joints of a type's model into the list of spaces that
 * ships attach to.
 */
#include "Source/Engine/Ent/Resource/ResourceStatic.h"

#include <string>

#include "Source/Engine/EntStaticCreate.h"
#include "Source/Engine/RenderAnim/HierarchyStatic.h"
#include "Source/Engine/StaticObjLoader.h"

AsteroidStatic* AsteroidStatic::Create(const std::string& name, AsteroidStatic* found)
{
    return staticCreateRecord<AsteroidStatic>(
        name, found,
        [](AsteroidStatic* record, const std::string& type) { return solLoadResource(record, type, EntType::Asteroid); },
        "ASTEROID ERROR: Could not load asteroid %s", SCS_LoadModelFirst | SCS_PostStaticLoad);
}

SalvageStatic* SalvageStatic::Create(const std::string& name, SalvageStatic* found)
{
    return staticCreateRecord<SalvageStatic>(
        name, found,
        [](SalvageStatic* record, const std::string& type) { return solLoadResource(record, type, EntType::Salvage); },
        "SALVAGE ERROR: Could not load salvage %s", SCS_LoadModelFirst | SCS_PostStaticLoad);
}

void ResourceStatic::initialiseResourcingPoints()
{
    ++resourcingPointsInitialised;
    // Cleared ahead of the hierarchy check, so a reread does not append to the old points and a
    // type without a hierarchy ends with none.
    latchPoints.clear();
    if (hierarchy == nullptr)
        return;
    // The points are numbered from 0 without gaps; the first missing one ends them.
    for (int32_t i = 0;; ++i) {
        // Joints Latch0, Latch1 and Latch3 give two points: the missing Latch2 ends the loop.
        const std::string name = "Latch" + std::to_string(i);
        vector3 at;
        if (!hierarchy->getJointPosition(name.c_str(), at))
            break;
        LatchManager::LatchPoint point;
        point.position = at;
        loadOrientation(name.c_str(), point.orientation, point.position);
        latchPoints.push_back(point);
    }
}
