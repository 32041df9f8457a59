// A legacy squadron: any number of ships of one type (m_Ships, the first leads every per-type
// lookup) flown as one or more formations the squadron makes, splits and rebuilds itself: one
// formation of all its ships as a rule, one per ship for kamikazes, and a separate one for ships a
// command peels off. Orders reach it through its order entry points, which install the legacy
// commands; the universe holds it by id and updates it once a tick.
//
// Ownership: the universe owns the squadrons. A squadron owns its formations and its three command
// slots (active, inactive, frustrated); it refers to its ships, strike group and lists without
// owning them. Every squadron list that holds it is registered in m_lists and loses it when the
// squadron is destroyed or loses its last ship. It watches its own ship selection: a ship that
// leaves it is let go, the second-to-last leaving publishes the combat event of kind 12, the last
// takes the squadron out of every list. Game thread only.
#pragma once

#include <cstdint>
#include <list>
#include <string>
#include <vector>

#include "Source/Engine/Command.h"
#include "Source/Engine/EntID.h"
#include "Source/Engine/OrderFeedback.h"
#include "Source/Engine/SaveObject.h"
#include "Source/Engine/Selection.h"
#include "Source/Engine/SquadronTactics.h"
#include "Source/Mathlib/matrix3.h"
#include "Source/Mathlib/vector3.h"

class Ent;
class Formation;
enum class OrderType : uint8_t;
struct OrderFeedbackValue;
class Player;
class ResearchData;
class SaveGameData;
class Ship;
class SquadronList;
class StrikeGroup;
class SubSystem;

// Which end of a formation's slot list the ships peeled off come from.
enum PeelOffType : int32_t {
    PeelOff_FromLast = 0,
    PeelOff_FromFirst = 1,
};

class Squadron : public SaveObject, public Selection::Observer {
public:
    // Made from ships (copied, each pointed at the squadron) and a name (null: none): one formation
    // of them all on their slots, an idle order of the simulation's own, asleep.
    Squadron(const Selection& ships, const char* name);
    // The defaults only, for restore.
    explicit Squadron(SaveGameData* data);
    // Leaves its ships' selection, every list and the universe, lets go of its ships, deletes its
    // commands and formations.
    ~Squadron() override;
    Squadron(const Squadron&) = delete;
    Squadron& operator=(const Squadron&) = delete;

    // ---- Saving (save token "Squadron") ----
    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    // Watches m_Ships again and takes the ship type from the first ship.
    void postRestore() override;
    const char* saveToken() const override { return "Squadron"; }
    bool isDeterministic() const override { return true; }

    // ---- Its own ship selection ----
    void Notify_Insertion(Ent* ent) override;
    void Notify_Removal(Ent* ent) override;
    void addObserver(Selection::Observer* observer);
    void removeObserver(Selection::Observer* observer);
    // A list that no longer holds the squadron.
    void RemoveObserver(SquadronList* list);

    // ---- Identity and membership ----
    uint32_t getID() const { return m_id; }
    void setID(uint32_t id) { m_id = id; }
    void setName(const std::string& name) { m_name = name; }
    const std::string& getName() const { return m_name; }
    // The name-hash id of the ships' type (-1 until set).
    uint32_t getShipTypeId() const { return m_shipTypeID; }
    // Appends a ship, points it at the squadron, tells the owner and forms the formations again.
    void addShip(Ship* ship);
    // Takes a ship out of m_Ships (Notify_Removal does the rest); false when it was no member.
    bool removeShip(Ship* ship);
    // The same for any member object.
    bool removeMember(Ent* ent);
    // An object leaving the simulation leaves every squadron that holds it.
    static void memberLeavesSimulation(Ent* ent);
    const Selection& getShipSelection() const { return m_Ships; }
    // The ships still there, in order; the first leads.
    std::vector<Ship*> getShips() const;
    Ship* getFirstShip() const;
    uint32_t count() const;
    // The owner of the first ship, null without ships.
    Player* getPlayerOwner() const;
    // Leaves the strike group, then each ship's owner.
    void setPlayerOwner(Player* owner);
    int32_t getDockFamilyID() const;
    // The members' handles, in order.
    std::vector<EntID> getMembers() const;
    // The squadron a ship flies in, or null.
    static Squadron* ofShip(const Ent* ship);
    // The object as a ship (null for others, and for objects of the ship type that are no Ship).
    static Ship* asShip(Ent* ent);

