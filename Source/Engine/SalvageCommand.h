// The salvage command: a salvage ship latches onto a ship that can be salvaged, lifts it off, tows
// it to the nearest ship that accepts docking (the squadron hands itself to a dock command and
// carries on when it is current again) and then parades there. Game thread only.
#pragma once

#include <cstdint>

#include "Source/Engine/Command.h"
#include "Source/Engine/EntID.h"

class Ship;

class SalvageCommand : public Command {
public:
    enum State : int32_t { Start = 0, MovingToTarget = 1, Latching = 2, Docking = 3 };

    SalvageCommand(Squadron* squadron, const EntID& target, CommandOrigin origin);
    explicit SalvageCommand(SaveGameData* data);

    bool update(float dt) override;
    // Only a new salvage of the same target is refused.
    bool canBeInterrupted(CommandType newType, Command* newCommand) override;
    CommandType getCommandType() const override { return COMMAND_Salvage; }
    const char* getName() const override { return "COMMAND_Salvage"; }
    Ent* getEntToNotAvoid() const override;
    Ent* getEntToNotCollideWith() const override { return getEntToNotAvoid(); }
    vector3 getDestinationDtrm() const override;
    vector3 getDestinationVis() const override;
    Ent* getTargetEnt() const override { return m_target.getEntPtr(); }
    void resetCommand() override;
    void cleanUpCommand() override;

    // "SalvageCommand": the state and the target; then the base's chunk.
    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    const char* saveToken() const override { return "SalvageCommand"; }

    int32_t m_State = Start;
    EntID m_target;

    float approachDistance() const;

private:
    Ship* lead() const;
    void endAnimation() const;
    bool latchWithTarget(Ship* target);
};
