// A squadron's formation. Stand-in of the part the tick relies on: its update updates the
// formation's ship (a dying one too, until it has
// left the simulation) and queues the ship's death when that update returns
// false. The formation issue completes it (slots, flight targets, formation commands).
#pragma once

#include "Source/Engine/EntRigidBody.h"

class Squadron;

// A formation's command (move, attack, dock, launch, latch). Stand-in of what the collision and
// avoidance responses ask; the formation issue completes the kinds.
// stand-in: qv_formations
class FormationCommand {
public:
    enum Type : int32_t { Move = 0, Attack = 1, Dock = 2, Launch = 3, Latch = 4 };
    FormationCommand(Type type, Ent* notToAvoid) : m_type(type), m_notToAvoid(notToAvoid != nullptr ? notToAvoid->getEntID() : EntID()) {}
    virtual ~FormationCommand() = default;
    Type getType() const { return m_type; }
    // The object the command flies to or from.
    Ent* getEntToNotAvoid() const { return m_notToAvoid.getEntPtr(); }

private:
    Type m_type;
    EntID m_notToAvoid;
};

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
    // The current formation command (owned; null when none), and what it names.
    FormationCommand* getFormationCommand() const { return m_formationCommand; }
    void setFormationCommand(FormationCommand* command);
    Ent* getEntToNotCollideWith() const;
    Ent* getEntToNotAvoid() const;
    // Whether the formation has reached its movement goals (stand-in: it holds none).
    // stand-in: qv_formations
    bool finishedMovementGoals() const { return true; }
    // Places the formation and puts its ship at its slot: the ship takes the formation's place and
    // orientation (stand-in: one ship a squadron).
    // stand-in: qv_formations
    void setPositionAndOrientation(const vector3& position, const matrix3& orientation);
    void setShipsToInitialPositions();
    ~Formation() override;
    void detach() { m_squadron = nullptr; }
    void attach(Squadron* squadron) { m_squadron = squadron; }
    const char* saveToken() const override { return "Formation"; }
    // "Formation": its squadron (so that a loaded game flies its ships), then the body's chunks.
    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;

private:
    Squadron* m_squadron;
    FormationCommand* m_formationCommand = nullptr;
    friend struct FormationSaveRows;
};
