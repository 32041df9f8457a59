// Helpers for the suites that watch the objects' visuals: a listener to what the simulation tells
// them, markers written into a render model, and a ship's hyperspace gate started as a jump starts
// it.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Source/Engine/RenderAnim/RenderModel.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/SimHooks/Camera.h"
#include "Source/Engine/SimHooks/Effects.h"
#include "Source/Engine/SimHooks/Interface.h"
#include "Source/Engine/SimHooks/Visuals.h"
#include "Source/Engine/SimVis/EntVis.h"
#include "Source/Engine/StandIn.h"
#include "Source/FileIO/IFF.h"
#include "Source/Render/FxGL/FXManager.h"

namespace SimKit {

// Listens, for its life, to what the simulation tells the objects' visuals through the view's hooks:
// each health change with the change the simulation reports, each post-restore, the ship effects
// switched on and off, the missile trails started, the engine trail states, the ships taken by another
// player, and a ship's leaving (also reported to the call recorder as
// "visuals.shipRemoved", so that its order among the recorded calls shows), per object. The hooks
// installed before it (the view's, when installed) still run after it has listened. One at a time;
// game thread only.
class VisualListener {
public:
    VisualListener()
        : m_previous(SimHooks::visuals()), m_previousMissileTrail(SimHooks::effects().missileTrail),
          m_previousDockedInside(SimHooks::camera().dockedInside),
          m_previousShipTaken(SimHooks::interface().shipTaken)
    {
        s_current = this;
        SimHooks::visuals().healthChanged = [](Ent* ent, float delta) {
            Heard& heard = s_current->m_heard[ent];
            ++heard.healthChanges;
            heard.lastHealthChange = delta;
            s_current->m_previous.healthChanged(ent, delta);
        };
        SimHooks::visuals().postRestore = [](Ent* ent, SaveGameData* data) {
            ++s_current->m_heard[ent].postRestores;
            s_current->m_previous.postRestore(ent, data);
        };
        SimHooks::visuals().shipEffect = [](Ship* ship, int effect, bool on) {
            s_current->m_effects[{static_cast<const Ent*>(ship), effect}] = on;
            s_current->m_previous.shipEffect(ship, effect, on);
        };
        SimHooks::visuals().shipRemoved = [](Ship* ship) {
            StandIn::record("visuals.shipRemoved");
            s_current->m_previous.shipRemoved(ship);
        };
        SimHooks::effects().missileTrail = [](Ent* ent, const char* name) {
            s_current->m_missileTrails.push_back(ent != nullptr ? ent->getID() : 0);
            s_current->m_previousMissileTrail(ent, name);
        };
        SimHooks::visuals().engineTrailState = [](EntWithMesh* ent, int state) {
            s_current->m_trailStates[ent].push_back(state);
            s_current->m_previous.engineTrailState(ent, state);
        };
        SimHooks::camera().dockedInside = [](Ship* lead, Ship* carrier) {
            s_current->m_dockedInside[lead].push_back(carrier);
            s_current->m_previousDockedInside(lead, carrier);
        };
        SimHooks::interface().shipTaken = [](Ship* ship) {
            ++s_current->m_taken[ship];
            s_current->m_previousShipTaken(ship);
        };
    }
    ~VisualListener()
    {
        SimHooks::visuals().healthChanged = m_previous.healthChanged;
        SimHooks::visuals().postRestore = m_previous.postRestore;
        SimHooks::visuals().shipEffect = m_previous.shipEffect;
        SimHooks::visuals().shipRemoved = m_previous.shipRemoved;
        SimHooks::effects().missileTrail = m_previousMissileTrail;
        SimHooks::visuals().engineTrailState = m_previous.engineTrailState;
        SimHooks::camera().dockedInside = m_previousDockedInside;
        SimHooks::interface().shipTaken = m_previousShipTaken;
        s_current = nullptr;
    }
    VisualListener(const VisualListener&) = delete;
    VisualListener& operator=(const VisualListener&) = delete;

