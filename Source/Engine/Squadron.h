// The ships that fly and act as one. Stand-in of what the tick uses: the update that runs its
// formation, the custom-code update, followers, clean-up and its links (ship, formation, strike
// group). The players issue completes it in place.
#pragma once

#include <cstdint>
#include <list>
#include <string>
#include <vector>

#include "Source/Engine/EntID.h"
#include "Source/Engine/Saveable.h"
#include "Source/Mathlib/vector3.h"

class Command;
class Formation;
enum class OrderType : uint8_t;
struct OrderFeedbackInfo;
class Selection;
class SquadronList;
class Ship;
class StrikeGroup;
struct StrikeGroupMember;

class Squadron : public SaveObject {
public:
    // A squadron around its first ship, with a formation filed in the universe.
    Squadron(Ship* first, const char* name);
    explicit Squadron(SaveGameData* data);
    ~Squadron() override;
    Squadron(const Squadron&) = delete;
    Squadron& operator=(const Squadron&) = delete;

    virtual void update(float dt);
    virtual void updateCustomCode(float dt);
    virtual bool hasFollowers() const { return false; }
    // Detaches the squadron from its ship, formation and strike group before it is deleted.
    virtual void cleanUpSquadron();
    void setID(uint32_t id) { m_id = id; }
    Ship* getLeadShip() const { return m_ship; }
    // The name-hash identifier of the lead ship's type, taken when the squadron is made (and again
    // after a load); -1 until then.
    uint32_t getShipTypeId() const { return m_shipTypeID; }
    // The ship leaves the squadron (its death).
    void removeShip();
    // Detaches the squadron's internal links when its ship goes away.
    void removeInternals() { removeShip(); }
    // For kind 2, the speed factor of the formation command the squadron's formation runs (1
    // until formation commands come); 1 for every other kind.
    static float calcMultiplier(const Squadron* squadron, int32_t kind);
    // Leaves the strike group (stand-in: the link is dropped).
    void removeFromStrikeGroup(bool notify);
    // The ship's selection target joins the squadron's screen rectangle (stand-in: records the
    // ship's id; the in-game interface issue grows the rectangle).
    void addShipToSelection(Ship* ship);
    // Orders the squadron to leave the game (stand-in: records the call).
    void orderDespawnCommand(int32_t playerIndex, int32_t origin);
    // The current command and the one it interrupted (owned; null when none).
    Command* getActiveCommand() const { return m_pActiveCommand; }
    // Takes ownership of the command, deleting the previous one.
    void setActiveCommand(Command* command);
    void setInactiveCommand(Command* command);
    // Whether this squadron was told not to avoid the other one (stand-in: no such list yet).
    // stand-in: qv_players
    bool isInNotToAvoidList(const Squadron* other) const
    {
        (void)other;
        return false;
    }
    // Where the squadron was placed (its lead ship's position and heading), to return to.
    void setLastHomeLocation(const vector3& position, const vector3& heading)
    {
        m_lastHomePosition = position;
        m_lastHomeHeading = heading;
    }
    vector3 m_lastHomePosition;
    vector3 m_lastHomeHeading;
    // The number of ships in the squadron's build batch, 0 outside a batch.
    uint32_t batchShipCount() const { return m_batchShipCount; }
    // The stance: bits 8 to 11 of the tactics word.
    uint32_t getStance() const { return (m_tactics >> 8) & 0xFu; }
    // The active command when it is of that kind, else the inactive one when it is, else null.
    Command* tryToGetCommand(int32_t type) const;
    // Whether passive actions (accepting docking) are allowed now (stand-in: always).
    // stand-in: qv_players
    bool allowPassiveActions() const { return true; }
    // Deletes the inactive command.
    void removeInactiveCommand() { setInactiveCommand(nullptr); }
    // The lead ship's carried resource units, whole; 0 without a lead ship.
    int32_t getResources() const;
    // The lead ship's answer; false without one.
    bool canExecuteOrder(OrderType order) const;
    // Scraps the lead ship (when it exists and has an owner).
    void retire();
    // Asleep and awake again (stand-in: the flag, recorded).
    void anesthetize();
    void anesthetizeFormation(Formation* formation);
    void rouse();

