// A squadron's formation. Stand-in of the part the tick relies on: its update updates the
// formation's ship (a dying one too, until it has
// left the simulation) and queues the ship's death when that update returns
// false. The formation issue completes it (slots, flight targets, formation commands).
#pragma once

#include "Source/Engine/EntRigidBody.h"

class Squadron;

class Formation : public EntRigidBody {
public:
    explicit Formation(Squadron* squadron);
    explicit Formation(SaveGameData* data);

    bool update(float dt) override;
    Squadron* getSquadron() const { return m_squadron; }
    // Places the ships at their slots again (after a maneuver: `finished`).
    void reposition(bool finished);
    // Starts maneuver `id` for the formation's ship (and the strike-group ships flying with it),
    // each with its start delay; nothing for an id that names no maneuver.
    void performFlightManeuver(uint32_t id);
    bool m_flightManeuverInProgress = false;
    void detach() { m_squadron = nullptr; }
    void attach(Squadron* squadron) { m_squadron = squadron; }
    const char* saveToken() const override { return "Formation"; }
    // "Formation": its squadron (so that a loaded game flies its ships), then the body's chunks.
    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;

private:
    Squadron* m_squadron;
    friend struct FormationSaveRows;
};
