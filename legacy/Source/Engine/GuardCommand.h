// A legacy squadron's guard command: the squadron trails the first of the objects it guards and
// attacks whatever threatens them (or itself), breaking into micro formations for the fight; it
// goes back to guarding once nothing is left to fight, or once it has drifted beyond the guard
// radius while none of its ships is under attack. When the guarded object dies the next one is
// guarded. Game thread only; the guarded objects are shuffled once, from the commands stream.
#pragma once

#include <cstdint>

#include "Source/Engine/EntID.h"
#include "Source/Engine/Selection.h"
#include "Source/Engine/TrailTargetCommand.h"

class GuardCommandStaticInfo;

class GuardCommand : public TrailTargetCommand {
public:
    enum State : int32_t { Guarding = 0, Attacking = 1 };
    // The guard radius and distance without tuning.
    static constexpr float kDefaultRadius = 3000.0f;
    static constexpr float kDefaultDistance = 50.0f;

    GuardCommand(Squadron* squadron, const Selection& objects, CommandOrigin origin, const vector3& offset);
    explicit GuardCommand(SaveGameData* data) : TrailTargetCommand(data) {}

    CommandType getCommandType() const override { return LCOMMAND_Guard; }
    const char* getName() const override { return "GuardCommand"; }
    const char* saveToken() const override { return "GuardCommand"; }

    bool update(float dt) override;
    // A new guard order that names the guarded object only replaces the list (false).
    bool canBeInterrupted(CommandType newType, Command* newCommand) override;
    // Only the framework's clean-up: the formations are left as they fly.
    void cleanUpCommand() override { Command::cleanUpCommand(); }
    void resetCommand() override;
    vector3 getDestinationDtrm() const override;
    vector3 getDestinationVis() const override;

    Ent* getTarget() const override { return m_GuardTarget.getEntPtr(); }
    float getDesiredDistance() const override;

    // Starts the fight when the scan finds threats: peels the squadron into micro formations that
    // all attack them.
    bool checkAttack();
    // The threats: attackers of friends in retaliation range near the guarded object, of our own
    // ships, of the guarded ships, and their attack commands' targets.
    void getTargets(Selection& out) const;

    // The live object of the selection nearest the squadron (the order feedback's pick), or null.
    static Ent* getBestTarget(Squadron* squadron, const Selection& targets);

    float guardRadius() const;
    float guardDistance() const;

    // ---- Saved members ("GuardCommand") ----
    Selection m_entsToGuard;
    EntID m_GuardTarget;
    int32_t m_State = Guarding;

protected:
    bool saveOwn(SaveGameData* data, SaveType type) override;
    bool restoreOwn(SaveGameData* data) override;

private:
    // Whether this frame is the squadron's scanning frame.
    bool scanningFrame() const;
};
