// The natives the types' .madState functions call (both editions; each edition's
// MadsSystem_bind.cpp binds them under their script names) and the animators they start. Scripts name an object by the number their callback received: its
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
#include "Source/Engine/MadsSystemNatives.h"
#include "Source/Engine/RenderAnim/AnimatorParam.h"
#include "Source/Engine/RenderAnim/HierarchyDynamic.h"
#include "Source/Engine/RenderAnim/HierarchyStatic.h"
#include "Source/Engine/RenderAnim/MadHeader.h"
#include "Source/Engine/Ship.h"
#include "src/Foreign/Lua/lua.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace {

// --- arguments ----------------------------------------------------------------------------------

EntWithMesh* ObjectArg(lua_State* L, int index)
{
    // Missing and non-numeric arguments end here as no object. The callers treat that null as "do
    // nothing" or answer 0, so a script's mistake never becomes an error.
    if (!lua_isnumber(L, index))
        return nullptr;
    // The range test is written as a negated "inside" test so that NaN, which fails every
    // comparison, is refused too. It also has to come before the integer cast below, which is
    // undefined for a double that does not fit.
    const double value = lua_tonumber(L, index);
    // Callbacks pass the id as a signed 32-bit number; take its bits back.
    if (!(value >= -2147483648.0 && value < 4294967296.0))
        return nullptr;
    // Going through 64 bits lets both spellings of an id in: -2 and 4294967294 pass the range
    // test, and the narrowing to uint32_t turns both into the same 32 bits.
    const int64_t whole = static_cast<int64_t>(value);
    // Only whole numbers name an object: 7.5 becomes 7 here, 7.0 differs from 7.5, and the call
    // finds nothing instead of acting on object 7.
    if (static_cast<double>(whole) != value)
        return nullptr;
    return EntID(static_cast<uint32_t>(whole)).getEntMeshPtr();
}

// Lua counts numbers as strings, so a number passes as its text. The pointer belongs to Lua and
// holds only while the argument is on the stack; code that keeps a name longer must copy it.
const char* StringArg(lua_State* L, int index) { return lua_isstring(L, index) ? lua_tostring(L, index) : nullptr; }

// A missing or non-numeric argument reads as 0, which for the time natives means the start of the
// animation.
float NumberArg(lua_State* L, int index) { return lua_isnumber(L, index) ? static_cast<float>(lua_tonumber(L, index)) : 0.0f; }

// Lua 4 has no booleans: nil is false, a number is its value, anything else true.
bool BoolArg(lua_State* L, int index)
{
    // nil has to be told apart before the final return, which would count it as true.
    if (lua_isnil(L, index))
        return false;
    // Since 0 is false here, a script can hand the 1 or 0 that getState returns straight back to
    // setState.
    if (lua_isnumber(L, index))
        return lua_tonumber(L, index) != 0;
    return true;
}

// The referenced animator of (obj, anim), or null.
AnimatorMad* Referenced(lua_State* L, EntWithMesh** ownerOut = nullptr)
{
    // ownerOut is written before the search, so a caller can tell "no such object" (null owner)
    // from "object without that animator" (owner set, null returned). The two start natives rely
    // on this difference.
    EntWithMesh* owner = ObjectArg(L, 1);
    if (ownerOut != nullptr)
        *ownerOut = owner;
    // A non-null result proves that the owner and its MadState exist, which is why stopAnim uses
    // both without testing them again.
    MadState* states = owner != nullptr ? owner->getMadState() : nullptr;
    return states != nullptr ? states->findAnimatorReferenceByName(StringArg(L, 2)) : nullptr;
}

// Scripts count time from 0 at the animation's start, while the animator works in the animation's
// own times. StartOf is the offset between the two; without an animation both ends are 0, so the
// length is 0 too.
float StartOf(const AnimatorMad* animator) { return animator->getAnimation() != nullptr ? animator->getAnimation()->startTime : 0.0f; }
float EndOf(const AnimatorMad* animator) { return animator->getAnimation() != nullptr ? animator->getAnimation()->endTime : 0.0f; }

