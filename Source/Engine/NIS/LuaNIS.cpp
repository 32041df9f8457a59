/*
 * Gives Lua scripts functions to play and query cinematics, to do matrix and vector arithmetic,
 * and to drive the cinematic debug controls. Two libraries put themselves on the library list
 * during static initialisation. Each one's Register then stores its number constants and function
 * bindings in the LuaConfig it is given. The playback functions fetch the manager on every call
 * and return a fallback value when there is none. The arithmetic functions keep no state and work
 * on copies of their arguments.
 */
#include "Source/Engine/NIS/LuaNIS.h"

#include <cmath>

#include "Source/Engine/ENTGroup.h"
#include "Source/Engine/NIS/NIS.h"
#include "Source/Engine/NIS/NISDebug.h"
#include "Source/Engine/NIS/NISManager.h"
#include "Source/Engine/Universe.h"
#include "Source/Saga/Saga.h"
#include "src/Foreign/Lua/lua.h"
#include "src/Shared/Cross/LuaConfig/LuaBinding.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace LuaBinding {
// Tells the binding how to return a start position to Lua. The specialisation has to come before
// the Bind call for NISShipStartPosition, which needs it.
template <>
struct Result<NISStartPosition> {
    static int Push(lua_State* L, const NISStartPosition& start)
    {
        lua_newtable(L);
        // Lua arrays count from 1, so values[0] becomes element 1 and values[12] element 13.
        // lua_rawseti pops the number and leaves the table on top as the single result.
        for (int i = 0; i < 13; ++i) {
            lua_pushnumber(L, static_cast<double>(start.values[i]));
            lua_rawseti(L, -2, i + 1);
        }
        return 1;
    }
};
}  // namespace LuaBinding

namespace {

constexpr const char* kNISDebugLibraryName = "luanisdebug";

// Can be null, so callers test the result before using it.
NISManager* Manager() { return NISManager::i(); }

// The libraries join the list when the program starts.
const bool s_registered = (LuaNISLib::EnsureRegistered(), LuaNISDebugLib::EnsureRegistered(), true);

}  // namespace

