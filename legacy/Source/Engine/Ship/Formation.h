// A legacy formation as far as its squadron, the fog of war and the tick reach it: the ships it
// carries (m_Ships, which it watches), their slots (the ships in order), the ship that leads it (the
// first slot held), its own position, orientation and velocities, and each ship updated once a tick.
// Its named pattern, flight, sway and save come with the legacy formations. Game thread only.
#pragma once

#include <string>
#include <vector>

#include "Source/Engine/EntID.h"
#include "Source/Engine/Selection.h"
#include "Source/Engine/Ship.h"
#include "Source/Mathlib/matrix3.h"
#include "Source/Mathlib/vector3.h"

class Squadron;

// stand-in: qv_formations_prevel
class Formation : public Selection::Observer {
public:
    // A formation of one lead ship, outside any squadron.
    explicit Formation(Ship* lead);
    // The ships of a squadron, each pointed at the formation, on the slots of a pattern.
    Formation(const std::string& pattern, const Selection* ships, Squadron* squadron);
    // Lets go of its ships.
    virtual ~Formation();
    Formation(const Formation&) = delete;
    Formation& operator=(const Formation&) = delete;

    // The ship of the first slot held, or null.
    Ship* getLeadShip() const;
    vector3 getLeadShipPosition() const;
    // A further ship of the formation (once).
    void addShip(Ship* ship);
    const std::vector<EntID>& getShips() const { return m_ships; }
    const Selection& getShipSelection() const { return m_Ships; }

    void setPattern(const std::string& name, bool reassign);
    const std::string& getPatternName() const { return m_patternName; }
    // With reassign the slots are the ships in order again.
    void reinitialize(bool reassign);
    void setShipsToInitialPositions() { reinitialize(true); }
    uint32_t getNumberOfShipPositions() const { return static_cast<uint32_t>(m_shipsFormationPosition.size()); }
    Ship* getShipAtPosition(uint32_t k) const
    {
        return k < m_shipsFormationPosition.size() ? m_shipsFormationPosition[k] : nullptr;
    }
    // Each ship of the selection leaves the formation.
    void removeShips(const Selection& ships);

    vector3 getPosition() const { return m_position; }
    matrix3 getOrientation() const { return m_orientation; }
    vector3 getVelocity() const { return m_velocity; }
    vector3 getAngularVelocity() const { return m_angularVelocity; }
    void setTransform(const vector3& position, const matrix3& orientation)
    {
        m_position = position;
        m_orientation = orientation;
    }
    void setVelocity(const vector3& velocity) { m_velocity = velocity; }
    void setAngularVelocity(const vector3& velocity) { m_angularVelocity = velocity; }

    void setSleepingFlag(bool sleeping) { m_sleeping = sleeping; }
    bool isSleeping() const { return m_sleeping; }
    void stop() {}
    bool finishedMovementGoals(bool, float, bool) const { return true; }
    // The formation command's type, -1 for none.
    int32_t getFormationCommandType() const { return -1; }

    // Each ship still there and not dead yet, in order, updates; one whose update answers false
    // (its time of death has run out) goes to the universe's pending deaths. Ships gone are
    // forgotten.
    bool update(float dt);

    // The slots follow the lead again (a flight maneuver began, false, or ended, true); the slots
    // come with the legacy formations.
    void reposition(bool) {}

    void Notify_Insertion(Ent*) override {}
    // The ship leaves its slot.
    void Notify_Removal(Ent* ent) override;

    // A flight maneuver of the lead ship is under way.
    bool m_flightManeuverInProgress = false;

    Selection m_Ships;
    std::vector<Ship*> m_shipsFormationPosition;
    Squadron* m_pParentSquadron = nullptr;
    std::string m_patternName;

private:
    std::vector<EntID> m_ships;
    vector3 m_position;
    matrix3 m_orientation = matrix3::ident;
    vector3 m_velocity;
    vector3 m_angularVelocity;
    bool m_sleeping = false;
};
