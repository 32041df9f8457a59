/*
 * Lets mission scripts play and stop effects in the world and on the background. World effects are
 * created through FXManager, and their handles go into one LuaFXHandles table, which gives scripts
 * a plain number to stop them by; LuaFXStartup makes that table and LuaFXShutdown frees it.
 * Background effects use BackgroundFX's own indices and never enter the table. In both cases 0
 * tells the script that it has nothing to stop.
 */
#include "Source/Saga/LuaFX.h"

#include <cmath>
#include <memory>

#include "Source/Engine/ENTGroup.h"
#include "Source/Engine/Graphics/BackgroundFX.h"
#include "Source/Engine/PhysCoordSys.h"
#include "Source/Engine/SimHooks/Effects.h"
#include "Source/Engine/SimVis/LodFX.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/Volume.h"
#include "Source/Saga/GameQuery.h"
#include "Source/Saga/Saga.h"
#include "src/Shared/Cross/LuaConfig/LuaBinding.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace {

// Null before LuaFXStartup and after LuaFXShutdown, so each use checks it first.
std::unique_ptr<LuaFXHandles> s_fxHandles;

// Lua may hand over null; the empty text keeps null out of the name lookups and out of the "%s" of
// the traces.
const char* FxText(const char* s) { return s != nullptr ? s : ""; }

Volume* FxVolume(const char* name) { return GameQuery::FindVolumeByName(FxText(name), GameQuery::kAnyVolumeKind); }

ENTGroup* FxGroup(const char* name)
{
    return universe != nullptr ? universe->getENTGroupManager().getENTGroup(FxText(name)) : nullptr;
}

// Rows of the orientation (fourth element 0), then the position (fourth element 1).
matrix4 FxTransform(const matrix3& orientation, const vector3& position)
{
    // The nine floats are read as three rows of three, so o[3] starts the second row.
    const float* o = orientation.m;
    return matrix4(o[0], o[1], o[2], 0.0f, o[3], o[4], o[5], 0.0f, o[6], o[7], o[8], 0.0f, position.x, position.y,
                   position.z, 1.0f);
}

int FxNumber(const FXManager::Handle& handle)
{
    return s_fxHandles != nullptr ? s_fxHandles->MapHandle(handle) : 0;
}

}  // namespace

LuaFXHandles* LuaFXHandles::i() { return s_fxHandles.get(); }

// Numbers start at 1, which leaves 0 free for "no effect": the first valid handle is stored at
// place 0 and answered as 1. Entries are only appended, so a number keeps its meaning until the
// table is freed.
int LuaFXHandles::MapHandle(const FXManager::Handle& handle)
{
    if (!handle.isValid())
        return 0;
    m_handles.push_back(handle);
    return static_cast<int>(m_handles.size());
}

// Undoes MapHandle's shift by one. With three handles stored, 3 finds place 2, while 0, -1 and 4
// give the invalid handle.
FXManager::Handle LuaFXHandles::Find(int number) const
{
    // The sign is tested first, because a negative number cast to size_t would turn into a huge
    // one.
    if (number <= 0 || static_cast<size_t>(number) > m_handles.size())
        return FXManager::InvalidHandle;
    return m_handles[static_cast<size_t>(number) - 1];
}

// A second start is refused with false and leaves the table, and the numbers scripts already hold,
// untouched.
bool LuaFXStartup()
{
    if (s_fxHandles != nullptr)
        return false;
    s_fxHandles = std::make_unique<LuaFXHandles>();
    return true;
}

// Numbers from before a shutdown mean nothing afterwards: the next table counts from 1 again.
// Succeeds without a table too.
bool LuaFXShutdown()
{
    s_fxHandles.reset();
    return true;
}

