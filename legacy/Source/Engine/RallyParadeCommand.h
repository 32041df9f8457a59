// The legacy rally parade: a launched squadron takes a slot of its carrier's rally-point parade
// formation, flies there once and holds its place, answering retaliation targets; it ends only
// when the carrier is gone. It reports the parade's command type, as every legacy parade does.
// Its workings are shared with ParadeCommand (ParadeCommand.cpp). Game thread only.
#pragma once

#include <cstdint>

#include "Source/Engine/Command.h"
#include "Source/Engine/DynamicPoint.h"
#include "Source/Engine/EntID.h"
#include "Source/Engine/ParadeFormation.h"
#include "Source/Mathlib/vector3.h"

class Ship;

class RallyParadeCommand : public Command {
public:
    RallyParadeCommand(Squadron* squadron, const EntID& carrier, CommandOrigin origin);
    explicit RallyParadeCommand(SaveGameData* data);

    bool update(float dt) override;
    const char* getName() const override { return "COMMAND_RallyParade"; }
    const char* saveToken() const override { return "RallyParadeCommand"; }
    // Gives the rally slot back.
    void cleanUpCommand() override;

    Ship* getWhatWeAreParadingWith() const;
    // Gives up the slot (the rally point moved): the squadron registers again and flies to its new
    // slot at the next update.
    void unregisterParadeSpot();

    // Reserves the slot in the carrier's rally-point parade formation; false when the carrier is
    // gone or has none (reported).
    bool RegisterForParade();
    void FlyToParadePosition();

    EntID m_paradeAround;
    int32_t m_paradeState = 0;
    bool m_initial = false;
    DynamicPoint m_paradePoint;
    vector3 m_offset;
    vector3 m_heading;
    SlotID m_slotID;

protected:
    bool saveOwn(SaveGameData* data, SaveType type) override;
    bool restoreOwn(SaveGameData* data) override;
};
