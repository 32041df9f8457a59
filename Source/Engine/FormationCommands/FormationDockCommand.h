// The formation's dock and launch commands: flying a formation point by point along one of its
// carrier's dock paths, into the carrier (dock) or out of it (launch), riding the carrier's door
// animation where the path has one. Dock: 0 fly to the point, 1 flying, 2 riding the closing
// door; it ends with the ships inside the carrier, or latched to its hull on a latch path.
// Launch: 0 start, 1 riding the opening door, 2 fly to the point, 3 flying; it ends flying clear
// of the carrier. Both finish at once when the carrier or the path is gone. Game thread only.
#pragma once

#include <cstdint>
#include <functional>

#include "Source/Engine/EntID.h"
#include "Source/Engine/FormationCommands/FormationCommand.h"
#include "Source/Mathlib/vector3.h"

class DockPathPoint;
class DockPathPointStatic;
class DockPathStatic;
class FormationTargetInfo;

class FormationDockCommand : public FormationCommand {
public:
    FormationDockCommand(Formation* formation, Ship* carrier, uint32_t path);
    explicit FormationDockCommand(SaveGameData* data) : FormationCommand(data) {}
    int32_t update(float dt) override;
    Type getType() const override { return Dock; }
    Ent* getEntToNotAvoid() const override { return m_dockWith.getEntPtr(); }
    Ent* getEntToNotCollideWith() const override { return m_dockWith.getEntPtr(); }
    // Ends a docking: out of the world (or latched to the hull on a latch path).
    void putFormationInsideDockShip();
    // The flight to one point of a path as a point on the carrier, held still relative to it, and
    // whether the formation is there (within the point's tolerance; turned too where it asks).
    static FormationTargetInfo PointTarget(const Ship* carrier, const DockPathPointStatic& point);
    static bool Arrived(const Formation* formation, const DockPathPointStatic& point);
    // One step of the flight to a path point: state 0 sets out (the flight adjusted by `adjust`
    // first) and becomes 1; state 1 waits to arrive. True on the step it arrives, the state back
    // at 0.
    static bool ReachPathPoint(Formation* formation, const Ship* carrier, const DockPathPointStatic& point,
                               int32_t& state, const std::function<void(FormationTargetInfo&)>& adjust = {});
    uint32_t getCurrentPointIndex() const { return m_currentDockPointID; }

    // "FormationDockCommand": the carrier, the path, the point, the state and the animation's
    // last sampled position; then the base's chunk.
    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    const char* saveToken() const override { return "FormationDockCommand"; }

    EntID m_dockWith;
    uint32_t m_dockPathID = 0;
    uint32_t m_currentDockPointID = 1;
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
    // Path finding unless the lead ship's avoidance family outranks the tuning's
    // familyDontAvoidOnLaunch (always with no lead ship).
    bool NeedsToDoPathfinding() const;
    // The static point and the carrier's live point of that path; false when any is missing.
    static bool GetPathPoint(Ship* carrier, uint32_t path, uint32_t point, const DockPathPointStatic** outStatic,
                             DockPathPoint** outPoint);
    // Forgets the cached priority (a new family list).
    static void resetCachedPriority() { s_familyDontAvoidOnLaunchPriority = 0; }

    // "FormationLaunchCommand": as the dock command's.
    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    const char* saveToken() const override { return "FormationLaunchCommand"; }

    EntID m_launchFrom;
    uint32_t m_launchPathID = 0;
    uint32_t m_currentLaunchPointID = 1;
    int32_t m_movementState = 0;
    vector3 m_referencePosition;

private:
    void flyClear(Ship* carrier, const DockPathStatic* path);
    static int32_t s_familyDontAvoidOnLaunchPriority;
};
