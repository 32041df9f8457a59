// The mesh animation states of a type (its .madState script). Stand-in: the record that the
// mesh-kind model owns, made from the script's path (opened when it exists, so a test sees it
// read); the ships issue completes it.
#pragma once

#include <cstdint>

#include "Source/Engine/Saveable.h"

class RenderModel;

class MadStateStatic {
public:
    MadStateStatic() = default;
    MadStateStatic(const char* path, RenderModel* renderModel);
    virtual ~MadStateStatic() = default;
};

// The 41 mesh animation states.
enum MADSTATE : int32_t {
    MADSTATE_Normal = 0,
    MADSTATE_Open,
    MADSTATE_Closed,
    MADSTATE_CodeRed,
    MADSTATE_CodeGreen,
    MADSTATE_ResourceStart,
    MADSTATE_ResourceDo,
    MADSTATE_ResourceEnd,
    MADSTATE_RepairStart,
    MADSTATE_RepairDo,
    MADSTATE_RepairEnd,
    MADSTATE_DockPathOpen,
    MADSTATE_DockPathOpen1,
    MADSTATE_DockPathOpen2,
    MADSTATE_DockPathOpen3,
    MADSTATE_DockPathOpen4,
    MADSTATE_DockPathOpen5,
    MADSTATE_DockPathClosed,
    MADSTATE_DockPathClosed1,
    MADSTATE_DockPathClosed2,
    MADSTATE_DockPathClosed3,
    MADSTATE_DockPathClosed4,
    MADSTATE_DockPathClosed5,
    MADSTATE_Launched,
    MADSTATE_Docked,
    MADSTATE_DefenseFieldActivate,
    MADSTATE_DefenseFieldDeActivate,
    MADSTATE_CloakFieldActivate,
    MADSTATE_CloakFieldDeactivate,
    MADSTATE_HyperspaceGateActivate,
    MADSTATE_HyperspaceGateDeActivate,
    MADSTATE_DoingFlightManeuver,
    MADSTATE_CaptureActive,
    MADSTATE_CaptureInActive,
    MADSTATE_CustomCommandActivate,
    MADSTATE_CustomCommandDeActivate,
    MADSTATE_MagneticFieldActivate,
    MADSTATE_MagneticFieldDeActivate,
    MADSTATE_NIS00,
    MADSTATE_NIS01,
    MADSTATE_NIS02,
    MADSTATE_Count,
};

class EntWithMesh;
// The mesh animation states of one object, saved with it. So far the 41 flags: setting a state
// turns it on (the related states, effect events and script functions of the animation issue are
// to come). Owned by its EntWithMesh. Game thread only.
class MadState {
public:
    MadState() = default;
    explicit MadState(SaveGameData*) {}

    void setOwner(EntWithMesh* owner) { m_owner = owner; }
    EntWithMesh* getOwner() const { return m_owner; }
    // Turns the state on; whether it is on afterwards. A value outside the 41 states changes nothing.
    bool setState(int32_t state);
    bool getState(int32_t state) const;

    // Under the token "MadState": the flags, the owner and the running animators (none yet).
    bool save(SaveGameData* data, SaveType type);
    bool restore(SaveGameData* data);
    void postRestore(SaveGameData*) {}

private:
    static bool SaveAnimators(void* member, SaveGameData* data, SaveType type);
    static bool LoadAnimators(void* member, SaveGameData* data);

    EntWithMesh* m_owner = nullptr;
    bool m_bState[MADSTATE_Count] = {};
    uint32_t m_animators = 0;

    friend struct MadStateRows;
};
