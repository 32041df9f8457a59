// The repair command: a squadron of repair craft picks the most deserving damaged ally of the ships
// it was given and either latches onto one of that ship's repair points and stays until the ship
// has been whole for a while, or, for types that heal by beam, attacks the damaged ships with a
// healing attack style. The health itself comes from the repaired ship's repair ability. Between
// repairs the squadron trails its best target.
//
// States: 0 start, 1 choose, 2 latching, 3 latched, 4 beam healing. Game thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "Source/Engine/EntID.h"
#include "Source/Engine/TrailTargetCommand.h"

class RepairByLatchingCommandStaticInfo;
class Ship;

class RepairByLatchingCommand : public TrailTargetCommand {
public:
    enum State : int32_t { Start = 0, Choose = 1, Latching = 2, Latched = 3, BeamHealing = 4 };

    // The named ships that can be repaired this way, less the squadron's own lead ship.
    RepairByLatchingCommand(Squadron* squadron, const Selection& targets, CommandOrigin origin, const vector3& offset);
    explicit RepairByLatchingCommand(SaveGameData* data);

    // False once there is nothing left to repair.
    bool update(float dt) override;
    // A new repair order naming the current target hands over its ships and keeps this command
    // (false); anything else replaces it.
    bool canBeInterrupted(CommandType newType, Command* newCommand) override;
    bool canJoinStrikeGroup() const override { return m_State < Latching; }
    bool strikeGroupLeaveInterrupts() const override { return false; }
    CommandType getCommandType() const override { return COMMAND_Repair; }
    const char* getName() const override { return "COMMAND_Repair"; }
    void resetCommand() override;
    void cleanUpCommand() override;
    vector3 getDestinationDtrm() const override;
    vector3 getDestinationVis() const override;
    Ent* getEntToNotAvoid() const override;
    Ent* getEntToNotCollideWith() const override;

    Ent* getTarget() const override;
    float getDesiredDistance() const override;

    // The most deserving of the named ships (after dropping those no longer allied or repairable);
    // without one, the current target while it is healable.
    Ent* getBestTarget();
    // The named ships below full health.
    void getRepairableTargets(Selection& out) const;
    // The best target made current when it is healable; else none.
    Ship* updateCurrentTarget();
    // Takes a latch slot on the ship for the lead ship and registers its interest; false (and no
    // current target) when the ship has no slot for it.
    bool setCurrentTarget(Ship* ship);
    // A beam healer's target: registered with it as setCurrentTarget does, the target even when
    // it offers no point; none clears it.
    void takeBeamTarget(Ship* ship);
    // Lets go of the current target and sends the formation to idle where it is.
    void unLatch();
    bool needHealing() const;
    bool isBeamHealing() const;
    Ship* currentTarget() const { return m_currentTarget.getShipPtr(); }

    // The object of the selection the squadron's lead ship would repair first, or null.
    static Ent* getBestTarget(Squadron* squadron, const Selection& targets);
    // A ship with a repair ability whose dock family the repairer type's rate does not exclude
    // (any such ship without type data).
    static bool canLatchRepair(const Ent* object, void* staticInfo);
    static bool isHealable(const Ent* object, void* = nullptr);

    // "RepairByLatchingCommand": the current target, the named targets, the state, the time whole;
    // then the trailing base's chunk.
    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    const char* saveToken() const override { return "RepairByLatchingCommand"; }

    EntID m_currentTarget;
    std::vector<EntID> m_targets;
    int32_t m_State = Start;
    float m_timeSinceDamage = 0.0f;

private:
    // The most deserving named ship without changing anything; the ships still eligible go to
    // `kept` when given.
    Ent* chooseBest(std::vector<EntID>* kept) const;
    const RepairByLatchingCommandStaticInfo* repairData() const;
    Ship* lead() const;
    void leaveStrikeGroup();
    void endRepairAnimation() const;
};
