// The idle command: what a squadron does with nothing else to do. Every squadron starts with one, a
// finished command is replaced by one and a player's stop installs one. An idle squadron holds its
// place (or its station in its strike group), shows its ship as launched, watches for enemies to
// retaliate against by its tactics and, after its ship type's delay, flies back to its home. It
// never finishes by itself and yields to any other command.
//
// States: 0 start (aims the formation), 1 waiting for m_Time, 2 watching (may start for home), 3
// returning home (back to 2 when the formation is there). A state that completes goes on to the
// next in the same update. The homing countdown and flag are not saved.
#pragma once

#include "Source/Engine/Command.h"

class IdleCommand : public Command {
public:
    enum State : int32_t { Start = 0, Waiting = 1, Watching = 2, ReturningHome = 3 };

    // From a player's order: watching waits inactiveIdleTime, the squadron's position and heading
    // become its home and it never flies home. Homing waits the squadron's homing delay; a negative
    // delay never homes.
    IdleCommand(Squadron* squadron, CommandOrigin origin);
    explicit IdleCommand(SaveGameData* data);

    // Always true.
    bool update(float dt) override;
    bool canBeInterrupted(CommandType, Command*) override { return true; }
    CommandType getCommandType() const override { return COMMAND_Idle; }
    void resetCommand() override { m_State = Start; }
    const char* getName() const override { return "COMMAND_Idle"; }
    // The new leader's idle command (when it has one and a formation) stops and starts over.
    void strikeGroupLeaderIsChanging(Squadron* newLeader, bool sameBatch) override;
    bool shouldEvadeExplosion() const override { return true; }
    // The formation moves to `point`.
    void evadeExplosion(const vector3& point) override;

    // "IdleCommand": the state and the time; then the base's chunk.
    bool save(SaveGameData* data, SaveType type) override;
    uint32_t saveSpan() const override { return sizeof(*this); }
    bool restore(SaveGameData* data) override;
    // The homing flag is not saved: a restored stop order must not fly home, so homing stays off
    // for an order's idle command and for a squadron that never homes, as the constructor has it.
    void postRestore(SaveGameData* data) override;
    const char* saveToken() const override { return "IdleCommand"; }

    bool homingDisabled() const { return m_homingDisabled; }
    float homingCountdown() const { return m_homingCountdown; }

    int32_t m_State = Start;
    // Seconds before watching starts.
    float m_Time = 0.0f;

private:
    // On the squadron's scan ticks: retaliates against what its tactics let it, or tells that it
    // is under attack.
    void seekAndDestroy();

    float m_homingCountdown = 0.0f;
    bool m_homingDisabled = false;
};