// start + max(t, 0), at most the end.
float ClampedTime(const AnimatorMad* animator, float t)
{
    // With an animation from 2 to 5, t = 1 gives 3, t = -4 gives 2 and t = 9 gives 5.
    const float time = StartOf(animator) + (t > 0.0f ? t : 0.0f);
    return time < EndOf(animator) ? time : EndOf(animator);
}

// Returns 1 because a native tells Lua how many results it pushed; the natives without a result
// return 0.
int PushNumber(lua_State* L, double value)
{
    lua_pushnumber(L, value);
    return 1;
}

}  // namespace

// --- the natives ----------------------------------------------------------------------------------

int MadsLua_SetState(lua_State* L)
{
    // setFlag belongs to the MadState, so an object that has none ignores the call.
    EntWithMesh* owner = ObjectArg(L, 1);
    if (owner != nullptr && owner->getMadState() != nullptr)
        owner->getMadState()->setFlag(madsGetStateFromString(StringArg(L, 2)), BoolArg(L, 3));
    return 0;
}

int MadsLua_GetState(lua_State* L)
{
    EntWithMesh* owner = ObjectArg(L, 1);
    // Scripts get 1 or 0, and an unknown object or one without states reads as 0, the same answer
    // as a state that is off.
    const bool on = owner != nullptr && owner->getMadState() != nullptr &&
                    owner->getMadState()->getState(madsGetStateFromString(StringArg(L, 2)));
    return PushNumber(L, on ? 1 : 0);
}

int MadsLua_StartAnim(lua_State* L)
{
    EntWithMesh* owner = nullptr;
    // An animator already referenced under this name is left alone: a second startAnim neither
    // restarts it nor adds another.
    if (Referenced(L, &owner) == nullptr && owner != nullptr)
        MadsSystem::StartAnimation(owner, StringArg(L, 2), nullptr);
    return 0;
}

int MadsLua_StartParamAnim(lua_State* L)
{
    EntWithMesh* owner = nullptr;
    // The empty string stands in for a missing parameter name because StartAnimation takes null to
    // mean an ordinary, freely running animator.
    if (Referenced(L, &owner) == nullptr && owner != nullptr)
        MadsSystem::StartAnimation(owner, StringArg(L, 2), StringArg(L, 3) != nullptr ? StringArg(L, 3) : "");
    return 0;
}

int MadsLua_StopAnim(lua_State* L)
{
    EntWithMesh* owner = nullptr;
    AnimatorMad* animator = Referenced(L, &owner);
    if (animator == nullptr)
        return 0;
    // Starting, stopping, pausing, unpausing and setting the pause time each stamp the animator
    // with the current madsCalledState; setTime and setLoopCount leave the stamp as it was.
    animator->setUserData(madsCalledState);
    // The reference goes before the animator does, so that the states' list is never left pointing
    // at a deleted object.
    owner->getMadState()->removeAnimatorReference(animator);
    // The animator is deleted here only if no hierarchy took it out. When removeAnimator returns
    // true this function must not touch the pointer again.
    if (owner->getHierarchy() == nullptr || !owner->getHierarchy()->removeAnimator(animator))
        delete animator;
    return 0;
}

int MadsLua_PauseAnim(lua_State* L)
{
    if (AnimatorMad* animator = Referenced(L)) {
        animator->pause(true);
        animator->setUserData(madsCalledState);
    }
    return 0;
}

int MadsLua_UnpauseAnim(lua_State* L)
{
    if (AnimatorMad* animator = Referenced(L)) {
        // Stamped before it runs again, so that whatever the unpausing sets off already finds the
        // new value.
        animator->setUserData(madsCalledState);
        animator->pause(false);
    }
    return 0;
}

int MadsLua_SetPauseTime(lua_State* L)
{
    if (AnimatorMad* animator = Referenced(L)) {
        animator->setUserData(madsCalledState);
        // The script's time is relative and limited to the animation: for one from 2 to 5,
        // setPauseTime of 9 stores 5, and getPauseTime then answers 3.
        animator->setPauseTime(ClampedTime(animator, NumberArg(L, 3)));
    }
    return 0;
}

int MadsLua_GetPauseTime(lua_State* L)
{
    const AnimatorMad* animator = Referenced(L);
    return PushNumber(L, animator != nullptr ? animator->getPauseTime() - StartOf(animator) : 0.0);
}

