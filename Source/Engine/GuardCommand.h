// The guard command: a squadron escorts a list of objects, trails the first of them (the guard
// target) at a distance and attacks whatever threatens them within the guard range of its ship
// type. The guarded objects are taken in a shuffled order (deterministic stream 4). States: 0
// moving (trailing), 1 attacking (the formation runs an attack). Game thread only.
#pragma once

#include <cstdint>

#include "Source/Engine/EntID.h"
#include "Source/Engine/Selection.h"
#include "Source/Engine/TrailTargetCommand.h"

class GuardCommand : public TrailTargetCommand {
public:
    enum State : int32_t { Moving = 0, Attacking = 1 };

    GuardCommand(Squadron* squadron, const Selection& targets, CommandOrigin origin, const vector3& offset);
    explicit GuardCommand(SaveGameData* data);

    // False once the guarded list is empty.
    bool update(float dt) override;
    // A new guard order over a list holding the current guard target takes its list without
    // restarting (false); any other new command replaces the guard.
    bool canBeInterrupted(CommandType newType, Command* newCommand) override;
    CommandType getCommandType() const override { return COMMAND_Guard; }
    const char* getName() const override { return "COMMAND_Guard"; }
    // Base lines, then "GUARDSTATE_Moving" or "GUARDSTATE_Attacking".
    void getDebugStrings(std::vector<DebugString>& out) const override;
    vector3 getDestinationDtrm() const override;
    vector3 getDestinationVis() const override;
    bool strikeGroupLeaveInterrupts() const override { return false; }
    void strikeGroupLeaderIsChanging(Squadron* newLeader, bool sameBatch) override;
    // Stops the squadron's formations; moving again.
    void resetCommand() override;
    void cleanUpCommand() override;

    Ent* getTarget() const override { return m_GuardTarget.getEntPtr(); }
    // Half the formation's width + the type's extra distance + the target's radius; 0 without one.
    float getDesiredDistance() const override;
    // What the guard would attack now (the override list when one is set).
    void getTargets(Selection& out) const;
    // On a scan frame, when the squadron may attack and something threatens: the formation attacks.
    bool checkAttack();
    void setOverrideTargets(const Selection& targets) { m_overrideTargets = targets; }
    // The guard range and extra distance of the lead ship's type (0 without its record).
    float guardRange() const;
    float extraDistance() const;

    // The object of the selection a guard order takes first: the first, or null.
    static Ent* getBestTarget(Squadron* squadron, const Selection& targets);
    // Whether the object lies strictly inside the sphere (a float[4]: centre and radius).
    static bool makeInRange(const Ent* object, void* sphere);

    // "GuardCommand": the guarded list, the guard target, the state, the override targets; then the
    // trailing base's chunk.
    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    const char* saveToken() const override { return "GuardCommand"; }

    Selection m_entsToGuard;
    EntID m_GuardTarget;
    int32_t m_State = Moving;
    Selection m_overrideTargets;

private:
    bool isScanFrame() const;
    // Keeps only objects strictly within the guard range of the guard target.
    void keepInGuardRange(Selection& targets) const;
};
