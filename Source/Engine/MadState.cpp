/*
 * Keeps the on/off animation states of a mesh object and runs what hangs on them. MadStateStatic
 * looks up, once per type, which script functions and effect events exist for each state; MadState
 * holds one object's flags and fires those entries through setState. Animators started by the
 * scripts report back to AnimFinished or WeaponTrackFinished, which run the pause and end entries
 * and drop references. Saving goes through the row tables, and a restore fills a scratch record
 * before it touches the live one.
 */
#include "Source/Engine/MadState.h"

#include <cstdio>
#include <cstring>

#include "Source/Engine/EntWithMesh.h"
#include "Source/Engine/Interpolation.h"
#include "Source/Engine/RenderAnim/HierarchyDynamic.h"
#include "Source/Engine/RenderAnim/MadHeader.h"
#include "Source/Engine/RenderAnim/RenderModel.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/SaveTable.h"
#include "Source/FileIO/ByteStream.h"
#include "Source/FileIO/FilePath.h"
#include "src/Foreign/Lua/lua.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaBindingCall.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace {

bool IsState(int32_t state) { return state >= 0 && state < MADSTATE_Count; }

// Whether the item was in the list; its first entry goes.
template <class T>
bool RemoveFirst(std::list<T*>& list, T* item)
{
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (*it == item) {
            // Erasing invalidates the iterator, so the search ends here. A duplicate stays:
            // removing A from A, B, A leaves B, A.
            list.erase(it);
            return true;
        }
    }
    return false;
}

// Function and event names are built in a buffer of this size, as the scripts' names always were.
constexpr size_t kNameBuffer = 256;

// The effect event of a state: its name without the underscore and the suffix.
std::string EffectEventName(int32_t state, const char* suffix)
{
    char name[kNameBuffer];
    // The + 1 skips the underscore, so MADSTATE_Open with "_OnSet" gives "Open_OnSet". The state
    // must be in range, since madsStoredName returns null for any other.
    std::snprintf(name, sizeof name, "%s%s", madsStoredName(state) + 1, suffix);
    return name;
}

}  // namespace

int32_t madsCalledState = MADSTATE_None;

// MadStateStatic ------------------------------------------------------------------------------

const char* const MadStateStatic::kSuffixes[KindCount] = {"_OnSet", "_OnPause", "_OnEnd"};

void MadStateStatic::clear()
{
    for (auto& row : m_functions) {
        for (int32_t& ref : row)
            ref = LUA_NOREF;
    }
    for (uint64_t& bits : m_events)
        bits = 0;
}

MadStateStatic::MadStateStatic(const char* path, const char* prefix, const RenderModel* renderModel)
    : m_prefix(prefix != nullptr ? prefix : ""), m_path(path != nullptr ? path : "")
{
    // Comes before the early returns below, so that a missing or unloadable script leaves every
    // slot at LUA_NOREF.
    clear();
    if (path == nullptr || !FilePath::FileExists(path))
        return;
    // Without the animation states' service (a game that runs none, such as a tool's) the file's
    // functions have nowhere to run: none is bound, and the model's effect events are still noted.
    LuaConfig* state = MadsSystem::GetLuaState();
    if (state != nullptr && !state->LoadFile(path)) {
        dbFatalfAux("MadStateStatic: Error: Could not load (%s)", path);
        return;
    }
    // Remembers which script state the references belong to; 0 means none were taken, and the
    // destructor then releases nothing.
    m_stateGeneration = state != nullptr ? MadsSystem::GetLuaStateGeneration() : 0;
    for (int32_t s = 0; s < MADSTATE_Count; ++s) {
        for (int kind = 0; kind < KindCount; ++kind) {
            const std::string function = getLuaFunctionName(s, kSuffixes[kind]);
            if (state != nullptr && state->DoesExist(function.c_str()))
                m_functions[kind][s] = state->CreateRef(function.c_str());
            // One bit per state: MADSTATE_Open (1) sets bit value 2. The shifted 1 must be 64 bits
            // wide, because state numbers run up to 40.
            if (renderModel != nullptr && renderModel->findEffectAnimation(EffectEventName(s, kSuffixes[kind]).c_str()) >= 0)
                m_events[kind] |= uint64_t(1) << s;
        }
    }
    m_loaded = true;
}

MadStateStatic::~MadStateStatic()
{
    // The references died with their state when it went first.
    LuaConfig* state = MadsSystem::GetLuaState();
    // A reference is just a number, so releasing it into a later script state could free an
    // unrelated entry there. The generations must match first.
    if (m_stateGeneration == 0 || state == nullptr || m_stateGeneration != MadsSystem::GetLuaStateGeneration())
        return;
    for (auto& row : m_functions) {
        for (int32_t ref : row) {
            if (ref != LUA_NOREF)
                state->RemoveRef(ref);
        }
    }
}