int MadsLua_SetTime(lua_State* L)
{
    if (AnimatorMad* animator = Referenced(L))
        animator->setCurrentTime(ClampedTime(animator, NumberArg(L, 3)));
    return 0;
}

int MadsLua_GetTime(lua_State* L)
{
    const AnimatorMad* animator = Referenced(L);
    // Undoes the offset ClampedTime added, so a time inside the animation reads back as it was
    // set, within float rounding.
    return PushNumber(L, animator != nullptr ? animator->getCurrentTime() - StartOf(animator) : 0.0);
}

int MadsLua_SetLoopCount(lua_State* L)
{
    if (AnimatorMad* animator = Referenced(L))
        animator->setLoopCount(static_cast<int32_t>(NumberArg(L, 3)));
    return 0;
}

int MadsLua_GetLoopCount(lua_State* L)
{
    const AnimatorMad* animator = Referenced(L);
    return PushNumber(L, animator != nullptr ? animator->getLoopCount() : 0);
}

// An unknown animator answers 0, which a script cannot tell from an animation of no length.
int MadsLua_GetAnimLength(lua_State* L)
{
    const AnimatorMad* animator = Referenced(L);
    return PushNumber(L, animator != nullptr ? EndOf(animator) - StartOf(animator) : 0.0);
}

int MadsLua_IsAnimRunning(lua_State* L)
{
    const AnimatorMad* animator = Referenced(L);
    // Only the time decides: an animator paused halfway still counts as running, and one standing
    // exactly at its end does not.
    return PushNumber(L, animator != nullptr && animator->getCurrentTime() < EndOf(animator) ? 1 : 0);
}

int MadsLua_StartEffect(lua_State* L)
{
    EntWithMesh* owner = ObjectArg(L, 1);
    // The effect's start time is the sum of the interpolator's old time and render time.
    if (owner != nullptr && StringArg(L, 2) != nullptr)
        owner->startEffectEvent(StringArg(L, 2), Interpolator::m_oldTime + Interpolator::m_renderTime);
    return 0;
}

int MadsLua_IsEffectRunning(lua_State* L)
{
    const EntWithMesh* owner = ObjectArg(L, 1);
    return PushNumber(L, owner != nullptr && StringArg(L, 2) != nullptr && owner->runningEffectEvent(StringArg(L, 2)) ? 1 : 0);
}

int MadsLua_EndEffect(lua_State* L)
{
    EntWithMesh* owner = ObjectArg(L, 1);
    if (owner != nullptr && StringArg(L, 2) != nullptr)
        owner->stopEffectEvent(StringArg(L, 2));
    return 0;
}

int MadsLua_SetJointVisible(lua_State* L)
{
    EntWithMesh* owner = ObjectArg(L, 1);
    HierarchyDynamic* hierarchy = owner != nullptr ? owner->getHierarchy() : nullptr;
    const char* name = StringArg(L, 2);
    if (hierarchy == nullptr || hierarchy->getSource() == nullptr || name == nullptr)
        return 0;
    // The joint is looked up by name in the source hierarchy, but the visibility is set on the
    // object's own HierarchyDynamic. A name that is no joint changes nothing.
    const HierarchyJoint* joint = hierarchy->getSource()->getJoint(name);
    if (joint != nullptr)
        hierarchy->setJointVisible(joint, BoolArg(L, 3));
    return 0;
}

