// The object definition loader: each object type's definition file (a Lua 4.0 script in its type's
// folder) runs in a script state and fills one static record. The loaders build the path, keep the
// file's time stamp, publish the record under construction, run the file and finish the record;
// solInit registers the definition vocabulary (classes, class variables, functions, constants) in
// the states 1 to 3.
//
// A definition that fails (a missing file, a Lua error, a wrong argument type: every fatal report
// of a definition function ends the file's run there) makes its loader return false, and the
// record's Create discards the record. A file that does not run is reported once, naming the file
// and line; an empty one is warned of and keeps the type's defaults (sctDefinitionRun). Loads nest (a ship's spawn type, a weapon's results); each
// loader restores the record pointer of its kind and the script state on return.
//
// Game thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Source/Engine/EntType.h"
#include "src/Foreign/Lua/lua.h"

class AsteroidStatic;
class CloudStatic;
class DustCloudStatic;
class EntStatic;
class MissileStatic;
class NebulaStatic;
class PebbleStatic;
class ResourceStatic;
class SalvageStatic;
class ShipStatic;
class SubSystemStatic;
class WeaponStatic;

// The records under construction, one per kind.
extern ShipStatic* gNewShipStatic;
extern MissileStatic* gNewMissileStatic;
extern WeaponStatic* gNewWeaponStatic;
extern AsteroidStatic* gNewAsteroidStatic;
extern SalvageStatic* gNewSalvageStatic;
extern DustCloudStatic* gNewDustCloudStatic;
extern NebulaStatic* gNewNebulaStatic;
extern CloudStatic* gNewCloudStatic;
extern PebbleStatic* gNewPebbleStatic;
extern SubSystemStatic* gNewSubSystemStatic;

// The definition files give angles in degrees; the records keep radians.
constexpr float kSolDegToRad = 0.017453292f;
// A number of a definition function's arguments, read without a type test: 0 when absent or not
// a number.
inline float solNumber(lua_State* L, int index) { return static_cast<float>(lua_tonumber(L, index)); }

// Script type ids of the definition classes (their tags in each state's type map).
enum SolTypeId : int32_t {
    SOL_EntStatic = 11,
    SOL_ShipStatic = 12,
    SOL_ResourceStatic = 13,
    SOL_AsteroidStatic = 14,
    SOL_SalvageStatic = 15,
    SOL_DustCloudStatic = 16,
    SOL_CloudStatic = 17,
    SOL_PebbleStatic = 18,
    SOL_NebulaStatic = 19,
    SOL_EntRigidBodyStatic = 23,
    SOL_EntPointMassStatic = 24,
    SOL_WeaponStatic = 25,
    SOL_SubSystemStatic = 26,
    SOL_EntWithMeshStatic = 27,
    SOL_MissileStatic = 28,
};

bool solLoadShip(ShipStatic* record, const std::string& name);
bool solLoadMissile(MissileStatic* record, const std::string& name);
bool solLoadWeapon(WeaponStatic* record, const std::string& name);
bool solLoadSubSystem(SubSystemStatic* record, const std::string& name);
bool solLoadResource(ResourceStatic* record, const std::string& name, EntType kind);
bool solLoadAsteroid(AsteroidStatic* record, const std::string& name);
bool solLoadSalvage(SalvageStatic* record, const std::string& name);
bool solLoadDustCloud(DustCloudStatic* record, const std::string& name);
bool solLoadNebula(NebulaStatic* record, const std::string& name);
bool solLoadCloud(CloudStatic* record, const std::string& name);
bool solLoadPebble(PebbleStatic* record, const std::string& name);

// Reloads the weapons, then the ships, whose definition files changed.
void solReloadEntStatic();
// Registers the definition vocabulary in the current state.
void solInit();

// "data:<type path>\<name>\<name>.<ext>" of a kind's definition file; the time stamp of that file
// now (0 when it is missing).
std::string solDefinitionPath(EntType kind, const std::string& name);
uint32_t solDefinitionTimeStamp(EntType kind, const std::string& name);

// Typed argument readers of the definition functions: a value of the wrong type is reported as
// `message` and ends the definition's run.
const char* sctSafeGetString(int index, const char* message);
float sctSafeGetReal32(int index, const char* message);
float sctSafeGetAngle(int index, const char* message);
float sctSafeGetCosAng(int index, const char* message);
bool sctSafeGetBool(int index, const char* message);
uint32_t sctSafeGetUdword(int index, const char* message);

// The definition function "loadShipPatchList" (StaticObjFunctions_patches.cpp).
int solLoadShipPatchList(lua_State* L);

// Reports a definition error, after the file and line of the running definition, and ends the
// running definition file (a Lua error: the run returns false). Only inside a running definition.
[[noreturn]] void solFatal(lua_State* L, const char* format, ...) __attribute__((format(printf, 2, 3)));
// The record of the script object at `index`, of class T: reported with `message` (ending the run)
// when the value is not a script object or holds no record of that class.
EntStatic* solRecordArg(lua_State* L, int index, const char* message);
// The first entry of the table at `index` (Lua next order): its key's text (empty for a non-text
// key), its value as a number and, when asked, as text (empty when not text); leaves the stack as
// it was. False when the argument is not a table or is empty.
bool solFirstEntry(lua_State* L, int index, std::string& key, float& number, std::string* text = nullptr);
// Comma-separated names, the blanks at the start of each skipped; empty names are kept (they count).
std::vector<std::string> solSplitNames(const std::string& text);
template <class T>
T* solRecordArgAs(lua_State* L, int index, const char* message)
{
    T* record = dynamic_cast<T*>(solRecordArg(L, index, message));
    if (record == nullptr)
        solFatal(L, "%s", message);
    return record;
}

// Registered by solInit: the class variables of one class, and the functions of deaths, detail,
// sound patches, latch points, collision damage, resource attack and the data queries.
void solRegisterClassVars(const char* className);
void solRegisterDataFunctions();
void solRegisterRulesQueries();
// The weapon definition functions, the accuracy and tactics functions of ship and missile types,
// and the mounting of weapons, shields and magnetic fields.
void solRegisterWeaponFunctions();
// Hardpoints, target boxes and axes, shader channels and properties.
void solRegisterHardPointFunctions();
// addAbility, the multipliers and abilities of ships, subsystems and nebulae, custom code, supply
// values and concurrent build limits.
void solRegisterAbilityFunctions();
