// A legacy formation: an invisible rigid body (object type 6) that carries a group of one
// squadron's ships on the slots of a named pattern. The body flies as one under its own
// FormationController (the flight core both editions share: goals handed to the controller one by
// one, stops, reaching the goal); every tick each slotted ship is sent to its slot, placed round the
// body by the pattern and the ship type's spacing, mirrored left to right while the formation is
// inverted, banked into the turn and swayed by a per-slot offset drawn from deterministic stream 3.
//
// The slots are assigned greedily in slot order (slot k takes the nearest remaining ship); a ship
// that leaves empties its slot and every ship is re-slotted 5 seconds later. The formation
// observes its ship selection; every ship of it points at the formation. The squadron owns its
// formations; the formation owns its controller and its command. Game thread only.
#pragma once

#include <cstdint>
#include <list>
#include <string>
#include <vector>

#include "Source/Engine/DynamicPoint.h"
#include "Source/Engine/EntRigidBody.h"
#include "Source/Engine/FormationCommands/FormationCommand.h"
#include "Source/Engine/Selection.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/FormationTargetInfo.h"
#include "Source/Mathlib/matrix3.h"
#include "Source/Mathlib/quat.h"
#include "Source/Mathlib/vector3.h"

namespace Collision {
class OBB;
}
class FormationController;
class FormationPattern;
class Squadron;
struct WeaponTargetInfo;

class Formation : public EntRigidBody, public Selection::Observer {
public:
    // The ships (each pointed at the formation; a zombie is reported and left out) on the pattern
    // of that name (a missing one is reported and "delta" flown), slotted greedily; the body
    // starts at the lead ship.
    Formation(const std::string& pattern, const Selection* ships, Squadron* squadron);
    // A formation of one ship on "delta", in the ship's squadron.
    explicit Formation(Ship* lead);
    explicit Formation(SaveGameData* data);
    ~Formation() override;
    Formation(const Formation&) = delete;
    Formation& operator=(const Formation&) = delete;

    // The legacy object slots it overrides.
    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    // The body's, then the pattern looked up again by name.
    void postRestore() override;
    const char* saveToken() const override { return "Formation"; }
    bool isDeterministic() const override { return true; }
    // One tick: the ships, repositioning onto a lost or disabled group, the re-slot timer, the
    // flight, the command and the ships' slots. Returns the body's update. A formation retired by
    // its squadron during its own update (an order from one of its ships or its command rebuilt
    // the squadron's formations) does nothing more of it: its ships fly new formations.
    bool update(float dt) override;
    void retire() { m_retired = true; }
    bool isRetired() const { return m_retired; }
    // Moving the body re-aims the goal it flies to (the matrix form of setCoordSys keeps the last
    // flight target as it was).
    void setPosition(const vector3& position) override;
    void setCoordSys(const quat& orientation) override;
    void setCoordSys(const matrix3& orientation) override;
    void setTransform(const vector3& position, const matrix3& orientation) override;
    // The controller steers only while the formation is awake and its first ship can steer.
    void setSleepingFlag(bool sleeping) override;
    // Leaving the simulation takes the controller out of the saved objects with the formation.
    void RemoveFromSimulation() override;
    void Notify_Insertion(Ent* ent) override;
    // A ship that left: its slot empties and every ship is re-slotted after the re-slot delay.
    void Notify_Removal(Ent* ent) override;

    // The ships.
    // A further ship (once); it gets a slot at the next re-slot.
    void addShip(Ship* ship);
    // Each of those ships leaves the formation.
    void removeShips(const Selection& ships);
    const Selection& getShips() const { return m_Ships; }
    const Selection& getShipSelection() const { return m_Ships; }
    Squadron* getSquadron() const { return m_pParentSquadron; }
    uint32_t getShipsCount() const { return m_Ships.count(); }
    bool containsEnt(const Ent* object) const { return object != nullptr && m_Ships.has(const_cast<Ent*>(object)); }

