// A squadron's formation: an invisible rigid body that flies to the squadron's flight targets
// under its own controller while the squadron's lead ship follows it. A flight target becomes a
// list of waypoint goals (planned around obstacles), handed to the controller one by one; every
// tick the ship gets its station (the body, or in a strike group the leading member's published
// state plus the squadron's offset). The formation owns its controller and its command. Game
// thread only, inside the simulation tick.
#pragma once

#include <cstdint>
#include <vector>

#include "Source/Engine/EntRigidBody.h"
#include "Source/Engine/FormationCommands/FormationCommand.h"
#include "Source/Engine/Ship/FormationTargetInfo.h"

#include <list>

namespace Collision {
class OBB;
}
class FormationController;
class Selection;
struct WeaponTargetInfo;
class Ship;
struct ShipFlightFigures;
class Squadron;

class Formation : public EntRigidBody {
public:
    explicit Formation(Squadron* squadron);
    explicit Formation(SaveGameData* data);

    // One tick: the ship's update, the speed cap, the flight's goals, the command and the ship's
    // station; nothing without a ship.
    bool update(float dt) override;
    Squadron* getSquadron() const { return m_squadron; }
    // The body takes the ship's place and motion; `full` also plans the route again on the next
    // tick and re-reads the ship's flight figures and station.
    void reposition(bool full);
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
    // Whether the flight is over: the body within the squared radius of the last target (the
    // controller's reach epsilon for 0), in its orientation when asked, and with `checkShip` the
    // ship at the controller's goal too. False while a goal waits to be taken up.
    bool finishedMovementGoals(bool matchRotation = false, float radiusSquared = 0.0f, bool checkShip = false) const;
    bool reachedGoal(bool matchRotation, float radiusSquared) const;
    bool matchedGoalRotation() const;
    // With path finding: the route's goals are used up (the last one reached within the radius).
    bool finishedPathAsFarAsItGoes(float radiusSquared) const;
    // The ships it flies: its squadron's lead ship while there is one.
    uint32_t getShipsCount() const;
    Ship* getLeadShip() const;
    // Whether the object is one of the ships it flies.
    bool containsEnt(const Ent* object) const;
    // The corners of its ship's model box in the ship's own space (box centre minus and plus the
    // half extents); both zero, and false, without a ship or for a dying one.
    bool getExactFormationExtents(vector3& min, vector3& max) const;
    // Half extents of the ship's model box (zero without a ship or for a dying one).
    vector3 getFormationExtents() const;
    // Twice the ship's bounding radius; 0 without a ship.
    float getFormationWidth() const;
    // A move command with the target.
    void Move(const FormationTargetInfo& target);
    // A move towards an attack: a move, but nothing for a strike-group member that follows another
    // squadron or object (it keeps its station).
    void MoveToAttack(const FormationTargetInfo& target);
    // An attack command on the targets (`target`, the one to take first, may be null), healing
    // them instead with `healing`.
    void Attack(Ent* target, const Selection& targets, bool healing);
    // A latch command onto the target's point (body space), replacing the current command.
    void Latch(const EntID& target, const vector3& position, const matrix3& orientation, bool salvage);
    // Plans the flight to the target: an equal target given again within 2 seconds keeps the
    // route; with path finding the route's points become the goals, the last one still following
    // the target's object.
    void flyTo(const FormationTargetInfo& target);
    // Stops where it is: no goals, the controller holding the body's place.
    void stop();
    // Deletes the formation command and stops.
    void Idle();
    // The speed cap, a fraction of the ship's top speed (0: none).
    void setMaxSpeed(float fraction);
    // The same with the ship's top speed already known.
    void setMaxSpeed(float fraction, float topSpeed);
    // A dock (launch) command along the carrier's path of that index, replacing the current one.
    void Dock(Ship* carrier, uint32_t path);
    void Launch(Ship* carrier, uint32_t path);
    // Carried along with the object: the ship, then the body, take the object's velocity at their
    // place (× `linear`) and its angular velocity (× `angular`, in their own frame) as additional
    // velocities, which their bodies apply in their next step over and above their flight.
    void matchAdditionalVelocityWith(const Ent* object, float linear, float angular);
    // The carrier latches (true) or lets go of (false) the lead ship where it is.
    void latchShipsTo(Ship* carrier, bool latch);
    // The body and the lead ship's latch point move by `delta`, in the carrier's body space.
    void moveLatchPoint(Ship* carrier, const vector3& delta);

