// The legacy parade commands. A parade: a squadron takes a slot of a ship's parade formation and
// keeps station there, following the ship, and answers retaliation targets with an attack; it ends
// once the ship it parades round is gone, docks, retires, or jumps away; a ship that cannot move
// freely flies to its slot once and is done. A rally parade: a launched squadron takes a slot of
// its carrier's rally-point parade formation, flies there once and holds its place, answering
// retaliation targets; it ends only when the carrier is gone. Both report the parade's command
// type, as every legacy parade does, and share their workings (ParadeCommand.cpp).
//
// The slot is reserved at registration and given back at clean-up; the ship is referred to by id.
// Game thread only.
#pragma once

#include <cstdint>

#include "Source/Engine/Command.h"
#include "Source/Engine/DynamicPoint.h"
#include "Source/Engine/EntID.h"
#include "Source/Engine/ParadeFormation.h"
#include "Source/Mathlib/vector3.h"

class Ship;

class ParadeCommand : public Command {
public:
    // 0 an ordinary parade, 1 a squadron arriving by hyperspace beside the ship.
    enum ParadeMode : int32_t { PM_Normal = 0, PM_HyperspaceIn = 1 };
    // 0 start, 1 registering, 2 in parade.
    enum ParadeState : int32_t { PS_Start = 0, PS_Registering = 1, PS_InParade = 2 };

    // A mode other than 0 places the squadron in its slot at once (warpToParadeSpot).
    ParadeCommand(Squadron* squadron, const EntID& ship, int32_t mode, CommandOrigin origin);
    explicit ParadeCommand(SaveGameData* data);

    bool update(float dt) override;
    const char* getName() const override { return "COMMAND_Parade"; }
    const char* saveToken() const override { return "ParadeCommand"; }
    // Gives the slot back while the ship still has its parade formation.
    void cleanUpCommand() override;

    Ship* getWhatWeAreParadingWith() const;

    // The awake, living ship of the same owner with a parade formation whose predicted meeting
    // point with `ship` is nearest to it (the first of equals); null when there is none.
    static Ship* getClosestShipToParadeWith(Ship* ship);

    // Places the squadron in its slot at once; false when the ship is gone or gives no slot.
    bool warpToParadeSpot(ParadeMode mode);
    // Reserves the slot for the squadron's first ship's type; false when the ship is gone or has
    // no parade formation (reported).
    bool RegisterForParade();
    // True once the parade is over (the single flight of a ship that cannot move freely).
    bool FlyToParadePosition();

    EntID m_paradeAround;
    int32_t m_paradeState = PS_Start;
    bool m_initial = false;
    DynamicPoint m_paradePoint;
    vector3 m_offset;
    vector3 m_heading;
    SlotID m_slotID;
    int32_t m_paradeMode = PM_Normal;

protected:
    bool saveOwn(SaveGameData* data, SaveType type) override;
    bool restoreOwn(SaveGameData* data) override;
};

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
