// A legacy carrier's hold: squadrons that finish docking come in, are kept at the carrier's
// position, relieved of their resources, repaired one ship at a time and brought back to full
// strength, then parked or launched again towards the carrier's rally point, whose first order
// the hold gives them. It owns the carrier's live dock and launch paths (one per static path of
// the type, same index) and makes new squadrons inside the carrier. The hold data, the paths and
// which one suits a squadron, the docking lists, the unloading, the rally point's step and the
// launch order are both editions' (ShipHold_paths.cpp, ShipHold_docking.cpp, ShipHold_unload.cpp,
// ShipHold_rally.cpp, ShipHold_launchOrder.cpp).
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

// 0 launch at once, 1 park where the places and families allow, 2 keep in the hold.
enum AutoLaunchSetting : int32_t { ShipHoldLaunch = 0, ShipHoldStayDockedUpToLimit = 1, ShipHoldStayDockedAlways = 2 };

class ShipHold : public SaveObject {
public:
    // One live path per static path of the carrier's type; the carrier is the rally object.
    ShipHold(Ship* ship, const ShipHoldStatic* statics);
    explicit ShipHold(SaveGameData* data);
    ShipHold(const ShipHold&) = delete;
    ShipHold& operator=(const ShipHold&) = delete;
    // Deletes the live paths; a squadron with a ship latched to the carrier is let go and idles,
    // the ships of every other squadron inside die with the carrier.
    ~ShipHold() override;

    // A squadron that finished docking comes inside (or retires, when it came for that); its
    // dock command must wait the tuning's minimum docking time, unless every place is taken.
    void addToHold(Squadron* squadron);
    // The squadrons inside that are docked, not on a latch path, empty and whole.
    uint32_t getParkingUsage() const;
    // Once a tick from the carrier's managers: the docking lists, the rally point, then the
    // squadrons inside from the last to the first (kept in place, unloaded, one repaired, the
    // launch decided and the first order given).
    void update(float dt);
    // Repairs the squadron's first damaged ship; once every ship is whole, a squadron short of its
    // type's SquadronSize gets one new ship at health 0.1. Always false.
    bool repairSquadron(Squadron* squadron, float dt);
    // A squadron of `count` ships of the type (0: a full one) for the carrier's owner, docked
    // inside when the carrier has a launch path for it, else brought in by hyperspace beside it.
    Squadron* createSquadron(const char* shipType, uint32_t count);
    // Inside at once; without a dock path, a launch path, or with a latch launch path for a
    // squadron that does not latch, traced and nothing changes.
    void instantlyAndDestructivelyDockSquadron(Squadron* squadron, bool stayDocked);

    // Chunk "ShipHold" (nine members, below, in order). After a restore the paths are bound to
    // the carrier type's static paths by index and the launch order is rebuilt.
    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    void postRestore() override;
    const char* saveToken() const override { return "ShipHold"; }
    bool isDeterministic() const override { return true; }

    // What the dock and launch commands, orders and scripts call, as in the other edition.
    const ShipHoldStatic* getShipHoldStatic() const;
    DockPath* getDockLaunchPath(uint32_t index) const;
    const DockPathStatic* getPathFor(const Squadron* squadron, PathType type, bool preferLatch) const;
    // By the squadron's first ship's dock family.
    int32_t getPathIndexFor(const Squadron* squadron, PathType type, bool preferLatch) const;
    int32_t getPathIndexForFamily(int32_t family, PathType type, bool preferLatch) const;
    uint32_t getNumPathsFor(const Ent* ent, bool docking) const;
    // The carrier can use AcceptDocking and allows passive actions.
    bool shipHoldCanAcceptNewDockLaunchRequests() const;
    void registerDockingSquadron(Squadron* squadron);
    void removeLaunchingSquadronFromHold(Squadron* squadron);
    void hyperspaceInSquadron(Squadron* squadron);
    void setRallyPoint(const vector3& point);
    void setRallyObject(const EntID& object);
    // The new owner's: the squadrons inside are launched.
    void changePlayerOwner(Player* newOwner);
    const vector3& getRallyPoint() const { return m_rallyPoint; }
    const vector3& getRallyPointHeading() const { return m_rallyPointHeading; }
    const EntID& getRallyObject() const { return m_rallyObject; }
    // The rally point's marker, when the overlay shows it for this carrier (drawing only: the
    // interface's frame calls it).
    void displayRallyPoint();
    AutoLaunchSetting getAutoLaunch() const { return m_autoLaunch; }
    void setAutoLaunch(AutoLaunchSetting setting) { m_autoLaunch = setting; }
    const std::vector<Squadron*>& getUIOrder() const { return m_uiOrder; }
    // A squadron about to launch leaves the hold's list at once, before its launch order runs.
    void NotVisibleAnymore(Squadron* squadron);
    // Whether the squadrons inside changed since the last call (clears the mark).
    bool UIChangedSinceLastView();

    // Saved, in this order.
    Ship* m_myShip = nullptr;
    std::vector<DockPath*> m_dockPaths;  // owned
    AutoLaunchSetting m_autoLaunch = ShipHoldLaunch;
    SquadronList m_squadsInHold;
    SquadronList m_squadsDocking;
    vector3 m_rallyPoint;
    vector3 m_rallyPointHeading;
    EntID m_rallyObject;
    SquadronList m_squadsInterestedInDocking;
    // Not saved: the launch order, its changed mark, the launch mode as restored.
    std::vector<Squadron*> m_uiOrder;
    bool m_uiChanged = true;
    AutoLaunchSetting m_restoredAutoLaunch = ShipHoldLaunch;

private:
    void refreshShipsDocking();
    // The rally point after its object; the rally object of this tick (null for none).
    Ent* updateRallyPoint();
    void unloadResources(Ship* ship, float dt);
    bool launchesThisTick(Squadron* squadron, bool canAccept, bool unloading, bool needsRepair) const;
    // The first order of a squadron just launched, given this tick's rally object.
    void giveRallyOrder(Squadron* squadron, Ent* rallyObject);
    void removeFromUIOrder(const Squadron* squadron);
    // Out of the launch order when a squadron leaves the hold's list by its destruction.
    struct InHoldObserver : SquadronList::Observer {
        explicit InHoldObserver(ShipHold& hold) : m_hold(hold) {}
        void Notify_Insertion(Squadron*) override {}
        void Notify_Removal(Squadron* squadron) override { m_hold.removeFromUIOrder(squadron); }
        ShipHold& m_hold;
    };
    InHoldObserver m_inHoldObserver{*this};
};
