// The rally-parade command: a launched squadron takes a slot of its carrier's rally-point parade
// formation and flies there once; it answers enemies in range with an attack and ends only when
// the carrier is gone. Shares its workings with ParadeCommand (ParadeCommand.cpp). Game thread only.
#pragma once

#include <cstdint>

#include "Source/Engine/Command.h"
#include "Source/Engine/DynamicPoint.h"
#include "Source/Engine/EntID.h"
#include "Source/Engine/ParadeFormation.h"
#include "Source/Mathlib/vector3.h"

class Ship;
class Squadron;

class RallyParadeCommand : public Command {
public:
    RallyParadeCommand(Squadron* squadron, const EntID& host, CommandOrigin origin);
    explicit RallyParadeCommand(SaveGameData* data);

    // Parades until the host is gone.
    bool update(float dt) override;
    // Only a new rally parade with the same host is refused (this one simply goes on).
    bool canBeInterrupted(CommandType newType, Command* newCommand) override;
    CommandType getCommandType() const override { return COMMAND_RallyParade; }
    const char* getName() const override { return "COMMAND_RallyParade"; }
    vector3 getDestinationDtrm() const override;
    vector3 getDestinationVis() const override;
    void cleanUpCommand() override;
    bool canLeaveStrikeGroup() const override { return m_regrouped; }
    bool launchGroupingAware() const override { return true; }

    Ship* getWhatWeAreParadingWith() const { return m_paradeAround.getShipPtr(); }
    // Gives up the squadron's slot (the rally point moved): the slot is released and the squadron
    // registers again and flies to its new slot at the next update.
    void unregisterParadeSpot();

    // "RallyParadeCommand": the members in their order; then the base's chunk.
    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    const char* saveToken() const override { return "RallyParadeCommand"; }

    EntID m_paradeAround;
    int32_t m_paradeState = 0;
    bool m_initial = false;
    SlotID m_slotID;
    vector3 m_offset;
    vector3 m_heading;
    DynamicPoint m_paradePoint;
    bool m_inParadePosition = false;
    bool m_regrouped = false;

private:
    bool RegisterForParade();
    void FlyToParadePosition();
};
