// The salvage-capture command: boarding craft take a prize home. The craft flies to a target from
// its list, takes a latch point on it and then harvests technology from it, tows or escorts it
// (once every point is held) to a ship that accepts docking, or picks up a salvage object and
// carries it home, where its RUs are credited. The target's salvage-capture ability owns the
// target's side. The command hands the squadron to a dock command while it docks and carries on
// when the squadron makes it current again; the dock listener tells it when the craft has docked.
// Game thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "Source/Engine/Command.h"
#include "Source/Engine/EntID.h"
#include "Source/Engine/Selection.h"
#include "Source/Mathlib/vector3.h"

class Ent;
class Salvage;
class SalCapManager;
class Ship;

class SalCapCommand : public Command {
public:
    enum State : int32_t {
        Initial = 0,
        MovingToTarget = 1,
        MovingToLatchPoint = 2,
        HarvestingTech = 3,
        DetachedWithTech = 4,
        WaitForLatchPointsFull = 5,
        WaitForHoldReleased = 6,
        WaitForTargetReleased = 7,
        ReturningToDockWithTarget = 8,
        ReturningToDockWithSalvage = 9,
        HoldingTarget = 10,
        ReturningToBaseWithTarget = 11,
        ReturningToBaseWithTech = 12,
    };

    // The first target is the current one; the command joins the dock listener's list.
    SalCapCommand(Squadron* squadron, const Selection& targets, CommandOrigin origin);
    // For a load: the listener's list comes back with it.
    explicit SalCapCommand(SaveGameData* data);
    // Leaves the dock listener's list; a command that is not in it is a fatal error.
    ~SalCapCommand() override;

    bool update(float dt) override;
    // Only a new salvage capture of the same target is refused.
    bool canBeInterrupted(CommandType newType, Command* newCommand) override;
    CommandType getCommandType() const override { return COMMAND_SalCap; }
    const char* getName() const override { return "COMMAND_SalCap"; }
    bool canJoinStrikeGroup() const override { return m_State == Initial || m_State == MovingToTarget; }
    bool strikeGroupLeaveInterrupts() const override { return false; }
    Ent* getEntToNotAvoid() const override;
    Ent* getEntToNotCollideWith() const override;
    vector3 getDestinationDtrm() const override;
    vector3 getDestinationVis() const override;
    Ent* getTargetEnt() const override { return m_target.getEntPtr(); }
    void resetCommand() override;
    void cleanUpCommand() override;
    void getDebugStrings(std::vector<DebugString>& out) const override;
    // A restored command takes its place in the dock listener's list when the load gave it none.
    void postRestore(SaveGameData* data) override;

    // The target's ability reset its capturers: wait latched again.
    void dockingInterrupted();
    // From the dock listener: a ship has docked.
    void shipHasDocked(const EntID& ship, const EntID& dockedWith);

    // "SalCapCommand": the state, the target, the technology progress, the way off the target, the
    // waiting time and the candidates; then the base's chunk.
    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    const char* saveToken() const override { return "SalCapCommand"; }

    int32_t m_State = Initial;
    EntID m_target;
    std::vector<EntID> m_entsToCapture;
    float m_techHarvested = 0.0f;
    vector3 m_unLatchPoint;
    float m_timeSinceSalCapStart = 0.0f;

    // The craft's approach distance (200 when the type gives none) and its instant-grab flag.
    float approachDistance() const;
    bool instantGrab() const;
    // The first candidate still worth taking, or null.
    Ent* getBestTarget() const;

private:
    Ship* craft() const;
    bool seen(const Ent* target) const;
    void publish(int32_t kind) const;
    void moveToTarget(Ent* target);
    void moveToLatchPoint(Ent* target);
    bool latchWithTarget(Ship* target);
    bool latchWithSalvage(Salvage* salvage);
    float harvestedTech(Ship* target);
    void detachWithTechnology(Ship* target);
    bool returnWithTechnology();
    bool changeCaptureeTarget();
    void setCaptureAnimation() const;
    void shutDownCaptureeCommand(Ship* target) const;
    // The squadron hands itself to a dock command at the ship; the command waits inactive.
    void dockWith(Ship* dockShip, int32_t attempts, bool latchOverride);
    void creditSalvage(Salvage* salvage) const;
    bool paradeHome(bool salvageCapture);
};
