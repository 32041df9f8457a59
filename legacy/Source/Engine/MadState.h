// A legacy mesh object's animation state: the named state its animation script last entered, kept
// per object; the 27 state names; the animation script state with the names bound for the types'
// animation scripts and the related-state tables of data:Scripts\MeshAnimation.lua (MadsSystem).
// The state machine, its script calls and animators come with the legacy render models. The owner
// is not owned. Game thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class EntWithMesh;
class LuaConfig;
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
    MADSTATE_Count = 27,
    MADSTATE_Unknown = 28,
};

// The state's stored name, with its leading underscore ("_Launched"); null outside the 27 states.
const char* madsStoredName(int32_t state);
// The state whose name (the stored name less its underscore) equals `name`, with case;
// MADSTATE_Unknown when none does.
MADSTATE madsGetStateFromString(const char* name);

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

// The animation script state and the related-state tables (application start-up entry "MadState").
namespace MadsSystem {
// Creates the state and binds the names and the tables into it; false when the tables' file does
// not load (reported), which fails the entry.
bool Startup();
// Unbinds the names, last first, and deletes the state; the tables are emptied.
bool Shutdown();
// Binds the 19 names the types' animation scripts call, then reads `inclusive` and `exclusive` of
// data:Scripts\MeshAnimation.lua (a fatal report when it does not load; false then, the tables
// empty). Pairs naming no state are ignored.
bool BindToLua(LuaConfig& config);
// The names bound, in their order (empty outside Startup .. Shutdown).
const std::vector<std::string>& Exported();
// The animation script state, or null outside Startup .. Shutdown.
LuaConfig* GetLuaState();
// The states switched on (inclusive) and off (exclusive) when `state` is set; empty outside the 27.
const std::vector<int32_t>& Inclusives(int32_t state);
const std::vector<int32_t>& Exclusives(int32_t state);
// Empties the related-state tables (both editions' MadsSystem_tables.cpp).
void ClearPairTables();
// Appends `to` to the inclusive (else exclusive) list of `from`; a `from` outside the 27 does
// nothing.
void AddPair(bool inclusive, int32_t from, int32_t to);
}  // namespace MadsSystem
