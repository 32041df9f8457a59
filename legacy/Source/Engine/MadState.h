// A legacy mesh object's animation state: the named state its animation script last entered, kept
// per object (the state machine, its script calls, pair tables and animators come with the legacy
// mesh-animation states). The owner is not owned. Game thread only.
#pragma once

#include <cstdint>
#include <string>

class EntWithMesh;
class RenderModel;

// The legacy edition's 27 states; a name that is none of them reads as MADSTATE_Unknown.
enum MADSTATE : int32_t {
    MADSTATE_Normal = 0,
    MADSTATE_Open = 1,
    MADSTATE_Closed = 2,
    MADSTATE_CodeRed = 3,
    MADSTATE_CodeGreen = 4,
    MADSTATE_ResourceStart = 5,
    MADSTATE_ResourceDo = 6,
    MADSTATE_ResourceEnd = 7,
    MADSTATE_RepairStart = 8,
    MADSTATE_RepairDo = 9,
    MADSTATE_RepairEnd = 10,
    MADSTATE_DockPathOpen = 11,
    MADSTATE_DockPathClosed = 12,
    MADSTATE_Launched = 13,
    MADSTATE_Docked = 14,
    MADSTATE_DefenseFieldActivate = 15,
    MADSTATE_DefenseFieldDeActivate = 16,
    MADSTATE_CloakFieldActivate = 17,
    MADSTATE_CloakFieldDeactivate = 18,
    MADSTATE_HyperspaceGateActivate = 19,
    MADSTATE_HyperspaceGateDeActivate = 20,
    MADSTATE_DoingFlightManeuver = 21,
    MADSTATE_CaptureActive = 22,
    MADSTATE_CaptureInActive = 23,
    MADSTATE_NIS00 = 24,
    MADSTATE_NIS01 = 25,
    MADSTATE_NIS02 = 26,
    MADSTATE_Unknown = 28,
};

// stand-in: qv_ships_prevel
class MadState {
public:
    MadState();
    ~MadState();
    MadState(const MadState&) = delete;
    MadState& operator=(const MadState&) = delete;

    void setOwner(EntWithMesh* owner) { m_owner = owner; }
    EntWithMesh* getOwner() const { return m_owner; }
    void setState(MADSTATE state);
    MADSTATE getState() const { return m_state; }
    // Re-binds the state to its owner's animations after a load.
    void postRestore();

private:
    EntWithMesh* m_owner = nullptr;
    MADSTATE m_state = MADSTATE_Normal;
};

// A type's animation states as read from its ".madState" file for its render model: so far the
// file and type it was made for (the states, their script and animators come with the legacy
// mesh-animation states).
// stand-in: qv_ships_prevel
class MadStateStatic {
public:
    MadStateStatic(const char* path, const char* name, const RenderModel* model)
        : m_path(path), m_name(name), m_model(model)
    {
    }
    MadStateStatic(const MadStateStatic&) = delete;
    MadStateStatic& operator=(const MadStateStatic&) = delete;

    const std::string& getPath() const { return m_path; }
    const std::string& getName() const { return m_name; }
    const RenderModel* getRenderModel() const { return m_model; }

private:
    std::string m_path;
    std::string m_name;
    const RenderModel* m_model;
};