    // ---- Formations ----
    void FormFormations(uint32_t n);
    void ReformFormation(Ship* ship);
    // The new formation, or null.
    Formation* PeelOffShips(Formation* formation, uint32_t count, PeelOffType type);
    // The pattern of the current tactics, from the first ship's type; empty without ships.
    std::string getFormationType() const;
    // Appended as it is (owned).
    void addFormation(Formation* formation) { m_Formations.push_back(formation); }
    const std::vector<Formation*>& getFormations() const { return m_Formations; }
    void stopFormations();
    bool FormationsFinishedMovementGoals(bool heading, float tolerance) const;
    bool FormationFinishedMovementCommands() const;
    Ship* getLeadShip() const;
    vector3 getPositionDtrm() const;
    vector3 getPositionVis() const;
    matrix3 getOrientationDtrm() const;
    bool inWorldBoundInner() const;
    bool inWorldBoundOuter() const;

    // ---- Tactics ----
    void setTactics(SquadronTactics tactics);
    int32_t getTactics() const { return m_tactics; }

    // ---- Ship-wise operations ----
    bool isInHyperspace() const;
    void setInHyperspace(bool inHyperspace);
    bool isAttacking() const;
    bool isBeingAttacked() const;
    bool isNISSquad() const;
    void setHidden(bool hidden);
    void setFOWVisible(bool visible);
    void setEnableDisableWeapon(const char* weapon, bool enable);
    void setAutoLaunch(int32_t setting);
    void takeDamage(float damage);
    void setHealth(float health);
    float getTotalHealth() const;
    float getTotalMaxHealth() const;
    float getMaxHealth() const;
    bool instantlyBuildSubSystem(uint32_t type);
    SubSystem* getSubSystem(const char* name) const;
    float getSpeedMultiplier() const;
    void setSpeedMultiplier(float multiplier);
    void setMaxSpeedMultiplier(float multiplier);
    void disableCommands();
    void getListOfAllUpgrades(std::list<ResearchData*>& out) const;
    int32_t getResources() const;

    // ---- Sleep ----
    void anesthetize();
    void rouse();
    void anesthetizeFormation(Formation* formation);
    void rouseFormation(Formation* formation);
    void anesthetizeSingleShip(Ship* ship);
    void rouseSingleShip(Ship* ship);
    void anesthetizeSquadronOnly();
    void rouseSquadronOnly();
    bool isAsleep() const { return m_sleeping; }
    // Only the flag.
    void setAsleep(bool asleep) { m_sleeping = asleep; }

    // ---- Strike groups ----
    void addToStrikeGroup(StrikeGroup* group);
    void removeFromStrikeGroup();
    void unsetStrikeGroupPointer(StrikeGroup* group);
    StrikeGroup* getStrikeGroup() const { return m_strikeGroup; }
    static void removeAllFromTheirStrikeGroup(const std::list<Squadron*>& squadrons);

    // ---- Command slots ----
    // Takes the command whatever happens: installs it (true), keeps it as the frustrated command or
    // deletes it (false).
    bool addCommand(Command* command);
    void updateCommand(float dt);
    Command* getActiveCommand() const { return m_pActiveCommand; }
    Command* getInactiveCommand() const { return m_pInactiveCommand; }
    Command* getFrustratedCommand() const { return m_pFrustratedCommand; }
    // The active command when of that type, else the inactive one when it is; null.
    Command* tryToGetCommand(int32_t commandType) const;
    void removeInactiveCommand();
    void resetCommand();
    void killAllCommands();
    void makeCurrentCommandInactive();
    // The active command is parked and the replacement runs; the command parked before is cleaned
    // up and deleted.
    void makeCurrentCommandInactive(Command* replacement);
    bool canExecuteOrder(OrderType order) const;
    bool allowPassiveActions() const;
    vector3 getDestinationDtrm() const;
    virtual void cleanUpSquadron();
    // Direct slot setters (the previous command goes without clean-up).
    void setActiveCommand(Command* command);
    void setInactiveCommand(Command* command);

