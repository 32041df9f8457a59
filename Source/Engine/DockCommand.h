// The dock command: brings a squadron into a carrier and keeps it there, docked, until a launch
// replaces it. So far what the carrier's hold reads and writes of it (the carrier, the state, the
// launch timer, the stay-docked flag, the path) and its creation already docked; the flight
// through queue and path comes with the ship commands issue, which completes it in place.
#pragma once

#include <cstdint>

#include "Source/Engine/Command.h"
#include "Source/Engine/EntID.h"

class DockPath;
class Ent;
class Ship;
class Squadron;

enum DockState : int32_t {
    // The final docking stage: the squadron's formations fly the last points into the carrier.
    DOCKSTATE_DockFormations = 12,
    DOCKSTATE_PutInHold = 13,
    DOCKSTATE_Docked = 14,
};

class DockCommand : public Command {
public:
    // The flags are stored; the carrier is set with setDockWithShip. The squadron's strike-group
    // member loses its in-carrier mark.
    DockCommand(Squadron* squadron, const EntID& dockWith, bool stayDocked, int32_t origin, bool stopAtShip,
                bool ignoreAllegiance, bool orderedToSpecificShip, int32_t dockPathFailCount);

    // The launch timer runs down; a squadron put in the hold last tick enters it now.
    bool update(float dt) override;
    Ent* getTargetEnt() const override { return m_dockWith.getEntPtr(); }
    // Stores the carrier and, when it resolves to a ship with a hold, tells the hold that the
    // squadron heads for it.
    void setDockWithShip(const EntID& carrier);
    // Only before the command has started: docked at once (state 14), or handed to the hold by
    // the next update (state 13).
    void setAsDocked(bool putInHold);
    Ship* getDockWithShip() const;
    // The carrier hold's path m_dockPathID, or null.
    DockPath* getDockPath() const;
    bool isDocked() const { return m_dockState == DOCKSTATE_Docked; }

    // The ship the given ship would dock with (as an object), or null (stand-in: none).
    static Ent* getClosestShipToDockWith(Ship* ship, int32_t option, bool anyPlayer, int32_t player);

    Squadron* m_squadron;
    EntID m_dockWith;
    int32_t m_dockState = 0;
    int32_t m_dockPathID = -1;
    // Seconds before the squadron may launch by itself (the hold sets it on entry).
    float m_launchTime = 0.0f;
    bool m_stayDocked;
    bool m_stopAtShip;
    bool m_ignoreAllegiance;
    bool m_orderedToDockWithSpecificShip;
    int32_t m_dockPathFailCount;
    bool m_instaDock = false;
};
