// A squadron: the unit that orders, commands, formations and strike groups act on. It flies one
// ship, its lead ship; ships built together in one batch each get a squadron and share a ShipBatch.
//
// Ownership: the universe owns the squadrons (by id, ids counting from 1). A squadron owns its
// formation and its four command slots and deletes a command when it is replaced, finished or
// killed: the active command runs every tick, the inactive one waits to be resumed, the frustrated
// one (a command the active one refused to yield to) is offered again every tick, and the latent one
// runs beside the active one. Everything else refers to a squadron by pointer within a tick and by
// id across ticks. Every non-transient squadron list that holds the squadron is registered in
// m_lists and loses it when the squadron is destroyed.
//
// The order entry points (orderMoveCommand and its siblings) are how executed orders, commands,
// scripts and salvage capture give a squadron something to do: each checks that the lead ship may
// do that kind of order, builds the command and offers it to addCommand; accepted orders publish
// GE_CommandGiven. A failed check does nothing at all.
//
// What the simulation tells the interface of a squadron (its overlay rectangle and drawing, its
// order feedback) goes through the hooks the interface installs; without them nothing is drawn.
// Game thread only.
#pragma once

#include <cstdint>
#include <list>
#include <string>
#include <vector>

#include "Source/Engine/Command.h"
#include "Source/Engine/EntID.h"
#include "Source/Engine/Saveable.h"
#include "Source/Engine/SquadronTactics.h"
#include "Source/Mathlib/matrix3.h"
#include "Source/Mathlib/vector3.h"

class Formation;
enum class OrderType : uint8_t;
struct OrderFeedbackInfo;
class Player;
class Selection;
class SquadronList;
class Ship;
class ShipBatch;
class StrikeGroup;
struct StrikeGroupGroup;
struct StrikeGroupMember;
class StrikeGroupFormation;
class SG_History;
class SubSystem;
class ResearchData;

enum SquadronFilterType : int32_t;

class Squadron : public SaveObject {
public:
    // A squadron round its first ship, asleep, with an idle command; the universe gives the id.
    Squadron(Ship* first, const char* name);
    // Empty (default settings), for restore.
    explicit Squadron(SaveGameData* data);
    // Leaves every list that holds it and the universe; the commands go without clean-up.
    ~Squadron() override;
    // The lead ship's simulation data goes: the squadron leaves its strike group, its batch and
    // every list, lets go of the ship and deletes its formation. The universe deletes a squadron
    // without a lead ship at its next squadron step.
    void removeInternals();
    Squadron(const Squadron&) = delete;
    Squadron& operator=(const Squadron&) = delete;

    // ---- Identity ----
    void setID(uint32_t id) { m_id = id; }
    Ship* getLeadShip() const { return m_ship; }
    // The name-hash identifier of the lead ship's type, taken when the squadron is made (and again
    // after a load); -1 until then.
    uint32_t getShipTypeId() const { return m_shipTypeID; }
    // The lead ship's owner, null without one.
    Player* getPlayerOwner() const;
    void setPlayerOwner(Player* owner);
    // The dock family of the lead ship's type, 0 without a lead ship.
    int32_t getDockFamilyID() const;
    // Scraps the lead ship (when it exists and has an owner).
    void retire();

    // ---- Sleeping ----
    void anesthetize();
    // Only for this squadron's formation: its ship goes to sleep and the formation with it.
    void anesthetizeFormation(Formation* formation);
    void anesthetizeSingleShip(Ship* ship);
    void rouse();
    void rouseFormation(Formation* formation);
    // Also marks the ship seen by its own owner.
    void rouseSingleShip(Ship* ship);
    // Only the squadron's own state and its player's lists, and only when the state changes.
    void anesthetizeSquadronOnly();
    void rouseSquadronOnly();

