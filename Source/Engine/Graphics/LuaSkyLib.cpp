/*
 * Lets scripts change and query the current sky. The BKG_ functions look the sky up afresh on each
 * call; the typed parameter setters go through SetParam and the joint queries through Joint, which
 * do the null checks for them. A LuaSkyLib object enters itself in the library manager under
 * LUALIB_SKY when built and leaves it when destroyed. Register binds the functions to a script
 * state and stores the binding objects, which DeRegister clears.
 */
#include "Source/Engine/Graphics/LuaSkyLib.h"

#include "Source/Engine/Graphics/Background.h"
#include "Source/Engine/RenderAnim/HierarchyStatic.h"
#include "Source/Engine/gameRender.h"
#include "Source/Render/GL/gfxIdent.h"
#include "Source/Render/GL/gfxSurface.h"
#include "Source/Render/GL/gfxSurfInstance.h"
#include "Source/Render/Objects/MeshInstance.h"
#include "Source/Render/Objects/ParentMesh.h"
#include "src/Shared/Cross/LuaConfig/LuaBinding.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace {

// Null without a background, which callers must test for. The data belong to the background of the
// moment, so the pointer is fetched for each call and not kept.
Background::Data* Sky()
{
    Background* sky = gameRenderGetBackground();
    return sky != nullptr ? &sky->data() : nullptr;
}

// bytes is the total size of the values, not their number. A null parameter name ends the call
// here, while a null surface name is passed on to the mesh instance.
void SetParam(const char* surface, const char* parameter, dataType type, const void* values, int bytes)
{
    Background::Data* sky = Sky();
    if (sky != nullptr && sky->meshInstance != nullptr && parameter != nullptr)
        sky->meshInstance->setSurfParam(surface, parameter, type, values, bytes);
}

// Null stands alike for no sky, no hierarchy and no name, so the queries below need a single test
// before they fall back to the identity or zero.
const HierarchyJoint* Joint(const char* name)
{
    Background::Data* sky = Sky();
    if (sky == nullptr || sky->hierarchy == nullptr || name == nullptr)
        return nullptr;
    return sky->hierarchy->getJoint(name);
}

}  // namespace

namespace BKGAPI {

void BKG_EditFilter(const char* name, bool post, bool enable)
{
    if (Background::Data* sky = Sky())
        sky->EditFilter(name, post, enable);
}

// Gives the matching slots of the sky mesh another surface. The sky, the names and the loaded
// surface are all checked before the first slot is touched, so a failed load leaves the mesh as it
// was.
void BKG_MeshSetSurface(const char* surfaceName, const char* newSurface)
{
    Background::Data* sky = Sky();
    if (sky == nullptr || surfaceName == nullptr || newSurface == nullptr || sky->mesh == nullptr ||
        sky->meshInstance == nullptr)
        return;
    // The slot names, material keys and values come from ParentMesh, so a mesh of another type is
    // left alone.
    const ParentMesh* mesh = dynamic_cast<const ParentMesh*>(sky->mesh);
    if (mesh == nullptr)
        return;
    // A name without a surface file loads as a surface without a program: that is a failed load.
    const dynHandle surface = GFX_surfLoad(newSurface, false);
    const surfRes* loaded = GFX_surfGet(surface);
    if (!surface.isValid() || loaded == nullptr || !loaded->hasProgram)
        return;
    // A slot matches by its surface name or by its material key. The loop does not stop at a
    // match: several slots that share the name are all changed.
    const uint32_t key = GFX_identGenStr(surfaceName, true);
    const std::vector<ParentMesh::SurfInfo>& slots = mesh->getSurfaces();
    // The mesh's slots and the instance's surfaces are paired by index, so the loop ends with the
    // shorter list.
    for (size_t i = 0; i < slots.size() && i < sky->meshInstance->getSurfaces().size(); ++i) {
        if (GFX_identGenStr(slots[i].surfaceName.c_str(), true) != key && slots[i].materialKey != key)
            continue;
        const dynHandle instance = GFX_surfInstanceChangeRes(sky->meshInstance->surface(static_cast<int>(i)), surface,
                                                             slots[i].values);
        // The surface index goes above bit 20 and the instance index below it: surface 3 and
        // instance 5 give 3 × 1048576 + 5 = 3145733. Keys of one surface are thus neighbours in
        // numeric order. The two parts stay apart only while the instance index is below 1048576
        // and the surface index below 4096.
        const uint32_t sortKey = (static_cast<uint32_t>(surface.index) << 20) | static_cast<uint32_t>(instance.index);
        // The flags are read back and passed in unchanged, since the record takes them together
        // with the new sort key.
        sky->meshInstance->setSurfaceRecord(static_cast<int>(i), sky->meshInstance->getSurfaces()[i].surfaceFlags,
                                            sortKey);
    }
}

// The sizes count 4 bytes a component, 12 for three. The vectors are handed over by address as
// plain floats, so their components must lie one after another with no gap.
void BKG_MeshSetParamF1(const char* s, const char* p, float v) { SetParam(s, p, DT_Float, &v, 4); }
void BKG_MeshSetParamF2(const char* s, const char* p, vector2 v) { SetParam(s, p, DT_Float, &v, 8); }
void BKG_MeshSetParamF3(const char* s, const char* p, vector3 v) { SetParam(s, p, DT_Float, &v, 12); }
void BKG_MeshSetParamF4(const char* s, const char* p, vector4 v) { SetParam(s, p, DT_Float, &v, 16); }
void BKG_MeshSetParamI1(const char* s, const char* p, int a) { SetParam(s, p, DT_Int, &a, 4); }
void BKG_MeshSetParamI2(const char* s, const char* p, int a, int b)
{
    // The separate script arguments are gathered in an array so that one address covers them all.
    const int v[2] = {a, b};
    SetParam(s, p, DT_Int, v, 8);
}
void BKG_MeshSetParamI3(const char* s, const char* p, int a, int b, int c)
{
    const int v[3] = {a, b, c};
    SetParam(s, p, DT_Int, v, 12);
}
void BKG_MeshSetParamI4(const char* s, const char* p, int a, int b, int c, int d)
{
    const int v[4] = {a, b, c, d};
    SetParam(s, p, DT_Int, v, 16);
}

void BKG_MeshSetParamTime(const char* surface, const char* parameter, float a, float b)
{
    Background::Data* sky = Sky();
    if (sky != nullptr && sky->meshInstance != nullptr && parameter != nullptr)
        sky->meshInstance->setSurfParamTime(surface, parameter, a, b);
}

void BKG_MeshAddAnim(const char* name, float rate, int loops)
{
    // Only a missing sky is handled here; the name goes to the sky unchecked.
    if (Background::Data* sky = Sky())
        sky->AddAnim(name, rate, loops);
}

void BKG_MeshDelAnim(const char* name)
{
    if (Background::Data* sky = Sky())
        sky->DelAnim(name);
}

// Takes the upper three by three of the joint's concatenated matrix: row r, column c goes to m[3r
// + c], so row 1, column 2 lands in m[5]. Row 3 of the same matrix is the position that
// BKG_MeshGetJointStackPos returns.
matrix3 BKG_MeshGetJointStackOrient(const char* name)
{
    const HierarchyJoint* joint = Joint(name);
    if (joint == nullptr)
        return matrix3::ident;
    matrix3 out;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            out.m[3 * r + c] = joint->concatMatrix(r, c);
    return out;
}

matrix3 BKG_MeshGetJointLocalOrient(const char* name)
{
    const HierarchyJoint* joint = Joint(name);
    // The local queries read the joint's own rotation and position fields, not the concatenated
    // matrix.
    return joint != nullptr ? joint->localRotation : matrix3::ident;
}

vector3 BKG_MeshGetJointStackPos(const char* name)
{
    const HierarchyJoint* joint = Joint(name);
    return joint != nullptr ? joint->concatMatrix.GetRow(3) : vector3(0.0f, 0.0f, 0.0f);
}

vector3 BKG_MeshGetJointLocalPos(const char* name)
{
    const HierarchyJoint* joint = Joint(name);
    return joint != nullptr ? joint->localPosition : vector3(0.0f, 0.0f, 0.0f);
}

}  // namespace BKGAPI

