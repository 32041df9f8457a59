// The animation script state, the related-state tables and the script library the types'
// .madState functions call. Scripts name an object by the number their callback received: its
// object id, resolved through the handles on every call, so a stale or made-up number finds
// nothing and the call does nothing.
#include <strings.h>

#include <cfloat>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "Source/Engine/EntID.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/EntWithMesh.h"
#include "Source/Engine/Interpolation.h"
#include "Source/Engine/MadState.h"
#include "Source/Engine/RenderAnim/AnimatorParam.h"
#include "Source/Engine/RenderAnim/HierarchyDynamic.h"
#include "Source/Engine/RenderAnim/HierarchyStatic.h"
#include "Source/Engine/RenderAnim/MadHeader.h"
#include "Source/Engine/Ship.h"
#include "src/Foreign/Lua/lua.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"
#include "src/Shared/Cross/LuaConfig/LuaLibrary.h"

namespace {

std::unique_ptr<LuaConfig> s_madsLuaState;
uint32_t s_generation = 0;
uint32_t s_lastGeneration = 0;

// --- arguments ----------------------------------------------------------------------------------

EntWithMesh* ObjectArg(lua_State* L, int index)
{
    if (!lua_isnumber(L, index))
        return nullptr;
    const double value = lua_tonumber(L, index);
    // Callbacks pass the id as a signed 32-bit number; take its bits back.
    if (!(value >= -2147483648.0 && value < 4294967296.0))
        return nullptr;
    const int64_t whole = static_cast<int64_t>(value);
    if (static_cast<double>(whole) != value)
        return nullptr;
    return EntID(static_cast<uint32_t>(whole)).getEntMeshPtr();
}

const char* StringArg(lua_State* L, int index) { return lua_isstring(L, index) ? lua_tostring(L, index) : nullptr; }

float NumberArg(lua_State* L, int index) { return lua_isnumber(L, index) ? static_cast<float>(lua_tonumber(L, index)) : 0.0f; }

// Lua 4 has no booleans: nil is false, a number is its value, anything else true.
bool BoolArg(lua_State* L, int index)
{
    if (lua_isnil(L, index))
        return false;
    if (lua_isnumber(L, index))
        return lua_tonumber(L, index) != 0;
    return true;
}

// The referenced animator of (obj, anim), or null.
AnimatorMad* Referenced(lua_State* L, EntWithMesh** ownerOut = nullptr)
{
    EntWithMesh* owner = ObjectArg(L, 1);
    if (ownerOut != nullptr)
        *ownerOut = owner;
    MadState* states = owner != nullptr ? owner->getMadState() : nullptr;
    return states != nullptr ? states->findAnimatorReferenceByName(StringArg(L, 2)) : nullptr;
}

float StartOf(const AnimatorMad* animator) { return animator->getAnimation() != nullptr ? animator->getAnimation()->startTime : 0.0f; }
float EndOf(const AnimatorMad* animator) { return animator->getAnimation() != nullptr ? animator->getAnimation()->endTime : 0.0f; }

// start + max(t, 0), at most the end.
float ClampedTime(const AnimatorMad* animator, float t)
{
    const float time = StartOf(animator) + (t > 0.0f ? t : 0.0f);
    return time < EndOf(animator) ? time : EndOf(animator);
}

int PushNumber(lua_State* L, double value)
{
    lua_pushnumber(L, value);
    return 1;
}

// --- the library --------------------------------------------------------------------------------

int L_setState(lua_State* L)
{
    EntWithMesh* owner = ObjectArg(L, 1);
    if (owner != nullptr && owner->getMadState() != nullptr)
        owner->getMadState()->setFlag(madsGetStateFromString(StringArg(L, 2)), BoolArg(L, 3));
    return 0;
}

int L_getState(lua_State* L)
{
    EntWithMesh* owner = ObjectArg(L, 1);
    const bool on = owner != nullptr && owner->getMadState() != nullptr &&
                    owner->getMadState()->getState(madsGetStateFromString(StringArg(L, 2)));
    return PushNumber(L, on ? 1 : 0);
}

int L_startAnim(lua_State* L)
{
    EntWithMesh* owner = nullptr;
    if (Referenced(L, &owner) == nullptr && owner != nullptr)
        MadsSystem::StartAnimation(owner, StringArg(L, 2), nullptr);
    return 0;
}

int L_startParamAnim(lua_State* L)
{
    EntWithMesh* owner = nullptr;
    if (Referenced(L, &owner) == nullptr && owner != nullptr)
        MadsSystem::StartAnimation(owner, StringArg(L, 2), StringArg(L, 3) != nullptr ? StringArg(L, 3) : "");
    return 0;
}

int L_stopAnim(lua_State* L)
{
    EntWithMesh* owner = nullptr;
    AnimatorMad* animator = Referenced(L, &owner);
    if (animator == nullptr)
        return 0;
    animator->setUserData(madsCalledState);
    owner->getMadState()->removeAnimatorReference(animator);
    if (owner->getHierarchy() == nullptr || !owner->getHierarchy()->removeAnimator(animator))
        delete animator;
    return 0;
}

int L_pauseAnim(lua_State* L)
{
    if (AnimatorMad* animator = Referenced(L)) {
        animator->pause(true);
        animator->setUserData(madsCalledState);
    }
    return 0;
}

int L_unpauseAnim(lua_State* L)
{
    if (AnimatorMad* animator = Referenced(L)) {
        animator->setUserData(madsCalledState);
        animator->pause(false);
    }
    return 0;
}

int L_setPauseTime(lua_State* L)
{
    if (AnimatorMad* animator = Referenced(L)) {
        animator->setUserData(madsCalledState);
        animator->setPauseTime(ClampedTime(animator, NumberArg(L, 3)));
    }
    return 0;
}

int L_getPauseTime(lua_State* L)
{
    const AnimatorMad* animator = Referenced(L);
    return PushNumber(L, animator != nullptr ? animator->getPauseTime() - StartOf(animator) : 0.0);
}

int L_setTime(lua_State* L)
{
    if (AnimatorMad* animator = Referenced(L))
        animator->setCurrentTime(ClampedTime(animator, NumberArg(L, 3)));
    return 0;
}

int L_getTime(lua_State* L)
{
    const AnimatorMad* animator = Referenced(L);
    return PushNumber(L, animator != nullptr ? animator->getCurrentTime() - StartOf(animator) : 0.0);
}

int L_setLoopCount(lua_State* L)
{
    if (AnimatorMad* animator = Referenced(L))
        animator->setLoopCount(static_cast<int32_t>(NumberArg(L, 3)));
    return 0;
}

int L_getLoopCount(lua_State* L)
{
    const AnimatorMad* animator = Referenced(L);
    return PushNumber(L, animator != nullptr ? animator->getLoopCount() : 0);
}

int L_getAnimLength(lua_State* L)
{
    const AnimatorMad* animator = Referenced(L);
    return PushNumber(L, animator != nullptr ? EndOf(animator) - StartOf(animator) : 0.0);
}

int L_isAnimRunning(lua_State* L)
{
    const AnimatorMad* animator = Referenced(L);
    return PushNumber(L, animator != nullptr && animator->getCurrentTime() < EndOf(animator) ? 1 : 0);
}

int L_startEffect(lua_State* L)
{
    EntWithMesh* owner = ObjectArg(L, 1);
    if (owner != nullptr && StringArg(L, 2) != nullptr)
        owner->startEffectEvent(StringArg(L, 2), Interpolator::m_oldTime + Interpolator::m_renderTime);
    return 0;
}

int L_isEffectRunning(lua_State* L)
{
    const EntWithMesh* owner = ObjectArg(L, 1);
    return PushNumber(L, owner != nullptr && StringArg(L, 2) != nullptr && owner->runningEffectEvent(StringArg(L, 2)) ? 1 : 0);
}

int L_endEffect(lua_State* L)
{
    EntWithMesh* owner = ObjectArg(L, 1);
    if (owner != nullptr && StringArg(L, 2) != nullptr)
        owner->stopEffectEvent(StringArg(L, 2));
    return 0;
}

int L_setJointVisible(lua_State* L)
{
    EntWithMesh* owner = ObjectArg(L, 1);
    HierarchyDynamic* hierarchy = owner != nullptr ? owner->getHierarchy() : nullptr;
    const char* name = StringArg(L, 2);
    if (hierarchy == nullptr || hierarchy->getSource() == nullptr || name == nullptr)
        return 0;
    const HierarchyJoint* joint = hierarchy->getSource()->getJoint(name);
    if (joint != nullptr)
        hierarchy->setJointVisible(joint, BoolArg(L, 3));
    return 0;
}

int L_trackGunJoint(lua_State* L)
{
    MadsSystem::TrackGunJoint(ObjectArg(L, 1), StringArg(L, 2), NumberArg(L, 3), NumberArg(L, 4));
    return 0;
}

struct LibraryFunction {
    const char* name;
    lua_CFunction function;
};

const LibraryFunction kLibrary[] = {
    {"setState", L_setState},           {"getState", L_getState},
    {"startAnim", L_startAnim},         {"startParamAnim", L_startParamAnim},
    {"stopAnim", L_stopAnim},           {"pauseAnim", L_pauseAnim},
    {"unpauseAnim", L_unpauseAnim},     {"setPauseTime", L_setPauseTime},
    {"getPauseTime", L_getPauseTime},   {"setTime", L_setTime},
    {"getTime", L_getTime},             {"setLoopCount", L_setLoopCount},
    {"getLoopCount", L_getLoopCount},   {"trackGunJoint", L_trackGunJoint},
    {"startEffect", L_startEffect},
    {"isEffectRunning", L_isEffectRunning}, {"endEffect", L_endEffect},
    {"getAnimLength", L_getAnimLength}, {"isAnimRunning", L_isAnimRunning},
    {"setJointVisible", L_setJointVisible},
};

class MadStateLibrary : public LuaLibrary {
public:
    MadStateLibrary() { LuaLibMan::AddLibrary("MadState", this); }
    ~MadStateLibrary() override
    {
        // At the process's end this library goes before the state above it (made first, gone
        // last), and the state's end deregisters every library it holds: a state still here when
        // no Shutdown came (tools, drivers) goes now, while its library is whole.
        if (s_madsLuaState != nullptr) {
            s_madsLuaState->DeRegisterLibrary("MadState");
            s_madsLuaState.reset();
        }
        LuaLibMan::RemLibrary("MadState", this);
    }
    bool Register(LuaConfig& state) override
    {
        for (const LibraryFunction& entry : kLibrary)
            state.RegisterCFunc(entry.name, entry.function);
        return true;
    }
    void DeRegister(LuaConfig& state) override
    {
        for (const LibraryFunction& entry : kLibrary)
            state.ClearFunction(entry.name);
    }
};

MadStateLibrary s_library;


// A parametric animator's driver: 0.5 + 0.5 x the ship's rotational thruster usage about that axis.
float HorizontalRotation(EntWithMesh* owner)
{
    Ship* ship = owner != nullptr ? owner->getShipPtr() : nullptr;
    return ship != nullptr ? 0.5f + 0.5f * ship->getHorizontalRotationalThrusterUsage() : 0.5f;
}

float VerticalRotation(EntWithMesh* owner)
{
    Ship* ship = owner != nullptr ? owner->getShipPtr() : nullptr;
    return ship != nullptr ? 0.5f + 0.5f * ship->getVerticalRotationalThrusterUsage() : 0.5f;
}

}  // namespace