namespace luanis {

// Plays at the world origin without rotation. The result 0 is the value scripts know as
// NISHandle_Invalid.
unsigned int NISPlay(const char* name)
{
    NISManager* manager = Manager();
    return manager != nullptr ? manager->play(name, vector3::zero, matrix3::ident, false) : 0;
}

// Plays the cinematic relative to a group's position and orientation. An absent universe is
// handled like an unknown group: it is traced and 0 comes back. An absent manager gives 0 without
// a trace.
unsigned int NISPlayFromGroup(const char* name, const char* groupName)
{
    NISManager* manager = Manager();
    ENTGroup* group = universe != nullptr ? universe->getENTGroupManager().getENTGroup(groupName) : nullptr;
    if (group == nullptr) {
        sagaTracefAux("NIS", "NISPlayFromGroup: group '%s' not found.  Can't play NIS '%s'\n", groupName, name);
        return 0;
    }
    if (manager == nullptr)
        return 0;
    matrix3 orientation = matrix3::ident;
    group->getOrientation(orientation);
    return manager->play(name, group->getPosition(), orientation, false);
}

// The same as NISPlay, but the script supplies the place and rotation.
unsigned int NISPlayFromCoordSys(const char* name, vector3 position, matrix3 orientation)
{
    NISManager* manager = Manager();
    return manager != nullptr ? manager->play(name, position, orientation, false) : 0;
}

bool NISComplete(unsigned int handle)
{
    NISManager* manager = Manager();
    // Without a manager nothing plays: the playing slot is empty, which the invalid handle names.
    return manager != nullptr ? !manager->isPlaying(handle) : handle != 0;
}

unsigned int NISGetAnyPlayingHandle()
{
    NISManager* manager = Manager();
    return manager != nullptr ? manager->getAnyPlayingHandle() : 0;
}

// Returns 13 numbers: a found flag, the position, then the nine matrix elements in storage order.
// In Lua these are elements 1, 2 to 4, and 5 to 13. The cinematic must already be loaded, since
// this only looks it up and does not load it.
NISStartPosition NISShipStartPosition(const char* name, const char* ship, int instance)
{
    NISStartPosition start;
    vector3 position;
    matrix3 orientation = matrix3::ident;
    NISManager* manager = Manager();
    NIS* nis = manager != nullptr ? manager->getLoaded(name) : nullptr;
    const bool found = nis != nullptr && nis->shipStartPosition(position, orientation, ship, instance);
    if (!found) {
        // Resets both values, so a failed lookup gives the zero position and identity whatever the
        // call may have written. Scripts should test the first element, because a ship can really
        // stand at zero.
        position = vector3::zero;
        orientation = matrix3::ident;
    }
    start.values[0] = found ? 1.0f : 0.0f;
    start.values[1] = position.x;
    start.values[2] = position.y;
    start.values[3] = position.z;
    for (int i = 0; i < 9; ++i)
        start.values[4 + i] = orientation.m[i];
    return start;
}

// The column counts from 0, unlike Lua's own indexes. Elements are stored row by row, so column 1
// is made of elements 1, 4 and 7. A column outside 0 to 2 gives the zero vector.
vector3 Matrix3_GetVector3FromCol(matrix3 m, int column)
{
    if (column < 0 || column > 2)
        return vector3::zero;
    return vector3(m.m[column], m.m[column + 3], m.m[column + 6]);
}

matrix3 Matrix3_Identity() { return matrix3::ident; }

matrix3 Matrix3_Transpose(matrix3 m)
{
    m.Transpose();
    return m;
}

// Treats v as a column, so each result component is a matrix row times v. If m(0, 1) = 1 is the
// only non-zero element, (0, 1, 0) becomes (1, 0, 0).
vector3 Matrix3_MultiplyByVector3(matrix3 m, vector3 v)
{
    return vector3(m(0, 0) * v.x + m(0, 1) * v.y + m(0, 2) * v.z, m(1, 0) * v.x + m(1, 1) * v.y + m(1, 2) * v.z,
                   m(2, 0) * v.x + m(2, 1) * v.y + m(2, 2) * v.z);
}

// Treats v as a row, which equals multiplying by the transposed matrix. With the same single
// element m(0, 1) = 1, (1, 0, 0) becomes (0, 1, 0). MakeCameraMatrix follows this row convention.
vector3 Matrix3_MultiplyVector3ByMatrix(vector3 v, matrix3 m)
{
    return vector3(v.x * m(0, 0) + v.y * m(1, 0) + v.z * m(2, 0), v.x * m(0, 1) + v.y * m(1, 1) + v.z * m(2, 1),
                   v.x * m(0, 2) + v.y * m(1, 2) + v.z * m(2, 2));
}

// The product is b times a, not a times b. For row vectors, as in Matrix3_MultiplyVector3ByMatrix,
// b therefore acts first and a second; for column vectors a acts first. Swapping the arguments
// changes the result for most rotations.
matrix3 Matrix3_MultiplyByMatrix3(matrix3 a, matrix3 b)
{
    matrix3 out;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            out(r, c) = b(r, 0) * a(0, c) + b(r, 1) * a(1, c) + b(r, 2) * a(2, c);
    return out;
}

matrix3 Matrix3_MakeRotateX(float angle)
{
    matrix3 m;
    m.MakeRotateX(angle);
    return m;
}

matrix3 Matrix3_MakeRotateY(float angle)
{
    matrix3 m;
    m.MakeRotateY(angle);
    return m;
}

matrix3 Matrix3_MakeRotateZ(float angle)
{
    matrix3 m;
    m.MakeRotateZ(angle);
    return m;
}

vector3 Vector3_Normalize(vector3 v)
{
    const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    // Written as a negated test so that a NaN length is caught along with zero. Both give the unit
    // z vector instead of a division by zero; (3, 0, 4) gives (0.6, 0, 0.8).
    if (!(length > 0.0f))
        return vector3(0.0f, 0.0f, 1.0f);
    return vector3(v.x / length, v.y / length, v.z / length);
}

float Vector3_DotProduct(vector3 a, vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
vector3 Vector3_Subtract(vector3 a, vector3 b) { return vector3(a.x - b.x, a.y - b.y, a.z - b.z); }
float Vector3_Magnitude(vector3 v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }
// Gives NaN outside -1 to 1. The dot product of two normalised vectors can round to just above 1,
// so scripts should limit it before calling this.
float Trig_acos(float x) { return std::acos(x); }
float Trig_DEG_TO_RAD(float x) { return x * 0.017453292f; }
float Trig_RAD_TO_DEG(float x) { return x * 57.295776f; }

// These wrappers pass straight on to the debug controls. The leading :: names the global NISDebug,
// as opposed to the function luanis::NISDebug that scripts can also call.
void NISDebug_Enable2D(int index, bool on) { ::NISDebug::enable2D(index, on); }
void NISDebug_Enable3D(int index, bool on) { ::NISDebug::enable3D(index, on); }
void NISDebug_Play() { ::NISDebug::play(); }
void NISDebug_PlayRelative() { ::NISDebug::playRelative(); }
void NISDebug_Rewind() { ::NISDebug::rewind(); }
void NISDebug_RewindLots() { ::NISDebug::rewindLots(); }
void NISDebug_JumpForward() { ::NISDebug::jumpForward(); }
void NISDebug_JumpForwardLots() { ::NISDebug::jumpForwardLots(); }
void NISDebug_CameraRelease() { ::NISDebug::cameraRelease(); }
void NISDebug_PauseToggle() { ::NISDebug::pauseToggle(); }
void NISDebug_ShowInfo() { ::NISDebug::showInfo(); }

}  // namespace luanis

bool LuaNISLib::Register(LuaConfig& state)
{
    using LuaBinding::Bind;
    using namespace luanis;
    state.SetNumber("NISHandle_Invalid", 0.0);
    // The constants are rounded to float before being widened, so they agree with the
    // single-precision arithmetic of the functions above rather than with Lua's own doubles.
    state.SetNumber("Trig_PI", static_cast<double>(3.14159265358979323846f));
    state.SetNumber("Trig_TWOPI", static_cast<double>(6.28318530717958647692f));
// The script name is taken from the C++ name by #fn, so renaming a function here also renames it
// for scripts.
#define QV_BIND(fn, usage) StoreLuaBindingObj(state, Bind(&state, #fn, usage, fn))
    QV_BIND(NISLoad, "NISLoad(name)");
    // Bound without the macro because the using directive makes a bare NISDebug ambiguous with the
    // global one; the function has to be named with its namespace.
    StoreLuaBindingObj(state, Bind(&state, "NISDebug", "NISDebug(name)", &luanis::NISDebug));
    QV_BIND(NISPlay, "NISPlay(name)");
    QV_BIND(NISPlayFromGroup, "NISPlayFromGroup(name, group)");
    QV_BIND(NISPlayFromCoordSys, "NISPlayFromCoordSys(name, position, orientation)");
    QV_BIND(NISComplete, "NISComplete(handle)");
    QV_BIND(NISGetPlayingHandle, "NISGetPlayingHandle(name)");
    QV_BIND(NISGetAnyPlayingHandle, "NISGetAnyPlayingHandle()");
    QV_BIND(NISSeek, "NISSeek(time)");
    QV_BIND(NISSeekForward, "NISSeekForward(time)");
    QV_BIND(NISDisableInterface, "NISDisableInterface(disable)");
    QV_BIND(NISSetSkippable, "NISSetSkippable(skippable)");
    QV_BIND(NISShipStartPosition, "NISShipStartPosition(name, ship, instance)");
    QV_BIND(Matrix3_GetVector3FromCol, "Matrix3_GetVector3FromCol(matrix, column)");
    QV_BIND(Matrix3_Identity, "Matrix3_Identity()");
    QV_BIND(Matrix3_Transpose, "Matrix3_Transpose(matrix)");
    QV_BIND(Matrix3_MultiplyByVector3, "Matrix3_MultiplyByVector3(matrix, vector)");
    QV_BIND(Matrix3_MultiplyVector3ByMatrix, "Matrix3_MultiplyVector3ByMatrix(vector, matrix)");
    QV_BIND(Matrix3_MultiplyByMatrix3, "Matrix3_MultiplyByMatrix3(a, b)");
    QV_BIND(Matrix3_MakeRotateX, "Matrix3_MakeRotateX(angle)");
    QV_BIND(Matrix3_MakeRotateY, "Matrix3_MakeRotateY(angle)");
    QV_BIND(Matrix3_MakeRotateZ, "Matrix3_MakeRotateZ(angle)");
    QV_BIND(Vector3_Normalize, "Vector3_Normalize(vector)");
    QV_BIND(Vector3_DotProduct, "Vector3_DotProduct(a, b)");
    QV_BIND(Vector3_Subtract, "Vector3_Subtract(a, b)");
    QV_BIND(Vector3_Magnitude, "Vector3_Magnitude(vector)");
    QV_BIND(Trig_acos, "Trig_acos(x)");
    QV_BIND(Trig_DEG_TO_RAD, "Trig_DEG_TO_RAD(degrees)");
    QV_BIND(Trig_RAD_TO_DEG, "Trig_RAD_TO_DEG(radians)");
#undef QV_BIND
    return true;
}

// A local static is built on the first call, so it is ready even when EnsureRegistered runs during
// static initialisation. The address put on the list stays valid while the program runs.
LuaNISDebugLib& LuaNISDebugLib::instance()
{
    static LuaNISDebugLib library;
    return library;
}

void LuaNISDebugLib::EnsureRegistered()
{
    // Looking the name up first lets this be called repeatedly without adding the library twice.
    if (LuaLibMan::GetLibrary(kNISDebugLibraryName) == nullptr)
        LuaLibMan::AddLibrary(kNISDebugLibraryName, &instance());
}

bool LuaNISDebugLib::Register(LuaConfig& state)
{
    using LuaBinding::Bind;
    using namespace luanis;
    // These numbers are the index arguments scripts pass on: the V2D values to NISDebug_Enable2D
    // and the V3D values to NISDebug_Enable3D.
    state.SetNumber("NISDebug_V2D_Followers", ::NISDebug::V2D_Followers);
    state.SetNumber("NISDebug_V2D_Leaders", ::NISDebug::V2D_Leaders);
    state.SetNumber("NISDebug_V2D_Cameras", ::NISDebug::V2D_Cameras);
    state.SetNumber("NISDebug_V2D_Paths", ::NISDebug::V2D_Paths);
    state.SetNumber("NISDebug_V2D_MotionNode", ::NISDebug::V2D_MotionNode);
    state.SetNumber("NISDebug_V3D_Paths", ::NISDebug::V3D_Paths);
    state.SetNumber("NISDebug_V3D_Leaders", ::NISDebug::V3D_Leaders);
    state.SetNumber("NISDebug_V3D_Cameras", ::NISDebug::V3D_Cameras);
#define QV_BIND(fn, usage) StoreLuaBindingObj(state, Bind(&state, #fn, usage, fn))
    QV_BIND(NISDebug_Enable2D, "NISDebug_Enable2D(index, on)");
    QV_BIND(NISDebug_Enable3D, "NISDebug_Enable3D(index, on)");
    QV_BIND(NISDebug_Play, "NISDebug_Play()");
    QV_BIND(NISDebug_PlayRelative, "NISDebug_PlayRelative()");
    QV_BIND(NISDebug_Rewind, "NISDebug_Rewind()");
    QV_BIND(NISDebug_RewindLots, "NISDebug_RewindLots()");
    QV_BIND(NISDebug_JumpForward, "NISDebug_JumpForward()");
    QV_BIND(NISDebug_JumpForwardLots, "NISDebug_JumpForwardLots()");
    QV_BIND(NISDebug_CameraRelease, "NISDebug_CameraRelease()");
    QV_BIND(NISDebug_PauseToggle, "NISDebug_PauseToggle()");
    QV_BIND(NISDebug_ShowInfo, "NISDebug_ShowInfo()");
#undef QV_BIND
    return true;
}

// The counterpart of Register, clearing the binding objects for this state.
void LuaNISDebugLib::DeRegister(LuaConfig& state) { ClearLuaBindingObj(state); }