LuaSkyLib::LuaSkyLib() { LuaLibMan::AddLibrary(LUALIB_SKY, this); }

LuaSkyLib::~LuaSkyLib() { LuaLibMan::RemLibrary(LUALIB_SKY, this); }

LuaSkyLib& LuaSkyLib::instance()
{
    // Built by the first call, and the constructor does the registering: until instance has been
    // called, the manager does not know this object.
    static LuaSkyLib library;
    return library;
}

bool LuaSkyLib::Register(LuaConfig& state)
{
    using LuaBinding::Bind;
    using namespace BKGAPI;
// The script name is made from the function's own name, so renaming a function here renames the
// script command too. The usage text is a separate string and has to be changed by hand.
#define QV_BIND(fn, usage) StoreLuaBindingObj(state, Bind(&state, #fn, usage, fn))
    QV_BIND(BKG_EditFilter, "BKG_EditFilter(name, post, enable)");
    QV_BIND(BKG_MeshSetSurface, "BKG_MeshSetSurface(surface, newSurface)");
    QV_BIND(BKG_MeshSetParamF1, "BKG_MeshSetParamF1(surface, parameter, value)");
    QV_BIND(BKG_MeshSetParamF2, "BKG_MeshSetParamF2(surface, parameter, {x, y})");
    QV_BIND(BKG_MeshSetParamF3, "BKG_MeshSetParamF3(surface, parameter, {x, y, z})");
    QV_BIND(BKG_MeshSetParamF4, "BKG_MeshSetParamF4(surface, parameter, {x, y, z, w})");
    QV_BIND(BKG_MeshSetParamI1, "BKG_MeshSetParamI1(surface, parameter, a)");
    QV_BIND(BKG_MeshSetParamI2, "BKG_MeshSetParamI2(surface, parameter, a, b)");
    QV_BIND(BKG_MeshSetParamI3, "BKG_MeshSetParamI3(surface, parameter, a, b, c)");
    QV_BIND(BKG_MeshSetParamI4, "BKG_MeshSetParamI4(surface, parameter, a, b, c, d)");
    QV_BIND(BKG_MeshSetParamTime, "BKG_MeshSetParamTime(surface, parameter, a, b)");
    QV_BIND(BKG_MeshAddAnim, "BKG_MeshAddAnim(name, rate, loops)");
    QV_BIND(BKG_MeshDelAnim, "BKG_MeshDelAnim(name)");
    QV_BIND(BKG_MeshGetJointStackOrient, "BKG_MeshGetJointStackOrient(joint)");
    QV_BIND(BKG_MeshGetJointLocalOrient, "BKG_MeshGetJointLocalOrient(joint)");
    QV_BIND(BKG_MeshGetJointStackPos, "BKG_MeshGetJointStackPos(joint)");
    QV_BIND(BKG_MeshGetJointLocalPos, "BKG_MeshGetJointLocalPos(joint)");
#undef QV_BIND
    return true;
}

void LuaSkyLib::DeRegister(LuaConfig& state) { ClearLuaBindingObj(state); }
