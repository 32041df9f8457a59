// The legacy definition functions that differ from the current edition's: the weapon mounts of
// ships and subsystems with their joint frames, the hardpoint frames, the objects spawned on death,
// the accuracy and miscellaneous weapon values and the ability keywords. solInit registers the
// Lua functions under their script names (StartShipWeaponConfig, ..., addAbility).
#pragma once

#include <string>

#include "src/Foreign/Lua/lua.h"

class HierarchyStatic;
class WeaponStatic;
class matrix3;
class vector3;
struct WeaponClassSpecificInfo;
struct WeaponStaticInfo;

int solStartShipWeaponConfig(lua_State* L);
int solStartSubSystemWeaponConfig(lua_State* L);
int solSpawnSalvageOnDeath(lua_State* L);
int solSpawnDustCloudOnDeath(lua_State* L);
int solSetAccuracy(lua_State* L);
int solSetMiscValues(lua_State* L);
int solAddAbility(lua_State* L);

// The mount's frame from the joints "<joint>_Position", "_Direction", "_Rest", "_Latitude" and
// "_Muzzle". A missing position joint is a fatal report naming joint, weapon and owner: inside a
// definition it ends the run; elsewhere the result is false and the mount is left as it was.
bool loadMainGunJoint(WeaponStatic* weapon, WeaponClassSpecificInfo* info, HierarchyStatic* hierarchy,
                      const char* ownerName);
// A hardpoint's position and frame (rows side, direction, rest) from "<name>_Position",
// "_Direction" and "_Rest"; any of the three missing is a fatal report (ending a running
// definition) and false, the frame left as it was.
bool loadHardPointCoordSys(const std::string& jointName, HierarchyStatic* hierarchy, vector3& position,
                           matrix3& frame, const char* shipName);
// A turret's bindings (its base, its elevation and, with a recoil distance, its muzzle), and the
// muzzle's recoil binding alone, for the mount last appended to `weapons`.
void bindWeapon(WeaponStaticInfo& weapons, HierarchyStatic& hierarchy, WeaponClassSpecificInfo* info,
                WeaponStatic* weapon, const char* jointName);
void bindWeaponRecoil(WeaponStaticInfo& weapons, HierarchyStatic& hierarchy, WeaponClassSpecificInfo* info,
                      WeaponStatic* weapon, const char* jointName);