int MadsLua_TrackGunJoint(lua_State* L)
{
    // The arguments go on unchecked because TrackGunJoint tests the object and the name itself;
    // angles left out are 0 degrees.
    MadsSystem::TrackGunJoint(ObjectArg(L, 1), StringArg(L, 2), NumberArg(L, 3), NumberArg(L, 4));
    return 0;
}
// The binding walks all 19 slots and compares each name, so a removed entry needs the size lowered
// here and in the header, or a null name would reach strcmp. It also finds the place of
// "isEffectRunning" by the name "startEffect".
const MadsNative kMadsNatives[19] = {
    {"setState", MadsLua_SetState},           {"getState", MadsLua_GetState},
    {"startAnim", MadsLua_StartAnim},         {"startParamAnim", MadsLua_StartParamAnim},
    {"stopAnim", MadsLua_StopAnim},           {"pauseAnim", MadsLua_PauseAnim},
    {"unpauseAnim", MadsLua_UnpauseAnim},     {"setPauseTime", MadsLua_SetPauseTime},
    {"getPauseTime", MadsLua_GetPauseTime},   {"setTime", MadsLua_SetTime},
    {"getTime", MadsLua_GetTime},             {"setLoopCount", MadsLua_SetLoopCount},
    {"getLoopCount", MadsLua_GetLoopCount},   {"trackGunJoint", MadsLua_TrackGunJoint},
    {"startEffect", MadsLua_StartEffect},     {"endEffect", MadsLua_EndEffect},
    {"getAnimLength", MadsLua_GetAnimLength}, {"isAnimRunning", MadsLua_IsAnimRunning},
    {"setJointVisible", MadsLua_SetJointVisible},
};

namespace {

// A parametric animator's driver: 0.5 + 0.5 x the ship's rotational thruster usage about that axis.
float HorizontalRotation(EntWithMesh* owner)
{
    Ship* ship = owner != nullptr ? owner->getShipPtr() : nullptr;
    // Usage -1, 0 and 1 map to 0, 0.5 and 1. An object that is no ship stays at the middle, 0.5.
    return ship != nullptr ? 0.5f + 0.5f * ship->getHorizontalRotationalThrusterUsage() : 0.5f;
}

float VerticalRotation(EntWithMesh* owner)
{
    Ship* ship = owner != nullptr ? owner->getShipPtr() : nullptr;
    return ship != nullptr ? 0.5f + 0.5f * ship->getVerticalRotationalThrusterUsage() : 0.5f;
}

}  // namespace

namespace MadsSystem {

// Makes and registers an animator without looking for one of the same name; the natives make that
// check first, and a direct caller that wants one per name must do so too. A null parameter gives
// a plain animator, any other string a parametric one.
AnimatorMad* StartAnimation(EntWithMesh* owner, const char* name, const char* parameter)
{
    MadState* states = owner != nullptr ? owner->getMadState() : nullptr;
    MadHeader* set = owner != nullptr ? owner->getMadHeader() : nullptr;
    MadAnimation* animation = set != nullptr && name != nullptr ? set->findAnimationByName(name) : nullptr;
    // Tested before anything is allocated, so a failed start leaves nothing to free.
    if (states == nullptr || animation == nullptr)
        return nullptr;
    AnimatorMad* animator = nullptr;
    if (parameter != nullptr) {
        auto* driven = new AnimatorParam(animation, owner, &MadState::AnimFinished);
        // Case does not matter in the parameter's name. A name matching neither gets no callback
        // here, yet the animator is still made, paused and referenced.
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
    // This reference is what lets later natives find the animator by name, and what
    // MadState::postRestore walks to bind the callback again after a load.
    states->addAnimatorReference(animator);
    return animator;
}

// Each successful call makes a new track, without looking for an earlier one on the same joint.
// Null comes back when the object, its states, its hierarchy or the joint is missing.
AnimatorWeaponTrack* TrackGunJoint(EntWithMesh* owner, const char* jointName, float azimuthDegrees, float declinationDegrees)
{
    MadState* states = owner != nullptr ? owner->getMadState() : nullptr;
    HierarchyDynamic* hierarchy = owner != nullptr ? owner->getHierarchy() : nullptr;
    const HierarchyStatic* tree = hierarchy != nullptr ? hierarchy->getSource() : nullptr;
    const HierarchyJoint* joint = tree != nullptr && jointName != nullptr ? tree->getJoint(jointName) : nullptr;
    if (states == nullptr || joint == nullptr)
        return nullptr;
    // Pi / 180, since scripts give degrees and the track is handed radians: 90 becomes about
    // 1.5708.
    constexpr float kRadiansPerDegree = 0.017453292f;
    auto* track = new AnimatorWeaponTrack(joint, owner, azimuthDegrees * kRadiansPerDegree,
                                          declinationDegrees * kRadiansPerDegree, &MadState::WeaponTrackFinished);
    track->setUserData(madsCalledState);
    states->addAnimatorReference(track);
    return track;
}

}  // namespace MadsSystem