    // ---- Order entry points (the player argument is not used) ----
    void orderIdleCommand(uint32_t player, Command::CommandOrigin origin);
    void orderMoveCommand(const vector3& destination, uint32_t player, bool attackMove, Command::CommandOrigin origin);
    void orderMoveCommand(const vector3& destination, const vector3& heading, uint32_t player, bool attackMove,
                          Command::CommandOrigin origin);
    void orderMoveCommand(const vector3& subDestination, const vector3& destination, const vector3& heading,
                          uint32_t player, bool attackMove, Command::CommandOrigin origin);
    void orderAttackCommand(const Selection& targets, uint32_t player, Command::CommandOrigin origin, bool retaliating,
                            bool moveAttack, const vector3& offset);
    void orderCaptureCommand(const EntID& target, uint32_t player, Command::CommandOrigin origin);
    bool orderDockCommand(const EntID& target, uint32_t player, Command::CommandOrigin origin, bool stayDocked);
    void instantDockWith(const EntID& target, bool stayDocked);
    // Whether the launch was accepted.
    bool orderLaunchCommand(const EntID& carrier, uint32_t player, Command::CommandOrigin origin);
    // `offset`: the squadron's place beside the others of its group.
    void orderRepairCommand(const Selection& targets, uint32_t player, Command::CommandOrigin origin,
                            const vector3& offset = vector3::zero);
    void orderSalvageCommand(const EntID& target, uint32_t player, Command::CommandOrigin origin);
    void orderMoveToEntCommand(const EntID& target, const vector3& offset, uint32_t player,
                               Command::CommandOrigin origin);
    // The same, flying to `via` first.
    void orderMoveToEntCommand(const EntID& target, const vector3& offset, const vector3& via, uint32_t player,
                               Command::CommandOrigin origin);
    void orderHyperspaceCommand(const vector3& destination, const vector3& forward, const vector3& up, uint32_t player,
                                Command::CommandOrigin origin);
    void orderHyperspaceViaGateCommand(const EntID& gate, uint32_t player, Command::CommandOrigin origin);
    void orderOffMapHyperspaceCommand(uint32_t player, Command::CommandOrigin origin, bool useEffects);
    void orderFormHyperspaceGateCommand(Squadron* partner, uint32_t player, Command::CommandOrigin origin);
    void orderGuardCommand(const Selection& targets, uint32_t player, Command::CommandOrigin origin,
                           const vector3& offset);
    bool orderRetireCommand(uint32_t player, Command::CommandOrigin origin);
    void orderDespawnCommand(uint32_t player, Command::CommandOrigin origin);
    void orderLayMinesCommand(const std::list<vector3>& points, uint32_t player, Command::CommandOrigin origin);
    void orderResourceCommand(const Selection& targets, uint32_t player, Command::CommandOrigin origin);
    // Refused (false) for an empty path or a first ship that cannot move along waypoints; the
    // final target is the object of the command the order gives for the path's end.
    bool orderWaypointMoveCommand(uint32_t player, const std::vector<vector3>& path, bool forward, uint32_t startIndex,
                                  bool looped, bool attackMove, Command::CommandOrigin origin,
                                  const EntID& finalTarget = EntID());
    void orderParadeCommand(const EntID& ship, uint32_t player, Command::CommandOrigin origin, int32_t mode);
    void orderRallyParadeCommand(const EntID& ship, uint32_t player, Command::CommandOrigin origin);