    uint32_t healthChanges(const Ent* ent) const { return find(ent).healthChanges; }
    float lastHealthChange(const Ent* ent) const { return find(ent).lastHealthChange; }
    uint32_t postRestores(const Ent* ent) const { return find(ent).postRestores; }
    // The engine trail states the object was given, in order.
    std::vector<int> trailStates(const Ent* ent) const
    {
        const auto found = m_trailStates.find(ent);
        return found != m_trailStates.end() ? found->second : std::vector<int>();
    }
    // The carriers the ship was reported gone inside of (no longer drawn, the camera turned), in order.
    std::vector<const Ent*> dockedInside(const Ent* ship) const
    {
        const auto found = m_dockedInside.find(ship);
        return found != m_dockedInside.end() ? found->second : std::vector<const Ent*>();
    }
    // How often the ship was reported taken by another player (out of the render list and the
    // local selection).
    int taken(const Ent* ship) const
    {
        const auto found = m_taken.find(ship);
        return found != m_taken.end() ? found->second : 0;
    }
    // The ids of the objects whose missile trail was started, in order.
    const std::vector<uint32_t>& missileTrails() const { return m_missileTrails; }
    // Whether the ship's effect (SimHooks::ShipEffect) was last switched on.
    bool shipEffectOn(const Ent* ship, int effect) const
    {
        const auto found = m_effects.find({ship, effect});
        return found != m_effects.end() && found->second;
    }

private:
    struct Heard {
        uint32_t healthChanges = 0;
        float lastHealthChange = 0.0f;
        uint32_t postRestores = 0;
    };
    Heard find(const Ent* ent) const
    {
        const auto found = m_heard.find(ent);
        return found != m_heard.end() ? found->second : Heard();
    }

    SimHooks::Visuals m_previous;
    void (*m_previousMissileTrail)(Ent*, const char*);
    std::vector<uint32_t> m_missileTrails;
    std::map<const Ent*, Heard> m_heard;
    std::map<std::pair<const Ent*, int>, bool> m_effects;
    std::map<const Ent*, std::vector<int>> m_trailStates;
    void (*m_previousDockedInside)(Ship*, Ship*);
    std::map<const Ent*, std::vector<const Ent*>> m_dockedInside;
    void (*m_previousShipTaken)(Ship*);
    std::map<const Ent*, int> m_taken;
    static inline VisualListener* s_current = nullptr;
};

// Markers at the given positions in the object's frame (no parents, no turn), read into the model
// as its model file's marker chunk; whether the model took them.
inline bool AddMarkers(RenderModel& model, const std::vector<std::pair<std::string, vector3>>& markers)
{
    std::vector<uint8_t> body;
    auto put = [&body](const void* p, size_t n) {
        body.insert(body.end(), static_cast<const uint8_t*>(p), static_cast<const uint8_t*>(p) + n);
    };
    const int32_t count = static_cast<int32_t>(markers.size());
    put(&count, 4);
    for (const auto& [name, at] : markers) {
        const uint32_t n = static_cast<uint32_t>(name.size()), none = 0;
        put(&n, 4);
        put(name.data(), name.size());
        put(&none, 4);
        const double values[6] = {at.x, at.y, at.z, 0, 0, 0};
        put(values, sizeof values);
    }
    IFFChunk chunk(nullptr, false);
    chunk.data = body;
    chunk.size = static_cast<uint32_t>(body.size());
    return model.readMarkers(&chunk);
}

// Starts the ship's default gate effect at the ship, of unit size, defining its type (5 s long) in
// the effect manager when it is not known; whether it started.
inline bool StartGate(ShipVis* visual, const vector3& at = vector3::zero)
{
    if (visual == nullptr)
        return false;
    FXManager* fx = FXManager::Instance();
    if (fx->TypeGet("hyperspace_gate", false) == nullptr)
        fx->DefineType("hyperspace_gate", 5.0f);
    return visual->startHyperspaceFX(at, matrix3::ident, 1.0f, 1.0f, 1.0f, nullptr, nullptr);
}

}  // namespace SimKit