    // ---- Command slots ----
    // Takes ownership whatever happens: installs the command (true), or keeps it as the frustrated
    // command, or deletes it (false).
    bool addCommand(Command* command);
    void updateCommand(float dt);
    // The active command when it is of that kind, else the inactive one when it is; null.
    Command* tryToGetCommand(int32_t type) const;
    Command* getActiveCommand() const { return m_pActiveCommand; }
    void resetCommand();
    // Swaps the active and inactive commands.
    void makeCurrentCommandInactive();
    // Parks the active command and installs `replacement`; a command parked before goes.
    void makeCurrentCommandInactive(Command* replacement);
    void resumeInactiveCommand();
    void removeInactiveCommand();
    // Every command gets its emergency clean-up (the frustrated one none) and goes.
    void killAllCommands();
    // Every command gets its clean-up and goes.
    virtual void cleanUpSquadron();
    bool allowPassiveActions() const;
    // The active command's destination, (0, 0, 0) without one.
    vector3 getDestinationDtrm() const;
    // Switches the lead ship's command abilities off and leaves the strike group.
    void disableCommands();
    // Direct slot setters for the hold and the tests: the previous command goes without clean-up.
    void setActiveCommand(Command* command);
    void setInactiveCommand(Command* command);

    // ---- Tactics and stance ----
    // False without a lead ship; otherwise publishes GE_TacticsSet and stores the tactics; true
    // when they changed. An idle command starts watching at once.
    bool setTactics(SquadronTactics tactics);
    bool setStance(SquadronStance stance);
    uint32_t getTactics() const { return m_tactics & 0xFu; }
    uint32_t getStance() const { return (m_tactics >> 8) & 0xFu; }

    // ---- The tick ----
    virtual void update(float dt);
    virtual void updateCustomCode(float dt);

    // ---- Strike groups ----
    void addToStrikeGroup(StrikeGroup* group);
    void setStrikeGroupMember(StrikeGroupMember* member, int32_t index);
    // Forgets the group without telling it.
    void unsetStrikeGroupPointer(StrikeGroup* group);
    void removeFromStrikeGroup(bool alsoLeaveBatch);
    void setStrikeGroupFollow(const EntID& target, bool agile, const vector3& offset, bool force);
    // The member this squadron follows (null: none, or not a member); `own` and `group` receive
    // the own member and its combat group.
    StrikeGroupMember* getLeadingMember(StrikeGroupMember** own, StrikeGroupGroup** group = nullptr) const;
    // The same, only for a member that follows (flag Follows).
    StrikeGroupMember* getFollowingMember(StrikeGroupMember** own, StrikeGroupGroup** group = nullptr) const;
    bool isLeadingMember() const;
    // True when the squadron follows nobody: the universe updates these squadrons first.
    bool hasFollowers() const;
    // Fetches into the caches what the tick's update of this squadron reads, in three steps taken
    // some visits apart (0: the squadron; 1: its ship and formation; 2: the ship's parts), each
    // reading only what the step before fetched. Changes nothing.
    void warmForUpdate(int stage) const;
    // Fetches only what the choice of the second walk (ship, strike-group member) reads.
    void warmForFollowCheck() const;
    bool ignoreAttackStyleDistance() const;
    Formation* getRootFormation() const;
    // The squadron that speaks for the batch: a strike-group leader (the lowest object number
    // among several), else the member with the lowest position value; null for none.
    Squadron* getBatchLeader() const;
    static Squadron* getBatchLeader(ShipBatch* batch);
    void assignBatch(ShipBatch* batch, bool addShip);
    // The number of ships in the squadron's build batch, 0 outside a batch.
    uint32_t batchShipCount() const;
    // Squadrons whose ships this one does not avoid.
    void addSquadronToNotAvoid(const Squadron* other);
    void removeSquadronToNotAvoid(const Squadron* other);
    void resetSquadronToNotAvoid();
    bool isSquadronToNotAvoid(const Squadron* other) const;
    // What the ships' avoidance asks: the same answer.
    bool isInNotToAvoidList(const Squadron* other) const { return isSquadronToNotAvoid(other); }

