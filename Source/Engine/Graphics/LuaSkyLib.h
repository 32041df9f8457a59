// The sky's script library "luasky": seventeen BKG_ functions that switch the current sky's pre
// and post filters, change the surfaces and surface parameters of the sky mesh, start and stop
// its animations and read the rest-pose transforms of its joints. The cinematic commands call
// three of them directly. Without a sky every function does nothing; the joint queries then (and
// for a joint that is not there) give the identity and zero.
#pragma once

#include "Source/Mathlib/matrix3.h"
#include "Source/Mathlib/vector2.h"
#include "Source/Mathlib/vector3.h"
#include "Source/Mathlib/vector4.h"
#include "src/Shared/Cross/LuaConfig/LuaLibrary.h"

#define LUALIB_SKY "luasky"

namespace BKGAPI {
void BKG_EditFilter(const char* name, bool post, bool enable);
void BKG_MeshSetSurface(const char* surfaceName, const char* newSurface);
void BKG_MeshSetParamF1(const char* surface, const char* parameter, float value);
void BKG_MeshSetParamF2(const char* surface, const char* parameter, vector2 value);
void BKG_MeshSetParamF3(const char* surface, const char* parameter, vector3 value);
void BKG_MeshSetParamF4(const char* surface, const char* parameter, vector4 value);
void BKG_MeshSetParamI1(const char* surface, const char* parameter, int a);
void BKG_MeshSetParamI2(const char* surface, const char* parameter, int a, int b);
void BKG_MeshSetParamI3(const char* surface, const char* parameter, int a, int b, int c);
void BKG_MeshSetParamI4(const char* surface, const char* parameter, int a, int b, int c, int d);
void BKG_MeshSetParamTime(const char* surface, const char* parameter, float a, float b);
void BKG_MeshAddAnim(const char* name, float rate, int loops);
void BKG_MeshDelAnim(const char* name);
matrix3 BKG_MeshGetJointStackOrient(const char* joint);
matrix3 BKG_MeshGetJointLocalOrient(const char* joint);
vector3 BKG_MeshGetJointStackPos(const char* joint);
vector3 BKG_MeshGetJointLocalPos(const char* joint);
}  // namespace BKGAPI

class LuaSkyLib : public LuaLibrary {
public:
    LuaSkyLib();
    ~LuaSkyLib() override;
    bool Register(LuaConfig& state) override;
    void DeRegister(LuaConfig& state) override;
    static LuaSkyLib& instance();
};
