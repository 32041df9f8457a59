// A legacy ship's side of being captured: capturing craft register with it and latch on; while at
// least one is latched a progress climbs each tick by the type's progress per tick times a modifier
// (the ship's damage, its CAPTURE multiplier and the number latched, within the tuning's limits).
// The capture points are held through a latch-point registry. Past the tuning's immobilised progress the ship's controller is off. At 1 the ship's squadron goes
// to the first capturer's player when that player has unit caps left; otherwise the ship stays and
// is disabled for the tuning's disable time. Saved with its ship; game thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "Source/Engine/EntID.h"
#include "Source/Engine/LatchPointManager.h"
#include "Source/Engine/Saveable.h"

class CaptureStatic;
class Player;
class Ship;

class CaptureManager : public SaveObject {
public:
    // The most capturers a ship takes: its capture points run from 0 to 19.
    static constexpr uint32_t kMostCapturers = 20;

    explicit CaptureManager(Ship* ship);
    explicit CaptureManager(SaveGameData* data);

    const CaptureStatic* getStaticData() const;
    // 0.1 / the capture time (0 without data or time).
    float getProgressPerUpdate() const;
    // The ship's top-speed factor while capturers are registered (1 without data).
    float getSpeedFactor() const;

    // The capturers, in the order they came: a ship registers, then latches once it is at its
    // point. Registering fails when the ship is there already or every point is taken; a type with
    // capture points gives the ship the nearest free one (the lowest index of equals), one without
    // takes up to kMostCapturers ships at its centre.
    bool registerShip(Ship* ship);
    bool latchShip(Ship* ship);
    void unRegisterShip(Ship* ship);
    bool isShipRegistered(const Ship* ship) const;
    bool isShipLatched(const Ship* ship) const;
    int32_t registeredCount() const { return static_cast<int32_t>(m_capturingShips.size()); }
    // How many more capturers may register: the type's capture points (kMostCapturers without
    // any, never more) less those registered.
    uint32_t freeCapturePoints() const;
    // The registered capturers that are latched and still alive.
    int32_t latchedCount() const;
    // Lets go of every capturer.
    void detatchAll();
    // The capture point the ship holds; null without one.
    const LatchManager::LatchPoint* getPointFor(const Ship* ship) const { return m_latchPoints.getPointFor(ship); }

    void update(float dt);
    // From the ship's multiplier-and-ability step: the speed factor and the abilities withdrawn while
    // capturers are registered or the ship is disabled.
    void applyCaptureSlowDown();
    // The factor of one tick's progress with n latched capturers, within the tuning's limits.
    float progressModifier(int32_t latched) const;
    // The ship's squadron goes to the player, idle.
    void setSquadronOwner(Player* player);
    float getCaptureProgress() const { return m_captureProgess; }

    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    void postRestore() override;
    const char* saveToken() const override { return "CaptureManager"; }
    bool isDeterministic() const override { return true; }

    EntID m_managedShip;
    float m_captureProgess = 0.0f;
    // 0 not capturable, 1 capturable, 2 capturable also when not hostile (mission scripts).
    int32_t m_activationState = 1;
    // Seconds the ship stays disabled after a capture that left it with its owner.
    float m_disabledTime = 0.0f;
    bool m_captureAlwaysDisables = false;
    // The registered capturers in the order they came, and which of them are latched.
    std::vector<EntID> m_capturingShips;
    std::vector<bool> m_latched;
    // The capturers as saved: their ids in order (0 after the last) and the latched ones' bits.
    uint32_t m_savedCapturers[kMostCapturers] = {};
    uint32_t m_savedLatched = 0;
    // The capture points' holders as saved.
    std::vector<EntID> m_savedSlots;

private:
    // Drops the capturers that have left the simulation.
    void updateLatchers();
    void completeCapture();

    LatchPointManager m_latchPoints{nullptr};

};