    // ---- Forwarding queries (neutral answers without a lead ship) ----
    bool isInHyperspace() const;
    void setInHyperspace(bool inHyperspace);
    void setHyperspaceTransitionState(bool on);
    void updateHyperspace(float dt);
    bool isAttacking() const;
    bool isBeingAttacked() const;
    bool isKamikaze() const;
    bool isBeingSalCap() const;
    bool isNISSquad() const;
    Ship* getHeldSalCapShip() const;
    uint32_t numAliveShips() const;
    float getTotalHealth(bool wholeBatch) const;
    float getTotalMaxHealth(bool wholeBatch) const;
    float getMaxHealth() const;
    void setHealth(float health);
    void takeDamage(float damage);
    void setHidden(bool hidden);
    void setFOWVisible(bool visible);
    void setEnableDisableWeapon(const char* name, bool enable);
    void instantlyBuildSubSystem(uint32_t typeId);
    SubSystem* getSubSystem(const char* name) const;
    void getListOfAllUpgrades(std::list<ResearchData*>& out) const;
    void setAutoLaunch(int32_t setting);
    float getSpeedMultiplier() const;
    void setSpeedMultiplier(float multiplier);
    void setMaxSpeedMultiplier(float multiplier);
    // The lead ship's carried resource units, whole.
    int32_t getResources() const;
    void setEventID(int32_t id);
    vector3 getPositionDtrm() const;
    vector3 getPositionVis() const;
    matrix3 getOrientationDtrm() const;
    bool canExecuteOrder(OrderType order) const;
    bool getExactExtents(vector3& min, vector3& max) const;
    bool FormationsFinishedMovementGoals(bool heading, float toleranceSquared) const;
    // False only while the formation runs a formation move command.
    bool FormationFinishedMovementCommands() const;
    void stopFormations();
    // For kind 2, the speed factor of the attack style the squadron's formation flies; 1 else.
    static float calcMultiplier(const Squadron* squadron, int32_t kind);
    bool inWorldBoundInner() const;
    bool inWorldBoundOuter() const;
    // Whether the squadron passes a script's filter (false without a lead ship).
    bool passesFilter(SquadronFilterType type, const char* value, const char* value2) const;

    // ---- The interface's overlay ----
    void clearRectangle();
    // The ship's screen rectangle joins the squadron's, unless the ship is out of view.
    void addShipToSelection(Ship* ship);
    void computeBounds();
    void displayATI(float value, uint32_t flags);
    bool alreadyDisplayedATI() const;

