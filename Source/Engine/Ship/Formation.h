// A squadron's formation. Stand-in of the part the tick and the squadron rely on: its update
// updates the formation's ship (a dying one too, until it has left the simulation) and queues the
// ship's death when that update returns false; it keeps the flight target it is given and the
// formation command a move starts, and reports its flights, stops and idling. The formation issue
// completes it (slots, flying to targets, formation commands that finish).
#pragma once

#include <cstdint>
#include <vector>

#include "Source/Engine/EntRigidBody.h"
#include "Source/Engine/FormationCommands/FormationCommand.h"
#include "Source/Engine/Ship/FormationTargetInfo.h"

class Ship;
class Squadron;

class Formation : public EntRigidBody {
public:
    explicit Formation(Squadron* squadron);
    explicit Formation(SaveGameData* data);

    bool update(float dt) override;
    Squadron* getSquadron() const { return m_squadron; }
    // Places the ships at their slots again (after a maneuver: `finished`).
    void reposition(bool finished);
    // Starts maneuver `id` for the formation's ship and, when it leads a strike-group wing, for the
    // followers near their stations, each with its start delay. Nothing for an id that names no
    // maneuver, a ship already maneuvering, a sphere strike group or a wing member.
    void performFlightManeuver(uint32_t id);
    // Draws one entry of the list from deterministic stream 3 (one draw whatever it names) and
    // starts that maneuver; id 0 starts nothing. Nothing, and no draw, for an empty list.
    void performRandomFlightManeuver(const std::vector<uint32_t>& ids);
    // A mirror turn: the ship type's mirror maneuver above (upDot >= 0) or below, and the body
    // at once faces the other way (a half turn about its up).
    void mirror(float upDot);
    bool isInverted() const { return m_inverted; }
    // The factor on a follower's station speed by its squared distance from the station: 1.4 up
    // to 600, from 1.0 just past 600 rising to 1.4 at 1200, 1.0 beyond.
    static float stationSpeedFactor(float distanceSquared);
    bool m_flightManeuverInProgress = false;
    // The current formation command (owned; null when none), and what it names.
    FormationCommand* getFormationCommand() const { return m_formationCommand; }
    void setFormationCommand(FormationCommand* command);
    Ent* getEntToNotCollideWith() const;
    Ent* getEntToNotAvoid() const;
    // Whether the formation has reached its movement goals (stand-in: it flies to none yet).
    // stand-in: qv_formations
    bool finishedMovementGoals(bool heading = false, float toleranceSquared = 0.0f, bool checkDistance = false) const
    {
        (void)heading;
        (void)toleranceSquared;
        (void)checkDistance;
        return true;
    }
    // The ships it flies: its squadron's lead ship while there is one.
    uint32_t getShipsCount() const;
    Ship* getLeadShip() const;
    // Whether the object is one of the ships it flies.
    bool containsEnt(const Ent* object) const;
    // The box round its ships (the lead ship's bounding sphere); false without ships.
    bool getExactFormationExtents(vector3& min, vector3& max) const;
    // Flights (stand-in: the target is kept and the call reported; flying it comes with the
    // formation issue). Move starts a formation move command; flyTo adopts the target.
    void Move(const FormationTargetInfo& target);
    void flyTo(const FormationTargetInfo& target);
    // Stops where it is.
    void stop();
    // Deletes the formation command and stops.
    void Idle();
    // The current flight target, null when none.
    const FormationTargetInfo* getFlightTarget() const { return m_hasTarget ? &m_target : nullptr; }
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
    FormationTargetInfo m_target;
    bool m_hasTarget = false;
    bool m_inverted = false;
    friend struct FormationSaveRows;
};
