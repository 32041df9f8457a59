// The cinematics' script libraries: "luanis" (load, place, play and query cinematics, and the
// small matrix and vector arithmetic scripts place them with) and "luanisdebug" (the author's debug
// controls and the visualisation switches). Both join the process-wide library list by name when
// the program starts; a state that asks for one by name gets its numbers and functions.
#pragma once

#include "Source/Mathlib/matrix3.h"
#include "Source/Mathlib/vector3.h"
#include "Source/Engine/NIS/LuaNISDebug.h"
#include "src/Shared/Cross/LuaConfig/LuaLibrary.h"

// Where a ship starts in a cinematic, as scripts read it: 1 or 0 (found), the position, then the
// orientation row by row.
struct NISStartPosition {
    float values[13] = {};
};

namespace luanis {

unsigned int NISLoad(const char* name);
unsigned int NISDebug(const char* name);
unsigned int NISPlay(const char* name);
unsigned int NISPlayFromGroup(const char* name, const char* group);
unsigned int NISPlayFromCoordSys(const char* name, vector3 position, matrix3 orientation);
bool NISComplete(unsigned int handle);
unsigned int NISGetPlayingHandle(const char* name);
unsigned int NISGetAnyPlayingHandle();
void NISSeek(float t);
void NISSeekForward(float dt);
void NISDisableInterface(bool disable);
void NISSetSkippable(bool skippable);
NISStartPosition NISShipStartPosition(const char* name, const char* ship, int instance);
vector3 Matrix3_GetVector3FromCol(matrix3 m, int column);
matrix3 Matrix3_Identity();
matrix3 Matrix3_Transpose(matrix3 m);
vector3 Matrix3_MultiplyByVector3(matrix3 m, vector3 v);
vector3 Matrix3_MultiplyVector3ByMatrix(vector3 v, matrix3 m);
// b × a: element (r, c) = Σk b(r, k) × a(k, c).
matrix3 Matrix3_MultiplyByMatrix3(matrix3 a, matrix3 b);
matrix3 Matrix3_MakeRotateX(float angle);
matrix3 Matrix3_MakeRotateY(float angle);
matrix3 Matrix3_MakeRotateZ(float angle);
// (0, 0, 1) for a vector without length.
vector3 Vector3_Normalize(vector3 v);
float Vector3_DotProduct(vector3 a, vector3 b);
vector3 Vector3_Subtract(vector3 a, vector3 b);
float Vector3_Magnitude(vector3 v);
float Trig_acos(float x);
float Trig_DEG_TO_RAD(float x);
float Trig_RAD_TO_DEG(float x);

void NISDebug_Enable2D(int index, bool on);
void NISDebug_Enable3D(int index, bool on);
void NISDebug_Play();
void NISDebug_PlayRelative();
void NISDebug_Rewind();
void NISDebug_RewindLots();
void NISDebug_JumpForward();
void NISDebug_JumpForwardLots();
void NISDebug_CameraRelease();
void NISDebug_PauseToggle();
void NISDebug_ShowInfo();

}  // namespace luanis

class LuaNISLib : public LuaLibrary {
public:
    static LuaNISLib& instance();
    // Adds the library to the list when it is not there yet.
    static void EnsureRegistered();
    bool Register(LuaConfig& state) override;
    void DeRegister(LuaConfig& state) override;
};
