// A capturable ship's side of capture by boarding: boarding craft running the capture command
// register with it and latch onto its capture points; while they are latched a capture progress
// rises, faster with more boarders and slower the more damaged the ship is, until the ship changes
// sides (or, without a unit cap left for the capturing player, is only disabled for a while). The
// ship flies at its type's speed factor while boarders are registered. Game thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "Source/Engine/LatchPointManager.h"
#include "Source/Engine/ShipStatic.h"

class Player;
class Ship;

// The ability's data on the ship type ("CanBeCaptured": capture time, speed factor, then the
// latch-point list and capacity).
using CaptureStatic = ShipStatic::LatchPointData;

class CaptureManager : public LatchPointManager {
public:
    // Its points are the type's capture points.
    explicit CaptureManager(Ship* ship);
    explicit CaptureManager(SaveGameData* data);
    // The type's points after a load.
    void rebind(Ship* ship);

    const CaptureStatic* getStaticData() const;
    // 0.1 / the capture time (0 without data).
    float getProgressPerUpdate() const;
    // The ship's top-speed factor while boarders are registered (1 without data).
    float getSpeedFactor() const;

    void update(float dt) override;
    // From the ship's multiplier-and-ability step: the speed factor and the abilities unavailable
    // while boarded or disabled.
    void applyCaptureSlowDown();
    // Progress above 0 and a boarder registered.
    bool isBeingCaptured() const;
    float getCaptureProgress() const { return m_captureProgess; }
    // The ship's squadron goes to the player, idle, with its last home where the ship is.
    void setSquadronOwner(Player* player);
    // The factor of one tick's progress with n latched boarders (the CAPTURE multiplier, the
    // ship's health and the crew), within the tuning's limits.
    float progressModifier(int32_t latched) const;

    // "CaptureManager": the fields below; then the base's record.
    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    const char* saveToken() const override { return "CaptureManager"; }

    float m_captureProgess = 0.0f;
    // 0 not capturable, 1 capturable, 2 capturable also when not hostile (mission scripts).
    int32_t m_activationState = 1;
    // Seconds the ship stays disabled after a capture that did not change its owner.
    float m_disabledTime = 0.0f;
    bool m_captureAlwaysDisables = false;

    static std::vector<LatchPoint> PointsOf(const Ship* ship);

private:
    void updateCaptureProgress(float amount);
    void enableController(bool on) const;

    static const SaveData s_rows[4];
};
