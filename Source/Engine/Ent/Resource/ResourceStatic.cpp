/*
 * Builds the static records of asteroids and salvage through one shared creation routine,
 * differing in loader and error text, and reads a model's latch points into its record.
 */
#include "Source/Engine/Ent/Resource/ResourceStatic.h"

#include "Source/Engine/EntStaticCreate.h"
#include "Source/Engine/StaticObjLoader.h"

AsteroidStatic* AsteroidStatic::Create(const std::string& name, AsteroidStatic* existing)
{
    return staticCreateRecord<AsteroidStatic>(name, existing, &solLoadAsteroid, "ASTEROID ERROR: Could not load asteroid %s",
                                              SCS_LoadModelFirst | SCS_PostStaticLoad);
}

SalvageStatic* SalvageStatic::Create(const std::string& name, SalvageStatic* existing)
{
    return staticCreateRecord<SalvageStatic>(name, existing, &solLoadSalvage, "SALVAGE ERROR: Could not load salvage %s",
                                             SCS_LoadModelFirst | SCS_PostStaticLoad);
}

void ResourceStatic::initialiseResourcingPoints()
{
    ++resourcingPointsInitialised;
    // Emptying the vector invalidates LatchPoint pointers handed out by getResourcingSpaceFor, so
    // none may be kept across another read.
    latchPoints.clear();
    LatchManager::initialiseLatchPoints("Latch", latchPoints, this);
}
