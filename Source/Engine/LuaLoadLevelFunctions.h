// The level-script functions both editions' "lualoadlevel" libraries bind alike: DtmLoad's build
// the shared starting world (missiles, groups, volumes, paths, cameras), NonDtmLoad's set
// presentation and local state. Each edition's LuaLoadLevelLib.cpp binds them beside its own
// squadron and resource functions. Game thread only.
#pragma once

#include "Source/Mathlib/matrix3.h"
#include "Source/Mathlib/vector3.h"
#include "Source/Mathlib/vector4.h"

struct lua_State;

namespace LevelScript {
constexpr float kDegreesToRadians = 0.017453292f;
// Level angles are degrees, turned the other way.
matrix3 Orientation(const vector3& degrees);
bool StartsWithNoCase(const char* text, const char* prefix);
// The command-line option as "x,y,z"; false (out untouched) unless all three numbers are there.
bool ReadVector(const char* option, vector3& out);
}  // namespace LevelScript

namespace DtmLoad {
void addMissile(const char* type, vector3 position, int player, vector3 rotation);
void createENTGroup(const char* name);
void addToENTGroup(const char* squadronName, const char* groupName);
void addResourcePatch(const char*, vector3, float, float, float, float);
void addPoint(const char* name, vector3 position, vector3 rotation);
void addSphere(const char* name, vector3 position, float radius);
void addAxisAlignBox(const char* name, vector3 centre, vector3 size);
int addPath(lua_State* L);
void addCamera(const char* name, vector3 target, vector3 eye);
}  // namespace DtmLoad

namespace NonDtmLoad {
void loadBackground(const char* name);
void setMaxCameraDistance(float);
void setSensorsThreshold(float first, float second, float third);
void setSensorsManagerCameraDistances(float minimum, float maximum);
void setWorldBoundsInner(vector3 centre, vector3 extent);
void setWorldBoundsOuter(vector3 centre, vector3 extent);
void addPebble(const char* type, vector3 position, float, float, float);
void addCloud(const char*, const char* type, vector3 position, vector4 colour, float a, float b);
void addAmbientSound(const char* name, vector3 position);
void addReactiveFleetSlot(const char* name, int first, int second, vector3 position, float a, float b, float c,
                          const char* text);
void setDustCloudAmbient(vector4 colour);
void setNebulaAmbient(vector4 colour);
void setFXWind(vector3 wind);
}  // namespace NonDtmLoad
