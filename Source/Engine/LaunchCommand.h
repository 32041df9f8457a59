// The launch command: takes a docked squadron out of its carrier. So far what the hold and the
// squadron's launch entry point give it (carrier, origin, inactive flag, delay), the squadron
// leaving the hold (and waking) once its delay has run, and its answers to the squadron; the
// flight out along a launch path comes with the ship commands issue, which completes it in place.
#pragma once

#include <cstdint>

#include "Source/Engine/Command.h"
#include "Source/Engine/EntID.h"

class DockPath;
class Squadron;

class LaunchCommand : public Command {
public:
    LaunchCommand(Squadron* squadron, const EntID& carrier, CommandOrigin origin, bool inactiveAfterLaunch,
                  float launchDelay)
        : Command(squadron, origin),
          m_launchFrom(carrier),
          m_inactiveAfterLaunch(inactiveAfterLaunch),
          m_launchDelay(launchDelay)
    {
    }
    explicit LaunchCommand(SaveGameData* data) : Command(data) {}

    Ent* getTargetEnt() const override { return m_launchFrom.getEntPtr(); }
    // Once the delay has run: out of the carrier's hold, awake, launched; finished.
    bool update(float dt) override;
    // Nothing replaces a launch under way; once out, anything does.
    bool canBeInterrupted(CommandType, Command*) override { return m_launched; }
    CommandType getCommandType() const override { return COMMAND_Launch; }
    const char* getName() const override { return "COMMAND_Launch"; }
    bool canJoinStrikeGroup() const override { return false; }
    bool canLeaveStrikeGroup() const override { return false; }
    // The carrier hold's path m_launchPathID, or null.
    DockPath* getDockPath() const;

    // "LaunchCommand": the carrier, the flags, the delay, the time gone and the path; then the
    // base's chunk.
    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    const char* saveToken() const override { return "LaunchCommand"; }

    EntID m_launchFrom;
    bool m_inactiveAfterLaunch = false;
    // Seconds the launch waits before the formation starts.
    float m_launchDelay = 0.0f;
    float m_elapsed = 0.0f;
    // The launch path the squadron leaves by (-1: none yet).
    int32_t m_launchPathID = -1;
    // Out of the hold.
    bool m_launched = false;
};
