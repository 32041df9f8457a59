// A legacy squadron's salvage: its salvage ship approaches a ship that can be salvaged, takes one
// of its salvage points and latches on, then takes it in tow and docks with the nearest ship that
// accepts it (the squadron hands itself to a dock command and carries on when it is current
// again), and parades round that ship. While latching on or towing, the squadron neither avoids
// nor collides with what it tows. Game thread only.
#pragma once

#include <cstdint>

#include "Source/Engine/Command.h"

class Formation;
class Ship;

class SalvageCommand : public Command {
public:
    enum State : int32_t { Start = 0, Approaching = 1, LatchingOn = 2, Towing = 3 };
    // The approach distance of a type without its own command record.
    static constexpr float kDefaultApproachDistance = 200.0f;

    SalvageCommand(Squadron* squadron, const EntID& target, CommandOrigin origin);
    explicit SalvageCommand(SaveGameData* data) : Command(LCOMMAND_Salvage, data) {}

    CommandType getCommandType() const override { return LCOMMAND_Salvage; }
    const char* getName() const override { return "COMMAND_Salvage"; }
    const char* saveToken() const override { return "SalvageCommand"; }

    bool update(float dt) override;
    // Only a new salvage of the same target is refused.
    bool canBeInterrupted(CommandType newType, Command* newCommand) override;
    void resetCommand() override;
    void cleanUpCommand() override;
    // The target while latching on or towing, else nothing.
    Ent* getEntToNotAvoid() const override;
    Ent* getEntToNotCollideWith() const override { return getEntToNotAvoid(); }
    vector3 getDestinationDtrm() const override;
    vector3 getDestinationVis() const override;

    // The type's approach distance (200 without its record).
    float approachDistance() const;
    State getState() const { return static_cast<State>(m_State); }
    const EntID& getTarget() const { return m_target; }

    int32_t m_State = Start;
    EntID m_target;

protected:
    bool saveOwn(SaveGameData* data, SaveType type) override;
    bool restoreOwn(SaveGameData* data) override;

private:
    Ship* firstShip() const;
    Formation* firstFormation() const;
    // The salvager lets go of the target's point and the target hangs from the salvager instead;
    // then the squadron docks with the nearest ship that takes it. False when nothing takes it.
    bool takeInTow(Ship* target);
};