    // The pattern and the slots.
    // Stores the name, flies the pattern of that name and reinitialize(reassign); false after a
    // fatal report (naming the pattern and the first ship) when the data lacks it: then the name,
    // the pattern and the slots stay as they were.
    bool setPattern(const std::string& name, bool reassign);
    const std::string& getPatternName() const { return m_patternName; }
    // The pattern flown (null only while no pattern at all could be had).
    const FormationPattern* getPattern() const { return m_pattern; }
    // Sizes the sway to the pattern and, with reassign, gives the slots to the ships greedily.
    void reinitialize(bool reassign);
    uint32_t getNumberOfShipPositions() const { return static_cast<uint32_t>(m_shipsFormationPosition.size()); }
    // The ship of slot k, or null (an empty slot, or k beyond the slots).
    Ship* getShipAtPosition(uint32_t k) const;
    // The ship of the first occupied slot, or null; its position, or (0, 0, 0).
    Ship* getLeadShip() const;
    vector3 getLeadShipPosition() const;
    // Slot k in the world: position, forward and up, mirrored, banked and swayed.
    void transformFormationSlot(int k, vector3& position, vector3& forward, vector3& up) const;
    // Slot k's position in the formation's own frame (pattern × spacing; no mirror, no sway).
    void transformLocalFormationSlot(int k, vector3& position) const;
    // Slot k's sway: the offset and the roll, each between its previous and next value.
    vector3 getSwayOffset(unsigned k) const;
    float getSwayRotateFactor(unsigned k) const;
    // One tick of slot k's sway period; a period that ran out draws the next values.
    void updateSwayOffset(unsigned k);
    // Re-slots and puts every slotted ship at its slot at once, with the formation's velocities.
    void setShipsToInitialPositions();
    // The body takes the first slotted ship's motion and leads it by 0.4 of its speed; with
    // reassign the route is planned again, the ships re-slotted and sent to their slots.
    void reposition(bool reassign);
    // The sway's tick, then each slotted ship flies to its slot.
    void updateShipTargets();

    // Flight.
    // Plans the flight to the target, every call afresh; with path finding the route's points
    // become the goals, the last one still following the target's object.
    void flyTo(const FormationTargetInfo& target);
    // The flight an attack style orders: this edition's formation flies it as any other.
    void attackStyleFlyTo(const FormationTargetInfo& target) { flyTo(target); }
    void stop();
    // Deletes the formation command and stops.
    void Idle();
    // A move command with the target.
    void Move(const FormationTargetInfo& target);
    // An attack command on the targets (the object argument is not used).
    void Attack(Ent* target, const Selection& targets);
    // Carrier commands: dock or launch along the carrier's path, latch onto the target's point.
    void Dock(Ship* carrier, uint32_t path);
    void Launch(Ship* carrier, uint32_t path);
    void Latch(const EntID& target, const vector3& position, const matrix3& orientation, bool salvage);
    bool finishedMovementGoals(bool matchRotation = false, float radiusSquared = 0.0f, bool checkShip = false) const;
    bool reachedGoal(bool matchRotation, float radiusSquared) const;
    bool matchedGoalRotation() const;
    bool finishedPathAsFarAsItGoes(float radiusSquared) const;
    // The speed cap, a fraction of the first ship's top speed (0: none).
    void setMaxSpeed(float fraction);
    // Copies the first ship's engine and rotation values into the controller.
    void determineProperties();
    // Circles the point round `axis` in steps of 15 degrees, `radius` from it and `height` up the
    // axis, the ships facing it at `angle`.
    void circleStrafe(const DynamicPoint& centre, float radius, float height, const vector3& axis, bool reverse,
                      float angle);
    void updateCircleStrafing();
    void setupNewCircleStrafePoint();
    bool isCircleStrafing() const { return m_circleStrafing; }
    const quat& getCircleStrafeCurrent() const { return m_circleStrafeCurrent; }
    // A mirror turn: the first ship's mirror maneuver above (side >= 0) or below, the pattern
    // mirrored and the body turned half round its up axis.
    void mirror(float side);
    bool isInverted() const { return m_inverted; }
    // Maneuver `maneuver` for every slotted ship, each started 0.11 seconds after the one before.
    void performFlightManeuver(uint32_t maneuver);
    // Draws one entry of the list from deterministic stream 3 and starts it; id 0 starts nothing.
    void performRandomFlightManeuver(const std::vector<uint32_t>& ids);
    Ent* getEntToNotCollideWith() const;
    Ent* getEntToNotAvoid() const;
    FormationCommand* getFormationCommand() const { return m_formationCommand; }
    void setFormationCommand(FormationCommand* command);
    // The running formation command's type (0 a formation move); -1: none runs.
    int32_t getFormationCommandType() const;
    bool runsFormationMoveCommand() const { return getFormationCommandType() == FormationCommand::Move; }

    // Extents and weapons.
    // The largest |x|, |y|, |z| of the occupied slots' local positions, grown by the first ship's
    // model box; zero without slots or ships.
    vector3 getFormationExtents() const;
    void getExactFormationExtents(vector3& minimum, vector3& maximum) const;
    // Twice the distance from slot 0 to the last slot plus the last slot's ship's radius.
    float getFormationWidth() const;
    void flushTarget();
    void fireAtTarget(const WeaponTargetInfo& target, const Selection& fallback);
    bool weaponsFiredLastTurn() const;
    // The carrier latches (true) or lets go of (false) every ship.
    void latchShipsTo(Ship* carrier, bool latch);
    // Every ship latched to something moves by the offset, given in the axes of what it is
    // latched to (a ship riding a dock ship's animation).
    void moveLatchPoint(const vector3& offset);
    // Every ship and the body move along with the object (its velocity at their place and its
    // angular velocity as their additional velocities); their cached latch slots are reset.
    void matchAdditionalVelocityWith(const Ent* object);

