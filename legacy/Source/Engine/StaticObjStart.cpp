// The legacy start functions: each hands the record of its kind under construction to the
// definition file as a script object of its class (nil outside a load of that kind), as the
// current edition's do.
#include "Source/Engine/ScriptCore.h"
#include "Source/Engine/StaticObjLoader.h"
#include "Source/Engine/StaticObjLoader_steps.h"
#include "Source/Engine/StaticObjRecords.h"
#include "Source/Engine/StaticObjVocabulary.h"

int solStartShipConfig(lua_State* L) { return solStartConfig<ShipStatic, gNewShipStatic, SOL_ShipStatic>(L); }

int solStartMissileConfig(lua_State* L)
{
    return solStartConfig<MissileStatic, gNewMissileStatic, SOL_MissileStatic>(L);
}

int solStartAsteroidConfig(lua_State* L)
{
    return solStartConfig<AsteroidStatic, gNewAsteroidStatic, SOL_AsteroidStatic>(L);
}

int solStartSalvageConfig(lua_State* L)
{
    return solStartConfig<SalvageStatic, gNewSalvageStatic, SOL_SalvageStatic>(L);
}

int solStartDustCloudConfig(lua_State* L)
{
    return solStartConfig<DustCloudStatic, gNewDustCloudStatic, SOL_DustCloudStatic>(L);
}

int solStartCloudConfig(lua_State* L) { return solStartConfig<CloudStatic, gNewCloudStatic, SOL_CloudStatic>(L); }

int solStartPebbleConfig(lua_State* L) { return solStartConfig<PebbleStatic, gNewPebbleStatic, SOL_PebbleStatic>(L); }

int solStartNebulaConfig(lua_State* L) { return solStartConfig<NebulaStatic, gNewNebulaStatic, SOL_NebulaStatic>(L); }

int solStartSubSystemConfig(lua_State* L)
{
    return solStartConfig<SubSystemStatic, gNewSubSystemStatic, SOL_SubSystemStatic>(L);
}
