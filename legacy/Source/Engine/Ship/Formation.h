// A legacy formation as far as its squadron, the fog of war, the tick and saved games reach it: a
// group of one squadron's ships (m_Ships, which it observes), the slots they fly in (entry k the
// ship of slot k, or empty), the formation body's position, orientation and velocities, its pattern's
// name, the sleeping flag, and each ship updated once a tick by the formation. The slots follow the
// ships' order (the named patterns, their slot positions, sway and the formation's own flight come
// with the legacy formations); a slot emptied by a ship leaving is filled again 5 seconds later.
// The squadron owns its formations. Game thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Source/Engine/EntID.h"
#include "Source/Engine/Saveable.h"
#include "Source/Engine/Selection.h"
#include "Source/Engine/Ship.h"
#include "Source/Mathlib/matrix3.h"
#include "Source/Mathlib/vector3.h"

class Squadron;

// stand-in: qv_formations_prevel
class Formation : public SaveObject, public Selection::Observer {
public:
    // The ships (each pointed at the formation; a zombie is reported and left out) on the pattern of
    // that name, in slots in their order; the body starts at the lead ship.
    Formation(const std::string& pattern, const Selection* ships, Squadron* squadron);
    // A formation of one ship (the tick fixtures' and the ship tests' squadrons).
    explicit Formation(Ship* lead);
    explicit Formation(SaveGameData* data);
    ~Formation() override;
    Formation(const Formation&) = delete;
    Formation& operator=(const Formation&) = delete;

    // A further ship (once), slotted at once.
    void addShip(Ship* ship);
    // Each of those ships leaves the formation.
    void removeShips(const Selection& ships);
    const Selection& getShips() const { return m_Ships; }
    const Selection& getShipSelection() const { return m_Ships; }
    Squadron* getSquadron() const { return m_pParentSquadron; }

    // The pattern by name; the slots are assigned again when reassign is set.
    void setPattern(const std::string& name, bool reassign);
    const std::string& getPatternName() const { return m_patternName; }
    // With reassign the slots take the ships in their order.
    void reinitialize(bool reassign);
    uint32_t getNumberOfShipPositions() const { return static_cast<uint32_t>(m_shipsFormationPosition.size()); }
    // The ship of slot k, or null (an empty slot, or k beyond the slots).
    Ship* getShipAtPosition(uint32_t k) const;
    // The ship of the first occupied slot, or null.
    Ship* getLeadShip() const;
    // Its position, or (0, 0, 0).
    vector3 getLeadShipPosition() const;
    // Slots anew, and every slotted ship put where its slot is at once (the ships' own places: the
    // pattern's offsets come with the legacy formations), with the formation's velocities.
    void setShipsToInitialPositions();

    // The formation body.
    void setTransform(const vector3& position, const matrix3& orientation);
    void setPosition(const vector3& position) { m_position = position; }
    void setVelocity(const vector3& velocity) { m_velocity = velocity; }
    void setAngularVelocity(const vector3& velocity) { m_angularVelocity = velocity; }
    const vector3& getPosition() const { return m_position; }
    const matrix3& getOrientation() const { return m_orientation; }
    const vector3& getVelocity() const { return m_velocity; }
    const vector3& getAngularVelocity() const { return m_angularVelocity; }

    // Each ship still there and awake updates, in order; one whose update answers false goes to
    // the universe's pending deaths. A slot emptied 5 seconds ago is filled again; the body follows
    // the lead ship. True (the body has no end of its own).
    bool update(float dt);
    void setSleepingFlag(bool sleeping) { m_sleeping = sleeping; }
    bool isSleeping() const { return m_sleeping; }
    // Flight: the least formation flies no goal of its own.
    void stop() {}
    bool finishedMovementGoals(bool, float, bool) const { return true; }
    bool runsFormationMoveCommand() const { return false; }
    // The running formation command's type (0 a formation move); -1: none runs.
    int32_t getFormationCommandType() const { return -1; }
    // The slots follow the lead again (a flight maneuver began, false, or ended, true).
    void reposition(bool reassign);

    void Notify_Insertion(Ent* ent) override;
    // A ship that left: its slot empties and the slots are assigned again after the re-slot delay.
    void Notify_Removal(Ent* ent) override;

    // Chunk "Formation": the slot list, the ships, the squadron, the pattern's name, the re-slot
    // time and flags, the body's transform and velocities. After the load the formation observes
    // its ships again and points them at itself.
    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    void postRestore() override;
    const char* saveToken() const override { return "Formation"; }
    bool isDeterministic() const override { return true; }

    // Seconds after a ship left until the slots are assigned again.
    static constexpr float kReslotDelay = 5.0f;

    // A flight maneuver of the lead ship is under way.
    bool m_flightManeuverInProgress = false;
    // The slot list: entry k the ship of slot k, or null.
    std::vector<Ship*> m_shipsFormationPosition;
    // The ships of the formation (observed: a ship that leaves empties its slot).
    Selection m_Ships;
    Squadron* m_pParentSquadron = nullptr;
    std::string m_patternName;
    // Seconds until the slots are assigned again; 0 when nothing waits.
    float m_currentReinitializeTime = 0.0f;

private:
    friend struct FormationSaveRows;
    // A ship that is still in the simulation (its handle still names it), or null.
    static Ship* Alive(const EntID& id);

    // The slots' handles: a slot whose ship has gone is found empty without reading the ship.
    std::vector<EntID> m_slotHandles;
    // The members with their handles (not saved): a member whose handle no longer names it has
    // left the simulation and leaves the formation without being read.
    struct Member {
        Ent* ent;
        EntID handle;
    };
    std::vector<Member> m_members;
    bool m_sleeping = false;
    vector3 m_position = vector3(0.0f, 0.0f, 0.0f);
    matrix3 m_orientation = matrix3::ident;
    vector3 m_velocity = vector3(0.0f, 0.0f, 0.0f);
    vector3 m_angularVelocity = vector3(0.0f, 0.0f, 0.0f);
};