    FormationController* getController() const { return m_controller; }
    const FormationTargetInfo& getOriginalGoal() const { return m_originalGoal; }
    const std::vector<FormationTargetInfo>& getGoals() const { return m_formationGoals; }
    float getPathRecalculateTime() const { return m_pathRecalculateTime; }
    bool hasNewGoal() const { return m_newGoal; }
    float getSwayFactor() const { return m_swayFactor; }
    bool isSleeping() const { return (getDeterministicFlags() & DF_Sleeping) != 0; }

    // Seconds after a ship left until the slots are assigned again.
    static constexpr float kReslotDelay = 5.0f;
    // Slot spacing without a ship; how far a lone ship may stray before the body is brought back
    // (squared); how far ahead of its ship the body is put, per unit of the ship's speed.
    static constexpr float kDefaultSpacing = 100.0f;
    static constexpr float kRepositionDistanceSquared = 250000.0f;
    static constexpr float kLeadDistanceFactor = 0.4f;
    // Delay between the starts of two ships' maneuvers.
    static constexpr float kManeuverStagger = 0.11f;

    // The saved members, in the order of the record.
    FormationController* m_controller = nullptr;
    // Entry k: the ship of slot k, or null.
    std::vector<Ship*> m_shipsFormationPosition;
    Selection m_Ships;
    Squadron* m_pParentSquadron = nullptr;
    FormationCommand* m_formationCommand = nullptr;
    std::string m_patternName;
    bool m_pointShips = false;
    bool m_circleStrafing = false;
    float m_circlestrafeRadius = 0.0f;
    float m_circlestrafeHeight = 0.0f;
    float m_circleStrafeAngle = 0.0f;
    DynamicPoint m_circleStrafeTarget;
    quat m_circleStrafeAdder = quat::identity;
    quat m_circleStrafeCurrent = quat::identity;
    // Per slot: time left in the sway period, previous and next offsets, previous and next rolls.
    std::vector<float> m_time;
    std::vector<vector3> m_offsets;
    std::vector<vector3> m_newoffsets;
    std::vector<float> m_ups;
    std::vector<float> m_newups;
    bool m_newGoal = false;
    float m_currentReinitializeTime = 0.0f;
    float m_swayFactor = 0.0f;
    float m_pathRecalculateTime = 0.0f;
    FormationTargetInfo m_originalGoal;
    bool m_flightManeuverInProgress = false;
    bool m_inverted = false;
    // The route's goals, the next one first.
    std::vector<FormationTargetInfo> m_formationGoals;

private:
    bool m_retired = false;
    friend struct FormationSaveRows;
    friend struct FormationStrafeSaveRows;
    void updateShips(float dt);
    void doFlyTo(float dt);
    // The oriented box of the ship type's model in the ship's own space; false without a ship,
    // for a dying one or for a type without a model.
    static bool shipModelBox(const Ship* ship, Collision::OBB& box);
    // The target as the goals: alone, or with path finding the route planned round obstacles for
    // ships that fly round `family`, each point after the start, the last one still following
    // `followed` (when there is one) at that point's offset in its frame.
    void planFlight(const FormationTargetInfo& target, int family, const Ent* followed, std::list<vector3>& route);
    // The formation command's tick; a command that is done is deleted.
    void runCommand(float dt);
    void specialTurn(float side, float up);
    void reaim(const vector3* position, const matrix3* orientation, bool keepOriginal);
    static float recalcPathTime();
    // A new formation's first pattern: stores the name and takes the pattern of that name
    // ("delta", then a built-in column, when the data lacks it; traced).
    void choosePattern(const std::string& name);
    // The pattern of that name with at least one slot, or null.
    const FormationPattern* lookUpPattern(const std::string& name) const;
    // The fatal report of a pattern the data lacks.
    void reportMissingPattern(const std::string& name) const;
    const char* firstShipName() const;
    // The ship type's sway period, 0 when it has none (a period of 0 or less is reported once per
    // type and read as no sway).
    float swayPeriod() const;
    // The spacing of the first ship's type (kDefaultSpacing without a ship).
    float spacing() const;
    static bool SaveGoals(void* member, SaveGameData* data, SaveType type);
    static bool LoadGoals(void* member, SaveGameData* data);
    static bool SaveSway(void* member, SaveGameData* data, SaveType type);
    static bool LoadSway(void* member, SaveGameData* data);

    // Not saved: the pattern (looked up by name after a load), the first ship's mirror and
    // special-turn cosines (1 until determineProperties), the serial of the command changes and
    // whether a flight target was given (the flight core's; a loaded formation has one).
    const FormationPattern* m_pattern = nullptr;
    float m_cosMirrorAngle = 1.0f;
    float m_cosSpecialTurnAngle = 1.0f;
    uint32_t m_commandSerial = 0;
    bool m_hasTarget = true;
};
