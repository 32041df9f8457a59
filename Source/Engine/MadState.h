// Mesh animation states: named on/off states of every object with a mesh (doors open or closed,
// weapons ready, docking doors, ...). Setting a state switches its related states by the global
// tables of data:Scripts\MeshAnimation.lua, starts the model's effect event of the same name and
// calls the type's script function of that name, which drives the mesh's animations through the
// small library of the animation script state (MadsSystem).
//
// Ownership: a MadStateStatic belongs to its type's mesh model and holds references into the
// animation script state; a MadState belongs to its EntWithMesh and refers to (does not own) the
// animators that its type's functions started; their joint hierarchy owns them. Game thread only.
#pragma once

#include <cstdint>
#include <list>
#include <string>
#include <vector>

#include "Source/Engine/MadStateNames.h"
#include "Source/Engine/RenderAnim/AnimatorMad.h"
#include "Source/Engine/RenderAnim/AnimatorWeaponTrack.h"
#include "Source/Engine/Saveable.h"

class EntWithMesh;
class LuaConfig;
class RenderModel;

// The state whose script callback runs or last ran; MADSTATE_None before any.
constexpr int32_t MADSTATE_None = -1;
extern int32_t madsCalledState;

// The script functions and effect events of one mesh type, from its .madState script.
class MadStateStatic {
public:
    enum Kind { Set = 0, Pause = 1, End = 2, KindCount = 3 };
    static const char* const kSuffixes[KindCount];  // "_OnSet", "_OnPause", "_OnEnd"

    // No functions and no events.
    MadStateStatic() = default;
    // Loads the script at `path` into the animation script state when the file exists; `prefix`
    // (the type's name) starts every function name; the model (may be null) gives the events.
    MadStateStatic(const char* path, const char* prefix, const RenderModel* renderModel);
    virtual ~MadStateStatic();
    MadStateStatic(const MadStateStatic&) = delete;
    MadStateStatic& operator=(const MadStateStatic&) = delete;

    // The prefix, the stored state name and the suffix, cut to 255 characters.
    std::string getLuaFunctionName(int32_t state, const char* suffix) const;
    int32_t function(Kind kind, int32_t state) const { return m_functions[kind][state]; }
    bool hasEvent(Kind kind, int32_t state) const { return ((m_events[kind] >> state) & 1u) != 0; }
    const std::string& getPrefix() const { return m_prefix; }
    // The script's path as given (kept whether or not the file exists).
    const std::string& getPath() const { return m_path; }
    bool isLoaded() const { return m_loaded; }

private:
    int32_t m_functions[KindCount][MADSTATE_Count];  // Lua references, -2 for none
    uint64_t m_events[KindCount] = {};
    std::string m_prefix;
    std::string m_path;
    bool m_loaded = false;
    uint32_t m_stateGeneration = 0;  // the animation script state the references belong to (0: none)

    void clear();
};

class MadState {
public:
    MadState() = default;
    explicit MadState(SaveGameData*) {}
    // Removes every referenced animator from the owner's hierarchy.
    ~MadState();
    MadState(const MadState&) = delete;
    MadState& operator=(const MadState&) = delete;

    // Stores the owner and takes its type's function table (each edition's MadState_owner.cpp).
    void setOwner(EntWithMesh* owner);
    EntWithMesh* getOwner() const { return m_owner; }
    // On; off-list off, on-list on; the set event, then the set function. Whether the state is on
    // afterwards. A value outside the 41 states changes nothing.
    bool setState(int32_t state);
    bool getState(int32_t state) const;
    // The state setState entered last (MADSTATE_Normal before any), for callers that follow the one
    // state an object shows; kept beside the flags, not in the state's own record (a caller that
    // saves it restores it with setLastState).
    int32_t getState() const { return m_lastState; }
    void setLastState(int32_t state) { m_lastState = state; }
    // The flag alone (the scripts' setState).
    void setFlag(int32_t state, bool on);

    void addAnimatorReference(AnimatorMad* animator);
    // Whether it was referenced.
    bool removeAnimatorReference(AnimatorMad* animator);
    // The first referenced animator playing the animation of that name (with case), or null.
    AnimatorMad* findAnimatorReferenceByName(const char* name) const;
    const std::list<AnimatorMad*>& getAnimators() const { return m_animators; }
    // The gun joints the type's functions track; not saved (they move no joint).
    void addAnimatorReference(AnimatorWeaponTrack* animator);
    bool removeAnimatorReference(AnimatorWeaponTrack* animator);
    const std::list<AnimatorWeaponTrack*>& getWeaponTracks() const { return m_weaponTracks; }

