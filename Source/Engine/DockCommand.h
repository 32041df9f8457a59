// The dock command: brings a squadron into a carrier and keeps it there, docked, until a launch
// replaces it. So far what the carrier's hold reads and writes of it (the carrier, the state, the
// launch timer, the stay-docked flag, the path), its creation already docked and its answers to
// the squadron; the flight through queue and path comes with the ship commands issue, which
// completes it in place.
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
    DockCommand(Squadron* squadron, const EntID& dockWith, bool stayDocked, CommandOrigin origin, bool stopAtShip,
                bool ignoreAllegiance, bool orderedToSpecificShip, int32_t dockPathFailCount);
    explicit DockCommand(SaveGameData* data);

    // The launch timer runs down; a squadron put in the hold last tick enters it now. Finished
    // when there is no carrier (none chosen, or it is gone).
    bool update(float dt) override;
    // A new dock at the same carrier is merged into this one; a launch replaces it only once
    // docked; anything else only before the final approach (states 0 to 10). While a batch mate is
    // in the final approach (states 7 to 13) nothing replaces it.
    bool canBeInterrupted(CommandType newType, Command* newCommand) override;
    CommandType getCommandType() const override { return COMMAND_Dock; }
    const char* getName() const override { return "COMMAND_Dock"; }
    bool strikeGroupLeaveInterrupts() const override { return false; }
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

    // "DockCommand": the carrier, the state, the path, the launch timer and the flags; then the
    // base's chunk.
    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    const char* saveToken() const override { return "DockCommand"; }

    // The ship the given ship would dock with (as an object), or null (stand-in: none).
    static Ent* getClosestShipToDockWith(Ship* ship, int32_t option, bool anyPlayer, int32_t player);

    EntID m_dockWith;
    int32_t m_dockState = 0;
    int32_t m_dockPathID = -1;
    // Seconds before the squadron may launch by itself (the hold sets it on entry).
    float m_launchTime = 0.0f;
    bool m_stayDocked = false;
    bool m_stopAtShip = false;
    bool m_ignoreAllegiance = false;
    bool m_orderedToDockWithSpecificShip = false;
    int32_t m_dockPathFailCount = -1;
    bool m_instaDock = false;
};