namespace luafx {

int FX_PlayEffect(const char* effect, const char* place, float scale)
{
    matrix3 orientation = matrix3::ident;
    vector3 position;
    // Volumes are asked first, so a volume hides a group of the same name.
    if (Volume* volume = FxVolume(place)) {
        orientation = volume->getCoordSys();
        position = volume->getPosition();
    } else if (ENTGroup* group = FxGroup(place)) {
        group->getOrientation(orientation);
        position = group->getPosition();
    } else {
        sagaLibTracef("Campaign", "FX_PlayEffect: could not find object to spawn effect from (%s)", FxText(place));
        return 0;
    }
    FXManager* fx = FXManager::Instance();
    const FXManager::Handle handle = fx != nullptr ? fx->ObjectCreate(FxText(effect), nullptr, 2) : FXManager::InvalidHandle;
    // Also catches a missing manager, whose handle is the invalid one, so fx is not null below
    // this point.
    if (!handle.isValid()) {
        sagaLibTracef("Campaign", "FX_PlayEffect: could not spawn effect (%s)", FxText(effect));
        return 0;
    }
    fx->ObjectSetTransform(handle, FxTransform(orientation, position));
    fx->ObjectSetScale(handle, scale);
    // 0 here when no table exists: the effect plays, but the script gets no number for it.
    return FxNumber(handle);
}

// Both ends have to be volumes; unlike FX_PlayEffect, groups are not looked up. The effect sits at
// the first volume, points at the second and is given the distance as its length.
int FX_PlayEffectBetweenPoints(const char* effect, const char* from, const char* to, float scale)
{
    Volume* start = FxVolume(from);
    if (start == nullptr) {
        sagaLibTracef("Campaign", "FX_PlayEffectBetweenPoints: could not find object to spawn effect from (%s)",
                      FxText(from));
        return 0;
    }
    Volume* end = FxVolume(to);
    if (end == nullptr) {
        sagaLibTracef("Campaign", "FX_PlayEffectBetweenPoints: could not find object to spawn effect to (%s)",
                      FxText(to));
        return 0;
    }
    FXManager* fx = FXManager::Instance();
    const FXManager::Handle handle = fx != nullptr ? fx->ObjectCreate(FxText(effect), nullptr, 2) : FXManager::InvalidHandle;
    if (!handle.isValid()) {
        sagaLibTracef("Campaign", "FX_PlayEffectBetweenPoints: could not spawn effect (%s)", FxText(effect));
        return 0;
    }
    const vector3 offset = end->getPosition() - start->getPosition();
    // From (0,0,0) to (3,0,4) the length is 5 and the heading (0.6, 0, 0.8).
    const float length = std::sqrt(dot(offset, offset));
    matrix3 orientation = start->getCoordSys();
    // Two volumes at one place have no direction between them; the division is skipped and the
    // first volume's orientation stays.
    if (length > 0.0f)
        physCreateCoordSysFromHeading(orientation, offset * (1.0f / length));
    fx->ObjectSetTransform(handle, FxTransform(orientation, start->getPosition()));
    fx->ObjectSetLength(handle, length);
    fx->ObjectSetScale(handle, scale);
    return FxNumber(handle);
}

void FX_StopEffect(int number)
{
    FXManager* fx = FXManager::Instance();
    if (fx == nullptr)
        return;
    // A number that was never given out, or a missing table, becomes the invalid handle.
    fx->ObjectDestroy(s_fxHandles != nullptr ? s_fxHandles->Find(number) : FXManager::InvalidHandle);
}

// Acts on the whole effect manager, not only on effects that scripts started. The number table is
// not emptied, so later effects get new numbers rather than reused ones.
void FX_Flush()
{
    if (FXManager* fx = FXManager::Instance()) {
        fx->TypeFlushAll();
        fx->TypeDestroyAll();
    }
}

void FX_FlushLod()
{
    if (LodFX* lod = LodFX::Instance())
        lod->Flush();
}

// The result is BackgroundFX's own index, for the two OnBackground functions that end an effect;
// FX_StopEffect would look it up in the wrong table.
int FX_PlayEffectOnBackground(const char* effect, vector3 direction, float scale)
{
    BackgroundFX* effects = BackgroundFX::Instance();
    return effects != nullptr ? static_cast<int>(effects->AddFX(FxText(effect), direction, matrix3::ident, scale)) : 0;
}

int FX_PlayEffectOnBackgroundVolume(const char* effect, const char* volume, float scale)
{
    Volume* found = FxVolume(volume);
    if (found == nullptr) {
        sagaLibTracef("Campaign", "FX_PlayEffectOnBackgroundVolume: could not find object to spawn effect from (%s)",
                      FxText(volume));
        return 0;
    }
    const vector3 at = found->getPosition();
    const float length = std::sqrt(dot(at, at));
    // Only the direction from the world's origin counts, not the distance: a volume at (0,3,4)
    // gives (0, 0.6, 0.8). One exactly at the origin has no direction, so +z is used instead of
    // dividing by zero.
    const vector3 direction = length > 0.0f ? at * (1.0f / length) : vector3(0.0f, 0.0f, 1.0f);
    BackgroundFX* effects = BackgroundFX::Instance();
    return effects != nullptr ? static_cast<int>(effects->AddFX(FxText(effect), direction, found->getCoordSys(), scale))
                              : 0;
}

void FX_StopEffectOnBackground(int index)
{
    // Index 0 is the "nothing was added" answer and is ignored. Negative values are stopped here
    // too, since the cast would turn -1 into the largest unsigned number.
    if (BackgroundFX* effects = BackgroundFX::Instance(); effects != nullptr && index > 0)
        effects->StopFX(static_cast<unsigned>(index));
}

void FX_DestroyEffectOnBackground(int index)
{
    if (BackgroundFX* effects = BackgroundFX::Instance(); effects != nullptr && index > 0)
        effects->DestroyFX(static_cast<unsigned>(index));
}

// Through the effects' hook, which the view installs over the effect manager.
void FX_Lights(int priority) { SimHooks::effects().setMaxLightPriority(priority); }

}  // namespace luafx