    // Order entry points of the hold. Docked at once with the carrier: a dock command straight in
    // its docked state (putInHold: the hold takes the squadron at the next update).
    void instantDockWith(const EntID& carrier, bool stayDocked, bool stopAtShip, bool ignoreAllegiance, bool putInHold);
    // A launch command out of the carrier, only for a squadron whose lead ship can launch and
    // whose dock command is docked at that carrier; whether it was accepted.
    bool orderLaunchCommand(const EntID& carrier, int32_t playerIndex, int32_t origin, bool inactiveAfterLaunch,
                            float launchDelay);
    // Stand-ins of the other entry points the hold gives (recorded with the squadron id).
    void orderIdleCommand(int32_t playerIndex, int32_t origin);
    void orderRallyParadeCommand(const EntID& ship, int32_t playerIndex, int32_t origin);
    void orderParadeCommand(const EntID& ship, int32_t playerIndex, int32_t origin, int32_t mode);
    void orderMoveToEntCommand(const EntID& target, const vector3& offset, int32_t playerIndex, int32_t origin);
    void orderResourceCommand(const Selection& targets, int32_t playerIndex, int32_t origin);
    void orderAttackCommand(const Selection& targets, int32_t playerIndex, int32_t origin, bool retaliating,
                            bool specialAttack, const vector3& groupOffset, bool kamikaze);
    void orderHyperspaceViaGateCommand(const EntID& gate, int32_t playerIndex, int32_t origin);

    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    // The restored ship is told its squadron again, the formation that it flies it.
    void postRestore(SaveGameData* data) override;
    const char* saveToken() const override { return "Squadron"; }
    bool isDeterministic() const override { return true; }

    uint32_t m_id = 0;
    Ship* m_ship = nullptr;
    uint32_t m_shipTypeID = 0xFFFFFFFFu;
    bool m_sleeping = false;
    // Rules of engagement in bits 0 to 3, stance in bits 8 to 11.
    uint32_t m_tactics = 1u | (2u << 8);
    StrikeGroup* m_strikeGroup = nullptr;
    Formation* m_formation = nullptr;
    // Progress of a hyperspace jump (1: in hyperspace), and whether it is entering rather than
    // leaving; moved by the hyperspace command.
    float m_hyperspaceProgress = 0.0f;
    bool m_hyperspaceEntering = false;
    // The token of the build batch the squadron came in (-1: none).
    int32_t m_batchToken = -1;
    std::string m_name;
    // Every non-transient list that holds this squadron, once per time it holds it; the
    // destructor takes the squadron out of each.
    std::vector<SquadronList*> m_lists;
    // Feedback of orders sent but not yet executed, oldest first (the order feedback proxy fills
    // and empties it).
    std::list<OrderFeedbackInfo> m_orderFeedback;
    Command* m_pActiveCommand = nullptr;
    Command* m_pInactiveCommand = nullptr;
    // Built by a player (the hold writes it), and whether its cost was already paid back.
    bool m_playerBuiltSquadron = false;
    bool m_RUsRecovered = false;
    // Launched from a carrier, the squadron waits for orders instead of taking the hold's.
    bool m_inactiveWhenDocked = false;
    // Its record in its strike group (owned by the group), or null.
    StrikeGroupMember* m_strikeGroupMember = nullptr;
    // The ship count of the batch the squadron was built in, and whether a ship of it was lost.
    uint32_t m_batchShipCount = 0;
    bool m_batchLost = false;

private:
    // The identifier of the lead ship's type, when there is a lead ship with a type.
    void takeShipTypeId();
    // The formation is an object of the universe: held through its handle.
    Formation* formation() const;
    EntID m_formationHandle;
    friend struct SquadronSaveRows;
};
