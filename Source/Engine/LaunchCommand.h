// The launch command: takes a docked squadron out of its carrier. So far what the hold and the
// squadron's launch entry point give it (carrier, origin, inactive flag, delay) and the squadron
// leaving the hold once its delay has run; the flight out along a launch path comes with the ship
// commands issue, which completes it in place.
#pragma once

#include <cstdint>

#include "Source/Engine/Command.h"
#include "Source/Engine/EntID.h"

class DockPath;
class Squadron;

class LaunchCommand : public Command {
public:
    LaunchCommand(Squadron* squadron, const EntID& carrier, int32_t origin, bool inactiveAfterLaunch, float launchDelay)
        : Command(COMMAND_Launch),
          m_squadron(squadron),
          m_launchFrom(carrier),
          m_origin(origin),
          m_inactiveAfterLaunch(inactiveAfterLaunch),
          m_launchDelay(launchDelay)
    {
    }
    Ent* getTargetEnt() const override { return m_launchFrom.getEntPtr(); }
    // Once the delay has run: out of the carrier's hold, launched; finished.
    bool update(float dt) override;
    // The carrier hold's path m_launchPathID, or null.
    DockPath* getDockPath() const;

    Squadron* m_squadron;
    EntID m_launchFrom;
    int32_t m_origin;
    bool m_inactiveAfterLaunch;
    // Seconds the launch waits before the formation starts.
    float m_launchDelay;
    float m_elapsed = 0.0f;
    // The launch path the squadron leaves by (-1: none yet).
    int32_t m_launchPathID = -1;
};