    // ---- Spotting, bounds, retaliation ----
    void setAsSpotted(uint32_t player);
    bool everSpottedBy(uint32_t player) const;
    void checkAgainstWorldBounds();
    // The objects in the first ship's retaliation range that pass the filter (1 own, 2 allied,
    // 3 allied and own, 4 visible enemy), without bad retaliation targets for the owner.
    void getShipsInRetaliationRange(Selection& out, uint32_t filter) const;
    static bool badRetaliationTarget(const Ent* object, const Player* owner);
    void getRetaliationTargets(Selection& out, SquadronTactics tactics) const;

    // ---- Hyperspace ----
    void updateHyperspace(float dt);
    float getHyperspaceProgress() const { return m_hyperspaceProgress; }
    void setHyperspaceProgress(float progress, bool entering)
    {
        m_hyperspaceProgress = progress;
        m_hyperspaceEntering = entering;
    }
    // Whether the jump in progress enters hyperspace (else it leaves it).
    bool isHyperspaceEntering() const { return m_hyperspaceEntering; }
    bool canHyperspace() const { return m_canHyperspace; }

    // ---- The tick and the end ----
    virtual void update(float dt);
    // Refunds the share of the build cost the ships left stand for, then every ship dies.
    void retire();

    // ---- The interface's side ----
    void clearRectangle();
    void addShipToSelection(Ent* ship);
    void computeBounds();
    void displayATI(const OrderFeedbackValue* value, uint32_t flags);
    bool alreadyDisplayedATI() const;
    void GetUIFeedback(OrderFeedbackInfo& info) const;

    // ---- Saved members, in the save record's order ----
    StrikeGroup* m_strikeGroup = nullptr;
    Selection m_Ships;
    std::vector<Formation*> m_Formations;
    std::string m_name;
    Command* m_pActiveCommand = nullptr;
    Command* m_pInactiveCommand = nullptr;
    Command* m_pFrustratedCommand = nullptr;
    // SquadronTactics: 0 aggressive, 1 defensive, 2 passive.
    int32_t m_tactics = 1;
    uint32_t m_id = 0;
    float m_hyperspaceProgress = 1.0f;
    bool m_hyperspaceEntering = true;
    // The squadron this one's avoidance ignores, or null.
    Squadron* m_squadNotToAvoid = nullptr;
    bool m_hasBeenInWorldBoundsDesignerHack = false;
    bool m_sleeping = false;
    bool m_allowPassiveActionsEvenIfTurnedOff = false;
    bool m_canHyperspace = false;
    // Per player: above 0 once that player spotted the squadron.
    std::vector<float> m_everSpottedByPlayer;

    // ---- Not saved ----
    uint32_t m_shipTypeID = 0xFFFFFFFFu;
    // The order feedback's screen rectangle (min x, min y, max x, max y).
    float m_rectangle[4] = {1.7014117e38f, 1.7014117e38f, -3.4028235e38f, -3.4028235e38f};
    // Task time the order feedback was last displayed.
    float m_lastFeedbackTime = -1.0f;
    // The ships' interpolated box and centre, and the radius round the centre (computeBounds).
    vector3 m_boundsCentre;
    vector3 m_boundsMin;
    vector3 m_boundsMax;
    float m_radius = 0.0f;
    // The lists that hold the squadron, each registered by itself.
    std::vector<SquadronList*> m_lists;
    // Feedback of orders sent but not yet executed, oldest first.
    std::list<OrderFeedbackInfo> m_orderFeedback;

private:
    friend struct SquadronSaveRows;
    // The squadron not to avoid as a load read it (its id), found again by the post-restore.
    uint32_t m_restoredNotToAvoid = 0xFFFFFFFFu;
    // Out of every list that holds it, each list forgotten.
    void leaveEveryList();
    // Empties the formation list and deletes its formations, except the one whose update is
    // running (an order given from inside it rebuilds the formations): that one is retired, stops
    // its update and goes once it has returned.
    void discardFormations();
    void deleteRetiredFormations();
    Formation* m_updatingFormation = nullptr;
    std::vector<Formation*> m_retiredFormations;
    // The owner last given: an emptied squadron still leaves that player's lists.
    Player* m_lastOwner = nullptr;
};
