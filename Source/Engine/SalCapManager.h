// A ship's side of salvage capture: boarding craft running the salvage-capture command latch onto
// its capture points; the ship is stopped and disarmed, towed to one of the craft's carriers and
// changes owner when it has docked there. An abandoned ship that carries technology is harvested
// instead: while craft are latched its harvest progress rises to 1.
//
// The craft drive the states through the operations below; the manager's own update carries the
// ship home, hands it over and cleans up. A dock listener tells every live manager when a ship
// docks. Game thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "Source/Engine/EntID.h"
#include "Source/Engine/LatchPointManager.h"
#include "Source/Engine/ShipStatic.h"

class Player;
class Ship;

// The ability's data on the ship type, from "CanBeSalvageCaptured" (time, a second factor, always
// capturable, dock with capturer, all points required) or "CanHaveTechHarvested" (technology name,
// amount, time, all points required).
using SalCapStatic = ShipStatic::LatchPointData;

class SalCapManager : public LatchPointManager {
public:
    enum SalCapState : int32_t {
        Idle = 0,
        Latching = 1,
        Waiting = 2,
        HarvestingTech = 3,
        ReturningToBase = 4,
        CapturerDocking = 5,
        Held = 6,
        CaptureDocking = 7,
        Finished = 8,
        Released = 9,
    };

    // Its points are the type's capture points; the manager joins the dock listener.
    explicit SalCapManager(Ship* ship);
    // For a load: the ship and the points come back with rebind.
    SalCapManager();
    explicit SalCapManager(SaveGameData* data);
    ~SalCapManager() override;
    // The type's points after a load (the slots read are kept while they match), and a place in
    // the dock listener's list when the load did not give it one.
    void rebind(Ship* ship);

    const SalCapStatic* getStaticData() const;
    // 0.1 / the type's time (0 without data).
    float getProgressPerUpdate() const;
    float getTechnologyAmount() const;
    // Null when the type names none.
    const char* getTechnologyName() const;
    bool alwaysCapturable() const;
    bool dockWithCapturer() const;
    bool allLatchPointsRequired() const;

    void update(float dt) override;
    // From the ship's multiplier-and-ability step: the abilities unavailable this tick and the
    // speed of the ship or its towing craft.
    void applySalCapSlowDown();
    void setSalvageCapturingState(int32_t state);
    void finishSalvageCapture(Ship* carrier);
    void handleCaptureRelease();
    // Whether the ship stays without orders and abilities once captured (mission scripts set it;
    // a capture that keeps the ship held sets it too).
    static void setInactiveWhenCaptured(Ship& ship, bool on);
    static bool isInactiveWhenCaptured(const Ship& ship);
    // From the listener: a ship has docked.
    void shipHasDocked(const EntID& docked, const EntID& carrier);
    int32_t getState() const { return m_state; }

    // "SalCapManager": the fields below; then the base's record.
    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    const char* saveToken() const override { return "SalCapManager"; }

    float m_techHarvestProgress = 0.0f;
    int32_t m_activationState = 1;
    float m_disabledTime = 0.0f;
    bool m_salCapAlwaysDisables = false;
    bool m_targetHandedOff = false;
    int32_t m_state = Idle;
    EntID m_captureShip;
    uint16_t m_dockState = 0;

    static std::vector<LatchPoint> PointsOf(const Ship* ship);

private:
    void enableController(bool on) const;
    void changeOwner(Player* newOwner, const Ship* capturer);
    void updateTechHarvestProgress(float amount);
    void updateCapturerReturnToBase();
    void startCaptureDocking(Ship* carrier);
    void updateCaptureDocking();
    void updateCapturerDockingProgress();
    void updateCaptureHeld();
    void cleanupSalvageCapture(bool detach);
    void resetSalvageCapture();
    void resetRegisteredShips();
    void unlinkHeldShip();
    void putToSleep();
    void setLastHome() const;
    Ship* firstCapturer() const;

    static const SaveData s_rows[8];
};