namespace MadsSystem {

bool Startup()
{
    s_madsLuaState = std::make_unique<LuaConfig>("");
    s_generation = ++s_lastGeneration;
    return BindToLua(*s_madsLuaState);
}

bool Shutdown()
{
    if (s_madsLuaState != nullptr)
        s_madsLuaState->DeRegisterLibrary("MadState");
    s_madsLuaState.reset();
    s_generation = 0;
    ClearPairTables();
    madsCalledState = MADSTATE_None;
    return true;
}

LuaConfig* GetLuaState() { return s_madsLuaState.get(); }

uint32_t GetLuaStateGeneration() { return s_generation; }

AnimatorMad* StartAnimation(EntWithMesh* owner, const char* name, const char* parameter)
{
    MadState* states = owner != nullptr ? owner->getMadState() : nullptr;
    MadHeader* set = owner != nullptr ? owner->getMadHeader() : nullptr;
    MadAnimation* animation = set != nullptr && name != nullptr ? set->findAnimationByName(name) : nullptr;
    if (states == nullptr || animation == nullptr)
        return nullptr;
    AnimatorMad* animator = nullptr;
    if (parameter != nullptr) {
        auto* driven = new AnimatorParam(animation, owner, &MadState::AnimFinished);
        if (strcasecmp(parameter, "HorizontalRotation") == 0)
            driven->setParamCallback(&HorizontalRotation);
        else if (strcasecmp(parameter, "VerticalRotation") == 0)
            driven->setParamCallback(&VerticalRotation);
        // Only the parameter moves it.
        driven->pause(true);
        animator = driven;
    } else {
        animator = new AnimatorMad(animation, owner, &MadState::AnimFinished);
    }
    animator->setUserData(madsCalledState);
    states->addAnimatorReference(animator);
    return animator;
}

AnimatorWeaponTrack* TrackGunJoint(EntWithMesh* owner, const char* jointName, float azimuthDegrees, float declinationDegrees)
{
    MadState* states = owner != nullptr ? owner->getMadState() : nullptr;
    HierarchyDynamic* hierarchy = owner != nullptr ? owner->getHierarchy() : nullptr;
    const HierarchyStatic* tree = hierarchy != nullptr ? hierarchy->getSource() : nullptr;
    const HierarchyJoint* joint = tree != nullptr && jointName != nullptr ? tree->getJoint(jointName) : nullptr;
    if (states == nullptr || joint == nullptr)
        return nullptr;
    constexpr float kRadiansPerDegree = 0.017453292f;
    auto* track = new AnimatorWeaponTrack(joint, owner, azimuthDegrees * kRadiansPerDegree,
                                          declinationDegrees * kRadiansPerDegree, &MadState::WeaponTrackFinished);
    track->setUserData(madsCalledState);
    states->addAnimatorReference(track);
    return track;
}

}  // namespace MadsSystem
