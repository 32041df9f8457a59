// A carrier's hold: the carrier-side half of docking and launching. It owns the carrier's live
// dock and launch paths (one per static path of the type, same index), keeps the squadrons that
// head for it, dock and sit inside, services them while they are inside (unloading resources,
// repairing, replenishing batches), decides every tick which of them launch, keeps the rally
// point and gives launched squadrons their first order, and makes new squadrons inside the
// carrier. The dock and launch commands fly the squadrons and call it at fixed points.
//
// Ownership: the ship owns its hold; the hold owns its live paths. Squadrons are referred to
// through lists that forget a squadron when it is destroyed; the carrier through its pointer (the
// hold dies with it), every other object through its handle. Saved with the game. Game thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "Source/Engine/DockPathStatic.h"
#include "Source/Engine/EntID.h"
#include "Source/Engine/Saveable.h"
#include "Source/Engine/SquadronList.h"
#include "Source/Mathlib/vector3.h"

class DockPath;
class Ent;
class Player;
class Ship;
class ShipHoldStatic;
class Squadron;

enum AutoLaunchSetting : int32_t {
    ShipHoldLaunch = 0,
    ShipHoldStayDockedUpToLimit = 1,
    ShipHoldStayDockedAlways = 2,
};

class ShipHold : public SaveObject {
public:
    // One live path per static path of the carrier's type (pathCount of them) with one live
    // point per static point. A static path of fewer than two points is reported (fatal) and
    // keeps its live path, so that indices still match, but is never offered to a squadron.
    ShipHold(Ship* ship, uint32_t pathCount);
    explicit ShipHold(SaveGameData* data);
    // Deletes the live paths; ships latched to the carrier are released and go idle, ships
    // inside die with it (reason 4).
    ~ShipHold() override;
    ShipHold(const ShipHold&) = delete;
    ShipHold& operator=(const ShipHold&) = delete;

    // Chunk "ShipHold": the carrier, the paths, the launch setting, the squadrons inside and
    // docking, the rally point, heading and object, the squadrons heading here. After a restore
    // the paths get their static paths again and the launch menu's order is rebuilt.
    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    void postRestore(SaveGameData* data) override;
    const char* saveToken() const override { return "ShipHold"; }
    bool isDeterministic() const override { return true; }

    // Queries.
    const ShipHoldStatic* getShipHoldStatic() const;
    // The live path, or null for an index out of range.
    DockPath* getDockLaunchPath(uint32_t index) const;
    // The first suitable static path whose latch flag is preferLatch, else the last suitable one,
    // else null (paths of fewer than two points never suit).
    const DockPathStatic* getPathFor(const Squadron* squadron, PathType type, bool preferLatch) const;
    // The index of that path, -1 for none.
    int32_t getPathIndexFor(const Squadron* squadron, PathType type, bool preferLatch) const;
    // The same for a ship of that dock family.
    int32_t getPathIndexForFamily(int32_t family, PathType type, bool preferLatch) const;
    uint32_t getNumPathsFor(const Ent* ent, bool docking) const;
    bool canHoldShipsInside() const;
    bool shipHoldCanAcceptNewDockLaunchRequests() const;
    bool shipHoldCanContiueDocking() const;
    bool shipHoldHasNoCurrentDockLaunchActivity() const;
    bool areDockedShipsLatched() const;
    // The parked squadrons beyond the parking capacity (a batch straddling it is kept whole
    // unless something was already put out); returns the slots counted.
    float getSquadronsPastParkingCapacity(SquadronList& out) const;
    const vector3& getRallyPoint() const { return m_rallyPoint; }
    const vector3& getRallyPointHeading() const { return m_rallyPointHeading; }
    const EntID& getRallyObject() const { return m_rallyObject; }
    // Whether the launch menu's squadrons changed since the last call (clears the mark).
    bool UIChangedSinceLastView();
    const std::vector<Squadron*>& getUIOrder() const { return m_uiOrder; }
    AutoLaunchSetting getAutoLaunch() const { return m_autoLaunch; }
    void setAutoLaunch(AutoLaunchSetting setting) { m_autoLaunch = setting; }

    // Called by the dock and launch commands and orders.
    void registerDockingSquadron(Squadron* squadron);
    void addToHold(Squadron* squadron);
    void removeLaunchingSquadronFromHold(Squadron* squadron);
    void NotVisibleAnymore(Squadron* squadron);

    // Called by production, scripts and campaigns.
    Squadron* createSquadron(const char* typeName, uint32_t creationArg, bool dontDock, Player* owner);
    void createBatchSquadron(const char* typeName, SquadronList& out, uint32_t creationArg);
    void instantlyAndDestructivelyDockSquadron(Squadron* squadron, bool stayDocked);
    void hyperspaceInSquadron(Squadron* squadron);
    void setRallyPoint(const vector3& point);
    void setRallyObject(const EntID& object);
    // Draws the rally-point marker (the view's, ShipHold_rallyDisplay.cpp).
    void displayRallyPoint();
    void changePlayerOwner(Player* newOwner);

    // Once a tick, after the carrier's build queue.
    void update(float dt);

    Ship* m_myShip = nullptr;
    SquadronList m_squadsInHold;
    SquadronList m_squadsDocking;
    SquadronList m_squadsInterestedInDocking;
    std::vector<DockPath*> m_dockPaths;  // owned
    AutoLaunchSetting m_autoLaunch = ShipHoldLaunch;
    vector3 m_rallyPoint;
    vector3 m_rallyPointHeading;
    EntID m_rallyObject;
    bool m_uiChanged = true;
    std::vector<Squadron*> m_uiOrder;
    // The launch menu's view of the launch mode (stay docked or launch): flipped by the menu at once,
    // set from the launch mode when the toggle order is carried out. Display only, never saved.
    bool m_uiStayDocked = false;

private:
    // The squadron counts as parked in the hold (docked, not latched, empty, repaired).
    bool isParked(const Squadron* squadron) const;
    // The first order of a squadron just launched, given the rally object of this tick.
    void giveFirstOrderAfterLaunch(Squadron* squadron, Ent* rallyObject);
    // Only squadrons still on their way here stay on the docking lists.
    void refreshShipsDocking();
    // The rally point after its object; the rally object of this tick (null for none).
    Ent* updateRallyPoint();
    // Moves a docked ship's resources to its owner at the carrier's drop-off rate.
    void unloadResources(Ship* ship, float dt);
    void repairSquadron(Squadron* squadron, float dt);
    void removeFromUIOrder(const Squadron* squadron);
    // Out of the launch menu's order when a squadron leaves the hold's list by its destruction.
    class InHoldObserver : public SquadronList::Observer {
    public:
        explicit InHoldObserver(ShipHold& hold) : m_hold(hold) {}
        void Notify_Insertion(Squadron*) override {}
        void Notify_Removal(Squadron* squadron) override { m_hold.removeFromUIOrder(squadron); }

    private:
        ShipHold& m_hold;
    };
    InHoldObserver m_inHoldObserver{*this};
};