    bool triggerSetEffectEvent(int32_t state) { return triggerEffectEvent(MadStateStatic::Set, state); }
    bool triggerPauseEffectEvent(int32_t state) { return triggerEffectEvent(MadStateStatic::Pause, state); }
    bool triggerEndEffectEvent(int32_t state) { return triggerEffectEvent(MadStateStatic::End, state); }
    bool callLuaSetFunction(int32_t state) { return callLuaFunction(MadStateStatic::Set, state); }
    bool callLuaPauseFunction(int32_t state) { return callLuaFunction(MadStateStatic::Pause, state); }
    bool callLuaEndFunction(int32_t state) { return callLuaFunction(MadStateStatic::End, state); }

    // Under the token "MadState": the flags, the owner and the running animators (their count,
    // then each one's own chunk).
    bool save(SaveGameData* data, SaveType type);
    bool restore(SaveGameData* data);
    // The function table again (from the owner's type, MadState_owner.cpp); each animator's
    // post-restore and the state callback. The data is not read.
    void postRestore(SaveGameData* data = nullptr);

    // The callback of every animator a script starts.
    static void AnimFinished(EntWithMesh* owner, AnimatorMad* animator, AnimatorMad::CallbackEvent event);
    // The callback of every weapon track a script starts: the end function of its state when it
    // ends, and the reference dropped whatever the event.
    static void WeaponTrackFinished(EntWithMesh* owner, AnimatorWeaponTrack* animator,
                                    AnimatorWeaponTrack::CallbackEvent event);

private:
    static bool SaveAnimators(void* member, SaveGameData* data, SaveType type);
    static bool LoadAnimators(void* member, SaveGameData* data);
    bool triggerEffectEvent(MadStateStatic::Kind kind, int32_t state);
    bool callLuaFunction(MadStateStatic::Kind kind, int32_t state);

    EntWithMesh* m_owner = nullptr;
    bool m_bState[MADSTATE_Count] = {};
    const MadStateStatic* m_static = nullptr;
    int32_t m_lastState = MADSTATE_Normal;
    std::list<AnimatorMad*> m_animators;
    std::list<AnimatorWeaponTrack*> m_weaponTracks;

    friend struct MadStateRows;
};

// The animation script state and the related-state tables (application start-up entry "MadState").
namespace MadsSystem {
// Creates the state and binds the natives and the tables into it (each edition's
// MadsSystem_bind.cpp); false when the tables' file does not load.
bool Startup();
// Unbinds the natives and deletes the state.
bool Shutdown();
// Binds the natives, then reads `inclusive` and `exclusive` of data:Scripts\MeshAnimation.lua
// (fatal when it does not load); false then.
bool BindToLua(LuaConfig& config);
// Empties the related-state tables (MadsSystem_tables.cpp).
void ClearPairTables();
// Empties them and reads `inclusive` and `exclusive` of data:Scripts\MeshAnimation.lua: pairs of
// state names (entries "1" and "2", "3" and "4" ... until an odd entry is missing), the second
// joining the list of the first; a pair naming no state is skipped. A fatal report and false when
// the file does not load, the tables left empty.
bool ReadPairTables();
// Appends `to` to the inclusive (else exclusive) list of `from`; a `from` outside the states does
// nothing.
void AddPair(bool inclusive, int32_t from, int32_t to);
// The animation script state, or null outside Startup .. Shutdown.
LuaConfig* GetLuaState();
// Which state that is: a number that changes with every Startup (0 while there is none), so that
// references into a state that is gone are never released into a later one.
uint32_t GetLuaStateGeneration();
// The states switched on (inclusive) and off (exclusive) when `state` is set.
const std::vector<int32_t>& Inclusives(int32_t state);
const std::vector<int32_t>& Exclusives(int32_t state);
// Starts the named animation of the owner's type for its state functions (parametric: driven by
// the named parameter and paused). The animator or null.
AnimatorMad* StartAnimation(EntWithMesh* owner, const char* animation, const char* parameter);
// Tracks the owner's joint of that name with the two angles in degrees, ending into the end
// function of the called state. The track or null (no such joint, no animation states).
AnimatorWeaponTrack* TrackGunJoint(EntWithMesh* owner, const char* joint, float azimuthDegrees, float declinationDegrees);
}  // namespace MadsSystem