    // What the attack styles ask of the formation.
    // Flies the target; a strike-group member whose attack-style movement is disabled and that
    // follows an object keeps its last flight and takes only the target's facing.
    void attackStyleFlyTo(const FormationTargetInfo& target);
    // The lead ship fires its weapons (healing ones with `healing`) at the target, the selection
    // as fallback targets.
    void fireAtTarget(const WeaponTargetInfo& target, const Selection& fallback, bool healing);
    // The lead ship's weapons forget their targets.
    void flushTarget();
    bool weaponsFiredLastTurn() const;
    // Circles the point round `axis` in steps of 15 degrees (the other way with `reverse`), each
    // point `radius` from it and raised `height` radii along the axis, the ships facing it (the
    // body too with `faceTarget`). The next point is flown once the last is reached. Runs until a
    // stop, another flight of the attack style or a change of command.
    void circleStrafe(const DynamicPoint& target, float radius, float height, const vector3& axis, bool reverse,
                      bool faceTarget);
    // Called by the tick while circling: the next point once the controller has reached the last.
    void updateCircleStrafing();
    // The next point of the circle, 15 degrees further round, flown at.
    void setupNewCircleStrafePoint();
    // The running circle's radius and height (each non-null argument); false while not circling.
    bool queryStrafe(float* radius, float* height) const;
    // Changes each non-null value of the running circle (the turn with the axis and `reverse`);
    // nothing while not circling.
    void adjustStrafe(const float* radius, const float* height, const vector3& axis, const bool* reverse);
    bool isCircleStrafing() const { return m_circleStrafing; }
    const quat& getCircleStrafeCurrent() const { return m_circleStrafeCurrent; }
    // The last flight target given (none before the first).
    const FormationTargetInfo* getFlightTarget() const { return m_hasTarget ? &m_originalGoal : nullptr; }
    const FormationTargetInfo& getOriginalGoal() const { return m_originalGoal; }
    const std::vector<FormationTargetInfo>& getGoals() const { return m_formationGoals; }
    float getGoalAge() const { return m_goalAge; }
    float getPathRecalculateTime() const { return m_pathRecalculateTime; }
    bool hasNewGoal() const { return m_newGoal; }
    FormationController* getController() const { return m_controller; }
    // Places the formation and puts its ship at its slot: the ship takes the formation's place and
    // orientation.
    void setPositionAndOrientation(const vector3& position, const matrix3& orientation);
    void setShipsToInitialPositions();
    // Moving the body re-aims the goal it flies to, so that it never flies back; the matrix form
    // of setCoordSys leaves the last flight target as it was.
    void setPosition(const vector3& position) override;
    void setCoordSys(const quat& orientation) override;
    void setCoordSys(const matrix3& orientation) override;
    void setTransform(const vector3& position, const matrix3& orientation) override;
    // Copies the ship's flight figures into the controller.
    void determineProperties();
    void determineProperties(const ShipFlightFigures& figures);
    // The ship's station for this tick.
    void updateShipTargets();
    ~Formation() override;
    void detach() { m_squadron = nullptr; }
    void attach(Squadron* squadron) { m_squadron = squadron; }
    const char* saveToken() const override { return "Formation"; }
    // "Formation": its squadron, controller, flight state and goal list, then the body's chunks.
    bool save(SaveGameData* data, SaveType type) override;
    uint32_t saveSpan() const override { return sizeof(*this); }
    bool restore(SaveGameData* data) override;
    void postRestore(SaveGameData* data) override;
    // Leaving the simulation takes the controller out of the saved objects with the formation.
    void RemoveFromSimulation() override;

private:
    void updateShips(float dt);
    // The rotation between two points of a circle about `axis`, the other way with `reverse`.
    static quat circleStrafeStep(const vector3& axis, bool reverse);
    // The formation command's tick; a command that is done is deleted.
    void runCommand(float dt);
    void doFlyTo(float dt);
    // The oriented box of the ship type's model in the ship's own space; false without a ship,
    // for a dying one or for a type without a model.
    static bool shipModelBox(const Ship* ship, Collision::OBB& box);
    // The target as the goals: alone, or with path finding the route planned round obstacles for
    // ships that fly round `family`, each point after the start, the last one still following
    // `followed` (when there is one) at that point's offset in its frame.
    void planFlight(const FormationTargetInfo& target, int family, const Ent* followed, std::list<vector3>& route);
    // A turn past the special-turn angle: the ship type's special turn to the side or up and down,
    // whichever the goal lies more towards.
    void specialTurn(float side, float up);
    // The tuning file's time after which a route is planned again (its default before it is read).
    static float recalcPathTime();
    // The controller's goal re-aimed at a new place and orientation (either may be null).
    void reaim(const vector3* position, const matrix3* orientation, bool keepOriginal);
    static bool SaveGoals(void* member, SaveGameData* data, SaveType type);
    static bool LoadGoals(void* member, SaveGameData* data);
    // A circle saved by an older game (its centre object, axis and turn) continued by this one.
    void resumeSavedCircle();

    Squadron* m_squadron;
    FormationCommand* m_formationCommand = nullptr;
    // Counts every change of command (never saved: only compared within one tick).
    uint32_t m_commandSerial = 0;
    // Made by a load whose last pass has not reached it yet.
    bool m_restoring = false;
    FormationController* m_controller = nullptr;
    // The goals in flying order (few: a vector with room reserved).
    std::vector<FormationTargetInfo> m_formationGoals;
    // The path finder's last route, kept for its storage.
    std::list<vector3> m_route;
    FormationTargetInfo m_originalGoal;
    float m_goalAge = -1.0f;
    float m_pathRecalculateTime = 0.0f;
    float m_currentReinitializeTime = 0.0f;
    bool m_newGoal = false;
    bool m_pointShips = false;
    bool m_hasTarget = false;
    bool m_inverted = false;
    float m_cosMirrorAngle = 1.0f;
    float m_cosSpecialTurnAngle = 1.0f;
    // The running circle strafe: its radius, its height as a ratio of the radius, 90 when the body
    // faces the point too (else 0), the point circled, the turn between points and the last point's.
    bool m_circleStrafing = false;
    float m_circlestrafeRadius = 0.0f;
    float m_circlestrafeHeight = 0.0f;
    float m_circleStrafeAngle = 0.0f;
    DynamicPoint m_circleStrafeTarget;
    quat m_circleStrafeAdder = quat::identity;
    quat m_circleStrafeCurrent = quat::identity;
    friend struct FormationSaveRows;
    friend struct FormationStrafeSaveRows;
};
