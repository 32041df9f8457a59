// The least forms of the legacy definition functions and of the records under construction, until
// the legacy definition loaders bring theirs: the start functions hand the published record to the
// file as a script object of its class, the model functions load the record's model, and the
// others check their record argument and keep nothing.
#include "Source/Engine/ScriptCore.h"
#include "Source/Engine/ScriptGlobals.h"
#include "Source/Engine/StaticObjLoader.h"
#include "Source/Engine/StaticObjRecords.h"
#include "Source/Engine/StaticObjVocabulary.h"

namespace {

// The record under construction as a script object of its class (nil when none is published).
template <typename T, T*& Slot, int TypeId>
int StartConfig(lua_State* L)
{
    if (Slot == nullptr) {
        lua_pushnil(L);
        return 1;
    }
    solPendingFieldsReset(Slot);
    sctPutClass(static_cast<EntStatic*>(Slot), sctGetTypeTag(TypeId));
    return 1;
}

// A function whose record argument is checked and whose other arguments are not kept yet.
int RecordOnly(lua_State* L)
{
    solRecordArg(L, 1, "Invalid type for class pointer");
    return 0;
}

}  // namespace

// stand-in: qv_gamedata_prevel
int solStartShipConfig(lua_State* L) { return StartConfig<ShipStatic, gNewShipStatic, SOL_ShipStatic>(L); }
// stand-in: qv_gamedata_prevel
int solStartMissileConfig(lua_State* L) { return StartConfig<MissileStatic, gNewMissileStatic, SOL_MissileStatic>(L); }
// stand-in: qv_gamedata_prevel
int solStartWeaponConfig(lua_State* L)
{
    if (gNewWeaponStatic == nullptr) {
        lua_pushnil(L);
        return 1;
    }
    sctPutClass(gNewWeaponStatic, sctGetTypeTag(SOL_WeaponStatic));
    return 1;
}
// stand-in: qv_gamedata_prevel
int solStartShipHardPointConfig(lua_State* L) { return RecordOnly(L); }
// stand-in: qv_gamedata_prevel
int solStartAsteroidConfig(lua_State* L) { return StartConfig<AsteroidStatic, gNewAsteroidStatic, SOL_AsteroidStatic>(L); }
// stand-in: qv_gamedata_prevel
int solStartSalvageConfig(lua_State* L) { return StartConfig<SalvageStatic, gNewSalvageStatic, SOL_SalvageStatic>(L); }
// stand-in: qv_gamedata_prevel
int solStartDustCloudConfig(lua_State* L)
{
    return StartConfig<DustCloudStatic, gNewDustCloudStatic, SOL_DustCloudStatic>(L);
}
// stand-in: qv_gamedata_prevel
int solStartCloudConfig(lua_State* L) { return StartConfig<CloudStatic, gNewCloudStatic, SOL_CloudStatic>(L); }
// stand-in: qv_gamedata_prevel
int solStartPebbleConfig(lua_State* L) { return StartConfig<PebbleStatic, gNewPebbleStatic, SOL_PebbleStatic>(L); }
// stand-in: qv_gamedata_prevel
int solStartNebulaConfig(lua_State* L) { return StartConfig<NebulaStatic, gNewNebulaStatic, SOL_NebulaStatic>(L); }
// stand-in: qv_gamedata_prevel
int solStartSubSystemConfig(lua_State* L)
{
    return StartConfig<SubSystemStatic, gNewSubSystemStatic, SOL_SubSystemStatic>(L);
}
// stand-in: qv_gamedata_prevel
int solAddWeaponResult(lua_State*) { return 0; }
// stand-in: qv_gamedata_prevel
int solAddSubSystemMultiplier(lua_State* L) { return RecordOnly(L); }
// stand-in: qv_gamedata_prevel
int solAddSubSystemAbility(lua_State* L) { return RecordOnly(L); }
// stand-in: qv_gamedata_prevel
int solAddNebulaMultiplier(lua_State* L) { return RecordOnly(L); }
// stand-in: qv_gamedata_prevel
int solAddNebulaAbility(lua_State* L) { return RecordOnly(L); }
// stand-in: qv_gamedata_prevel
int solAddShipMultiplier(lua_State* L) { return RecordOnly(L); }
// stand-in: qv_gamedata_prevel
int solAddShipAbility(lua_State* L) { return RecordOnly(L); }
// stand-in: qv_gamedata_prevel
int solSetPenetration(lua_State*) { return 0; }
// stand-in: qv_gamedata_prevel
int solSetAngles(lua_State*) { return 0; }
// stand-in: qv_gamedata_prevel
int solAddShield(lua_State* L) { return RecordOnly(L); }
// stand-in: qv_gamedata_prevel
int solLoadShipPatchList(lua_State* L) { return RecordOnly(L); }
// stand-in: qv_gamedata_prevel
int solAddAnimTurretSound(lua_State*) { return 0; }