    // ---- Order entry points ----
    void orderIdleCommand(int32_t player, Command::CommandOrigin origin);
    void orderMoveCommand(const vector3& position, int32_t player, bool attackMove, Command::CommandOrigin origin);
    void orderMoveCommand(const vector3& position, const vector3& heading, int32_t player, bool attackMove,
                          Command::CommandOrigin origin);
    void orderRotateCommand(const vector3& direction, const vector3& origin, int32_t player,
                            Command::CommandOrigin commandOrigin);
    void orderRepairCommand(const Selection& targets, int32_t player, Command::CommandOrigin origin, const vector3& offset);
    void orderSalvageCommand(const EntID& target, int32_t player, Command::CommandOrigin origin);
    void orderMoveToEntCommand(const EntID& target, const vector3& offset, int32_t player, Command::CommandOrigin origin);
    void orderMoveToEntCommand(const EntID& target, const vector3& offset, const vector3& subDestination, int32_t player,
                               Command::CommandOrigin origin);
    void orderHyperspaceCommand(const vector3& destination, const vector3& forward, const vector3& up, int32_t player,
                                Command::CommandOrigin origin);
    void orderHyperspaceViaGateCommand(const EntID& gate, int32_t player, Command::CommandOrigin origin);
    void orderOffMapHyperspaceCommand(int32_t player, Command::CommandOrigin origin, bool useEffects);
    void orderFormHyperspaceGateCommand(Squadron* partner, int32_t player, Command::CommandOrigin origin);
    void orderAttackCommand(const Selection& targets, int32_t player, Command::CommandOrigin origin, bool retaliating,
                            bool specialAttack, const vector3& groupOffset, bool kamikaze);
    void orderGuardCommand(const Selection& targets, int32_t player, Command::CommandOrigin origin, const vector3& offset);
    void orderCaptureCommand(const Selection& targets, int32_t player, Command::CommandOrigin origin);
    bool orderRetireCommand(int32_t player, Command::CommandOrigin origin);
    void orderDespawnCommand(int32_t player, Command::CommandOrigin origin);
    void orderLayMinesCommand(const std::list<vector3>& points, int32_t player, Command::CommandOrigin origin);
    bool orderDockCommand(const EntID& carrier, int32_t player, Command::CommandOrigin origin, bool stayDocked,
                          bool stopAtShip, bool ignoreAllegiance, bool orderedToSpecificShip, int32_t dockPathFailCount);
    // Docked at once with the carrier: a dock command straight in its docked state (putInHold: the
    // hold takes the squadron at the dock command's next update).
    void instantDockWith(const EntID& carrier, bool stayDocked, bool stopAtShip, bool ignoreAllegiance, bool putInHold);
    // Only for a squadron whose lead ship can launch and whose dock command is docked at that
    // carrier; whether the launch was accepted.
    bool orderLaunchCommand(const EntID& carrier, int32_t player, Command::CommandOrigin origin,
                            bool inactiveAfterLaunch, float launchDelay);
    void orderResourceCommand(const Selection& targets, int32_t player, Command::CommandOrigin origin);
    void orderWaypointMoveCommand(int32_t player, const std::vector<vector3>& path, bool forward, uint32_t startIndex,
                                  bool looped, bool attackMove, const EntID& finalTarget, Command::CommandOrigin origin);
    void orderParadeCommand(const EntID& ship, int32_t player, Command::CommandOrigin origin, int32_t mode);
    void orderRallyParadeCommand(const EntID& ship, int32_t player, Command::CommandOrigin origin);
    void orderCustomCommand(const EntID& target, int32_t player, Command::CommandOrigin origin);

    // ---- Retaliation ----
    // The objects within the lead ship's retaliation range (kind: 1 own, 2 allied, 4 visible
    // enemy), without those badRetaliationTarget rejects for the owner.
    void getShipsInRetaliationRange(Selection& out, uint32_t kind) const;
    static bool badRetaliationTarget(const Ent* object, const Player* owner);
    void getRetaliationTargets(Selection& out) const;
    void getRetaliationTargets(Selection& out, SquadronTactics tactics) const;

    // ---- Home ----
    void setLastHomeLoc(const vector3& location, const vector3& heading);
    void setLastHomeEnt(const EntID& object, const vector3& offset);
    void clearLastHome() { m_lastHomeSet = false; }
    // More than 100 units from home and free to go there.
    bool shouldMoveToHome() const;
    // Seconds before an idle squadron may fly home; -1 for never.
    float getHomingDelay() const;
    bool doMoveToHome();

    // ---- Order feedback ----
    void GetUIFeedback(OrderFeedbackInfo& info) const;

    // ---- Saving ----
    // "Squadron": its links, commands, settings, spotting, batch, strike-group and home members.
    bool save(SaveGameData* data, SaveType type) override;
    uint32_t saveSpan() const override { return sizeof(*this); }
    bool restore(SaveGameData* data) override;
    // The ship type id again, the ship and formation told their squadron, the strike-group slot.
    void postRestore(SaveGameData* data) override;
    const char* saveToken() const override { return "Squadron"; }
    bool isDeterministic() const override { return true; }