// The object is made on first call, which matters because s_fxRegistered asks for it during static
// initialisation, when a global in another source might not be built yet.
LuaFXLib& LuaFXLib::instance()
{
    static LuaFXLib library;
    return library;
}

void LuaFXLib::EnsureRegistered()
{
    if (LuaLibMan::GetLibrary("luafx") == nullptr)
        LuaLibMan::AddLibrary(LUALIB_FX, &instance());
}

namespace {
// Present for the level loader and the game's state even where the view hooks are not installed.
const bool s_fxRegistered = (LuaFXLib::EnsureRegistered(), true);
}  // namespace

// Binds under the C++ names for one Lua state; the stored objects stay until DeRegister clears
// them.
bool LuaFXLib::Register(LuaConfig& state)
{
    (void)s_fxRegistered;
    using LuaBinding::Bind;
    using namespace luafx;
// The text of fn becomes the Lua name, so the scripts' calls depend on the spelling of the
// functions.
#define QV_BIND(fn, usage) StoreLuaBindingObj(state, Bind(&state, #fn, usage, fn))
    QV_BIND(FX_PlayEffect, "FX_PlayEffect(effect, volumeOrGroup, scale)");
    QV_BIND(FX_PlayEffectBetweenPoints, "FX_PlayEffectBetweenPoints(effect, fromVolume, toVolume, scale)");
    QV_BIND(FX_StopEffect, "FX_StopEffect(number)");
    QV_BIND(FX_Flush, "FX_Flush()");
    QV_BIND(FX_FlushLod, "FX_FlushLod()");
    QV_BIND(FX_PlayEffectOnBackground, "FX_PlayEffectOnBackground(effect, {x, y, z}, scale)");
    QV_BIND(FX_PlayEffectOnBackgroundVolume, "FX_PlayEffectOnBackgroundVolume(effect, volume, scale)");
    QV_BIND(FX_StopEffectOnBackground, "FX_StopEffectOnBackground(index)");
    QV_BIND(FX_DestroyEffectOnBackground, "FX_DestroyEffectOnBackground(index)");
    QV_BIND(FX_StartEvent, "FX_StartEvent(group, event)");
    QV_BIND(FX_StopEvent, "FX_StopEvent(group, event)");
    QV_BIND(FX_Lights, "FX_Lights(priority)");
#undef QV_BIND
    return true;
}

void LuaFXLib::DeRegister(LuaConfig& state) { ClearLuaBindingObj(state); }
