// The parade command: a squadron takes a slot of a host ship's parade formation and keeps station
// there, following the host; it answers enemies in range with an attack and returns to its strike
// group's layout once its batch has arrived. The rally variant (RallyParadeCommand.h) does the
// same round the host's rally point.
//
// Commands refer to the host by handle; the slot is reserved at registration (shared within a
// strike group) and released at clean-up. Game thread only.
#pragma once

#include "Source/Engine/Command.h"
#include "Source/Engine/DynamicPoint.h"
#include "Source/Engine/EntID.h"
#include "Source/Engine/ParadeFormation.h"
#include "Source/Mathlib/vector3.h"

class Ship;

class ParadeCommand : public Command {
public:
    // 0 orders and automatic parades, 1 squadrons arriving by hyperspace, 2 scripts placing ships at
    // once.
    enum ParadeMode : int32_t { PM_Normal = 0, PM_HyperspaceIn = 1, PM_Instant = 2 };
    // 0 new, 1 registering, 2 registered (flying or holding); the host could give no slot (a fatal
    // report said why): the command ends instead of asking again every tick.
    enum ParadeState : int32_t { PS_New = 0, PS_Registering = 1, PS_Registered = 2, PS_NoSlot = 3 };

    // Without a host the nearest ship the lead ship may parade round is chosen; modes other than 0
    // try to place the squadron at its slot at once.
    ParadeCommand(Squadron* squadron, const EntID& host, ParadeMode mode, CommandOrigin origin);
    explicit ParadeCommand(SaveGameData* data);

    bool update(float dt) override;
    // Only a new parade with the same host and mode is refused (this one simply goes on).
    bool canBeInterrupted(CommandType newType, Command* newCommand) override;
    CommandType getCommandType() const override { return COMMAND_Parade; }
    const char* getName() const override { return "COMMAND_Parade"; }
    vector3 getDestinationDtrm() const override;
    vector3 getDestinationVis() const override;
    // Releases the slot and restores the strike-group layout.
    void cleanUpCommand() override;
    bool allowPassiveActions() const override { return m_paradeMode != PM_HyperspaceIn; }
    bool canLeaveStrikeGroup() const override { return m_regrouped; }
    bool launchGroupingAware() const override { return true; }

    Ship* getWhatWeAreParadingWith() const { return m_paradeAround.getShipPtr(); }
    bool isInParadePosition() const { return m_inParadePosition; }

    // The nearest ship of the same owner, with a squadron and a parade formation and of another
    // type, that does not itself parade round `ship`; null when none.
    static Ship* getClosestShipToParadeWith(Ship* ship);

    // "ParadeCommand": the members in their order; then the base's chunk.
    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    const char* saveToken() const override { return "ParadeCommand"; }

    EntID m_paradeAround;
    int32_t m_paradeState = PS_New;
    bool m_initial = false;
    SlotID m_slotID;
    vector3 m_offset;
    vector3 m_heading;
    DynamicPoint m_paradePoint;
    int32_t m_paradeMode = PM_Normal;
    bool m_inParadePosition = false;
    bool m_regrouped = false;

private:
    bool warpToParadeSpot(int32_t mode);
    bool RegisterForParade();
    bool FlyToParadePosition();
};