    // ---- Members ----
    // The members every tick reads come first, so that a squadron's tick reads three of its cache
    // lines; the rest follow.
    Ship* m_ship = nullptr;
    Formation* m_formation = nullptr;
    StrikeGroup* m_strikeGroup = nullptr;
    StrikeGroupMember* m_strikeGroupMember = nullptr;
    Command* m_pActiveCommand = nullptr;
    Command* m_pInactiveCommand = nullptr;
    Command* m_pFrustratedCommand = nullptr;
    Command* m_pLatentCommand = nullptr;
    // Tactics in bits 0 to 3, stance in bits 8 to 11.
    uint32_t m_tactics = 0x201;
    uint32_t m_id = 0;
    // The per-tick speed scale (strike groups lower it; 1 after every update).
    float m_speedScale = 1.0f;
    // Per player: 1 once that player has fully seen the squadron.
    std::vector<float> m_everSpottedByPlayer;
    std::vector<SquadronList*> m_lists;

private:
    EntID m_formationHandle;  // see formation()

public:
    bool m_sleeping = true;
    // Display time at which the interface last drew the order feedback (not saved).
    float m_lastFeedbackTime = -1.0f;
    EntID m_strikeGroupFollow;
    vector3 m_strikeGroupOffset;
    bool m_strikeGroupAgile = false;
    ShipBatch* m_batch = nullptr;
    int32_t m_batchToken = -1;
    bool m_batchLost = false;
    int32_t m_strikeGroupMemIndex = -1;
    std::string m_name;
    // The tactics the interface shows (not saved).
    int32_t m_displayedTactics = 1;
    // The overlay's screen rectangle (min x, min y, max x, max y; empty when min > max) and the view
    // counter of its last drawing.
    float m_rectangle[4] = {1.7014117e38f, 1.7014117e38f, -3.4028235e38f, -3.4028235e38f};
    uint32_t m_displayedViewCounter = 0xFFFFFFFFu;
    // The display centre and box of the lead ship, computed for the interface.
    vector3 m_boundsCentre;
    float m_bounds[6] = {};
    float m_radius = 0.0f;
    uint32_t m_shipTypeID = 0xFFFFFFFFu;
    float m_hyperspaceProgress = 1.0f;
    bool m_hyperspaceEntering = true;
    bool m_allowPassiveActionsEvenIfTurnedOff = false;
    bool m_canHyperspace = false;
    bool m_playerBuiltSquadron = false;
    bool m_RUsRecovered = false;
    bool m_hasBeenInWorldBoundsDesignerHack = false;
    bool m_bIgnoreWorldBounds = false;
    bool m_attackStyleMovementDisabled = false;
    bool m_lastHomeSet = false;
    EntID m_lastHomeEnt;
    vector3 m_lastHomeLoc;
    vector3 m_lastHomeDir;
    bool m_inactiveWhenDocked = false;
    std::vector<Squadron*> m_squadsToNotAvoid;
    // Strike-group layout bookkeeping, owned by the strike-group code.
    StrikeGroupFormation* m_strikeGroupFormation = nullptr;
    SG_History* m_strikeGroupHistory = nullptr;
    int32_t m_strikeGroupLayout = 0;
    // Scratch of forming and splitting (not saved): the squadron's position among its group's
    // listed squadrons, and the token of the last operation that marked it.
    int32_t m_strikeGroupListPos = 0;
    uint32_t m_strikeGroupToken = 0;
    // Feedback of orders sent but not yet executed, oldest first (the order feedback proxy fills
    // and empties it; the squadron reads the last).
    std::list<OrderFeedbackInfo> m_orderFeedback;

private:
    friend struct SquadronSaveRows;
    void checkAgainstWorldBounds();
    // Publishes GE_CommandGiven for the active command with these targets (null: an empty
    // selection).
    void publishCommandGiven(const Selection* targets);
    // Offers a command built by an entry point; publishes GE_CommandGiven for an accepted order.
    bool offer(Command* command, Command::CommandOrigin origin, const Selection* targets);
    // The lead ship may do that order.
    bool may(OrderType order) const { return canExecuteOrder(order); }
    // The formation is an object of the universe: held through its handle.
    Formation* formation() const;
};