std::string MadStateStatic::getLuaFunctionName(int32_t state, const char* suffix) const
{
    char name[kNameBuffer];
    // Unlike the effect event name, this keeps the underscore: prefix "Ship", MADSTATE_Open and
    // "_OnEnd" give "Ship_Open_OnEnd". A state out of range adds nothing between prefix and
    // suffix.
    std::snprintf(name, sizeof name, "%s%s%s", m_prefix.c_str(), IsState(state) ? madsStoredName(state) : "",
                  suffix != nullptr ? suffix : "");
    return name;
}

// MadState ------------------------------------------------------------------------------------

struct MadStateRows {
    // Receives a restore in place of the live MadState. Its list does not own the animators, so
    // restore must take them over or delete them.
    struct Scratch {
        EntWithMesh* m_owner = nullptr;
        bool m_bState[MADSTATE_Count] = {};
        std::list<AnimatorMad*> m_animators;
    };
    static const SaveData rows[3];
    static const SaveData scratchRows[3];
};

constexpr SaveData MadStateRows::rows[3] = {
    SaveRow::Plain("m_bState", QV_SAVE_OFFSET(MadState, m_bState), 1, MADSTATE_Count, SDF_Determ),
    SaveRow::Pointer<EntWithMesh>("m_owner", QV_SAVE_OFFSET(MadState, m_owner), 1, SDF_Determ),
    SaveRow::Custom("m_animators", QV_SAVE_OFFSET(MadState, m_animators), &MadState::SaveAnimators,
                    &MadState::LoadAnimators, SDF_Determ),
};

// Must keep the same names, order and counts as the rows above, which write the record that these
// read; only the offsets differ.
const SaveData MadStateRows::scratchRows[3] = {
    SaveRow::Plain("m_bState", QV_SAVE_OFFSET(Scratch, m_bState), 1, MADSTATE_Count, SDF_Determ),
    SaveRow::Pointer<EntWithMesh>("m_owner", QV_SAVE_OFFSET(Scratch, m_owner), 1, SDF_Determ),
    SaveRow::Custom("m_animators", QV_SAVE_OFFSET(Scratch, m_animators), &MadState::SaveAnimators,
                    &MadState::LoadAnimators, SDF_Determ),
};

MadState::~MadState()
{
    // The animators go without calling back into this half-destroyed record or running the
    // type's script on an object that is going away.
    std::list<AnimatorMad*> animators;
    // Emptying the member first means the loop walks a private list, which nothing reached through
    // this record can change.
    animators.swap(m_animators);
    HierarchyDynamic* hierarchy = m_owner != nullptr ? m_owner->getHierarchy() : nullptr;
    for (AnimatorMad* animator : animators) {
        // Cleared before removal, so that taking the animator out cannot end in AnimFinished.
        animator->setCallback(nullptr);
        if (hierarchy == nullptr || !hierarchy->removeAnimator(animator))
            delete animator;  // never pushed (restored, not yet set up): ours alone
    }
    std::list<AnimatorWeaponTrack*> tracks;
    tracks.swap(m_weaponTracks);
    for (AnimatorWeaponTrack* track : tracks) {
        track->setCallback(nullptr);
        if (hierarchy == nullptr || !hierarchy->removeAnimator(track))
            delete track;
    }
}

bool MadState::setState(int32_t state)
{
    if (!IsState(state))
        return false;
    m_lastState = state;
    m_bState[state] = true;
    // Exclusives go off before inclusives go on, so a state in both lists ends up on. Related
    // states get their flag only: their own events, functions and lists are not followed.
    for (int32_t off : MadsSystem::Exclusives(state))
        m_bState[off] = false;
    for (int32_t on : MadsSystem::Inclusives(state))
        m_bState[on] = true;
    // The flags are final before the event and the script run, so a set function that queries
    // states sees the new picture.
    triggerSetEffectEvent(state);
    callLuaSetFunction(state);
    // Read back rather than assumed, because the exclusive list or the script may have switched
    // the state off again.
    return m_bState[state];
}

bool MadState::getState(int32_t state) const { return IsState(state) && m_bState[state]; }

void MadState::setFlag(int32_t state, bool on)
{
    if (IsState(state))
        m_bState[state] = on;
}

void MadState::addAnimatorReference(AnimatorMad* animator) { m_animators.push_back(animator); }

bool MadState::removeAnimatorReference(AnimatorMad* animator) { return RemoveFirst(m_animators, animator); }

void MadState::addAnimatorReference(AnimatorWeaponTrack* animator) { m_weaponTracks.push_back(animator); }

bool MadState::removeAnimatorReference(AnimatorWeaponTrack* animator) { return RemoveFirst(m_weaponTracks, animator); }

AnimatorMad* MadState::findAnimatorReferenceByName(const char* name) const
{
    if (name == nullptr)
        return nullptr;
    for (AnimatorMad* animator : m_animators) {
        const MadAnimation* animation = animator->getAnimation();
        if (animation != nullptr && animation->name != nullptr && std::strcmp(animation->name, name) == 0)
            return animator;
    }
    return nullptr;
}

