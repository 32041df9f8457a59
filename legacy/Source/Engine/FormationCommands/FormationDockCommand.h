// The legacy formation's dock and launch commands: flying a formation point by point along one of
// its dock ship's paths, into the ship (dock) or out of it (launch). Dock: 0 fly to the point,
// 1 flying, 2 riding the dock ship's closing animation on an animated path; it ends with the ships
// inside the dock ship, or latched to its hull on a path that keeps them there. Launch: 0 fly to
// the point, 1 flying; it ends at the path's last point. Both finish at once when the dock ship is
// gone, dead or not a ship. Game thread only.
#pragma once

#include <cstdint>

#include "Source/Engine/EntID.h"
#include "Source/Engine/FormationCommands/FormationCommand.h"
#include "Source/Mathlib/vector3.h"

class DockPathStatic;

class FormationDockCommand : public FormationCommand {
public:
    FormationDockCommand(Formation* formation, Ship* carrier, uint32_t path);
    explicit FormationDockCommand(SaveGameData* data) : FormationCommand(data) {}
    int32_t update(float dt) override;
    Type getType() const override { return Dock; }
    Ent* getEntToNotAvoid() const override { return m_dockWith.getEntPtr(); }
    Ent* getEntToNotCollideWith() const override { return m_dockWith.getEntPtr(); }
    // Ends a docking: latched, visible, at the path's last point on a path that keeps ships there,
    // otherwise asleep inside the dock ship.
    void putFormationInsideDockShip();
    uint32_t getCurrentPointIndex() const { return m_currentDockPointID; }

    // "FormationDockCommand": the dock ship, the path, the point, the state and the animation's
    // last sampled position; then the base's chunk.
    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    const char* saveToken() const override { return "FormationDockCommand"; }

    EntID m_dockWith;
    uint32_t m_dockPathID = 0;
    uint32_t m_currentDockPointID = 0;
    int32_t m_movementState = 0;
    vector3 m_referencePosition;
};

class FormationLaunchCommand : public FormationCommand {
public:
    FormationLaunchCommand(Formation* formation, Ship* carrier, uint32_t path);
    explicit FormationLaunchCommand(SaveGameData* data) : FormationCommand(data) {}
    int32_t update(float dt) override;
    Type getType() const override { return Launch; }
    Ent* getEntToNotAvoid() const override { return m_launchFrom.getEntPtr(); }
    Ent* getEntToNotCollideWith() const override { return m_launchFrom.getEntPtr(); }
    uint32_t getCurrentPointIndex() const { return m_currentLaunchPointID; }
    // Path finding for a formation without ships, or whose first ship's avoidance family ranks no
    // higher than the tuning's familyDontAvoidOnLaunch (looked up once; a missing family is
    // reported and asked again next time).
    bool NeedsToDoPathfinding() const;
    // Forgets the looked-up priority (a new family list or tuning).
    static void resetCachedPriority() { s_priorityKnown = false; }

    // "FormationLaunchCommand": as the dock command's.
    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    const char* saveToken() const override { return "FormationLaunchCommand"; }

    EntID m_launchFrom;
    uint32_t m_launchPathID = 0;
    uint32_t m_currentLaunchPointID = 0;
    int32_t m_movementState = 0;
    vector3 m_referencePosition;

private:
    static int32_t s_familyDontAvoidOnLaunchPriority;
    static bool s_priorityKnown;
};