bool MadState::triggerEffectEvent(MadStateStatic::Kind kind, int32_t state)
{
    // The range test has to come first, as hasEvent shifts by the state without checking it.
    if (!IsState(state) || m_static == nullptr || !m_static->hasEvent(kind, state) || m_owner == nullptr)
        return false;
    m_owner->startEffectEvent(EffectEventName(state, MadStateStatic::kSuffixes[kind]).c_str(),
                              Interpolator::m_oldTime + Interpolator::m_renderTime);
    return true;
}

bool MadState::callLuaFunction(MadStateStatic::Kind kind, int32_t state)
{
    if (!IsState(state) || m_static == nullptr || m_owner == nullptr)
        return false;
    const int32_t ref = m_static->function(kind, state);
    if (ref == LUA_NOREF)
        return false;
    // Set before the call, because name look-ups fall back on it and tracks started by the script
    // take their end function from it. It keeps its value after the call.
    madsCalledState = state;
    // The script knows the object by its id, which the library resolves through the handles.
    LuaBinding::CallRef<void> call;
    call.Execute(MadsSystem::GetLuaState(), ref, static_cast<int>(m_owner->getID()));
    return true;
}

void MadState::AnimFinished(EntWithMesh* owner, AnimatorMad* animator, AnimatorMad::CallbackEvent event)
{
    MadState* states = owner != nullptr ? owner->getMadState() : nullptr;
    if (states == nullptr)
        return;
    // The animator's user data carries the number of the state it was started for, which picks the
    // event and function to run.
    const int32_t state = animator->getUserData();
    switch (event) {
    case AnimatorMad::CE_Finished:
        states->triggerEndEffectEvent(state);
        states->callLuaEndFunction(state);
        // Dropped last, so the end function can still find the finished animator by name.
        states->removeAnimatorReference(animator);
        break;
    case AnimatorMad::CE_PauseReached:
        states->triggerPauseEffectEvent(state);
        states->callLuaPauseFunction(state);
        break;
    case AnimatorMad::CE_Interrupted:
        // An interrupted animator runs neither the end event nor the end function; only the
        // reference goes.
        states->removeAnimatorReference(animator);
        break;
    default:
        break;
    }
}

void MadState::WeaponTrackFinished(EntWithMesh* owner, AnimatorWeaponTrack* animator,
                                   AnimatorWeaponTrack::CallbackEvent event)
{
    MadState* states = owner != nullptr ? owner->getMadState() : nullptr;
    if (states == nullptr)
        return;
    // Tracks run no effect event, and any event other than CE_Finished skips the script.
    if (event == AnimatorWeaponTrack::CE_Finished)
        states->callLuaEndFunction(animator->getUserData());
    states->removeAnimatorReference(animator);
}

bool MadState::save(SaveGameData* data, SaveType type)
{
    return SaveTable::save<MadStateRows::rows>(data, "MadState", this, type);
}

bool MadState::restore(SaveGameData* data)
{
    MadStateRows::Scratch scratch;
    // A failed read leaves the flags, owner and animators of this record as they were; the
    // animators read so far are freed below.
    if (!data->readChunks("MadState", &scratch, MadStateRows::scratchRows)) {
        for (AnimatorMad* animator : scratch.m_animators)
            delete animator;
        return false;
    }
    // The function table is not part of the record; setOwner or postRestore supplies it from the
    // owner's type.
    m_owner = scratch.m_owner;
    std::memcpy(m_bState, scratch.m_bState, sizeof m_bState);
    for (AnimatorMad* animator : m_animators)
        delete animator;
    m_animators.swap(scratch.m_animators);
    return true;
}

// The running animators: their count, then each one's own record.
bool MadState::SaveAnimators(void* member, SaveGameData* data, SaveType type)
{
    const auto& animators = *static_cast<const std::list<AnimatorMad*>*>(member);
    const uint32_t count = static_cast<uint32_t>(animators.size());
    data->getStream()->writeEntry(&count, 4);
    for (AnimatorMad* animator : animators) {
        // The first failure ends the save, although the count already written covers the whole
        // list.
        if (!animator->save(data, type))
            return false;
    }
    return true;
}

bool MadState::LoadAnimators(void* member, SaveGameData* data)
{
    auto& animators = *static_cast<std::list<AnimatorMad*>*>(member);
    uint32_t count = 0;
    data->getStream()->readEntry(&count, 4);
    // A count from a stream that ended early is not used.
    if (data->getStream()->overran())
        return false;
    for (uint32_t i = 0; i < count; ++i) {
        auto* animator = new AnimatorMad(data);
        // Listed before its restore runs, so that if it fails the caller still finds this animator
        // and deletes it.
        animators.push_back(animator);
        // The overrun test on each pass stops a count larger than the data: with 5 announced and
        // data for 2, the loop ends at the third.
        if (!animator->restore(data) || data->getStream()->overran())
            return false;
    }
    return true;
}
