// The carrier fixture: two players, each with a carrier and a wing of scouts, for 2800 ticks,
// given real dock, launch and retire orders through the game session's order sending: a wing docks
// with its own carrier (queueing at its one dock path) while its frigate docks onto the carrier's
// latch path and rides on its top, the other wing docks wherever it chooses; the loaded carrier
// drifts forward a while; both wings launch out along the launch paths and on to their carriers'
// parades, the frigate by the latch path's own launch path; one scout retires into its carrier, the
// others dock again, and one carrier is lost while its wing is docking. The script runs one
// function per phase so that later phases slot in beside them. The determinism driver plays it in
// separate processes, under its perturbations, at -O0 and from games saved mid-dock, mid-latch,
// mid-launch and mid-retire and loaded in other processes.
#pragma once

#include <cstdio>
#include <string>

#include "tests/Support/Sim/FixtureSupport.h"
#include "tests/Support/Sim/SimKit.h"

namespace SimKit {

class CarrierFixture : public PlayedFixture {
public:
    static constexpr int kPlayers = 2;
    static constexpr int kDockTick = 2;
    static constexpr int kPushCarrierTick = 1320;
    static constexpr int kStopCarrierTick = 1380;
    static constexpr float kPushSpeed = 30.0f;
    static constexpr int kLaunchTick = 1400;
    static constexpr int kRetireTick = 1650;
    static constexpr int kDockAgainTick = 1800;
    static constexpr int kLoseCarrierTick = 2100;

    // With `save` not empty, the game saved there goes on.
    explicit CarrierFixture(const FixturePerturbation& perturbation = FixturePerturbation(),
                            const SavedGame& save = SavedGame());
    ~CarrierFixture() override;

    // The tick's lines: the sync words, one "D tick id command state path carrier" line per
    // squadron (its active command's kind, the dock or launch state or -1, the path or -1, the
    // carrier's id or 0), one "L tick carrier object latched progress x y z wx wy wz" line per
    // object latched to a carrier (whether it carries the latched mark, how far it has slid onto
    // its point, where it is in the carrier's body space and in the world), on every tenth tick one
    // "C tick carrier units" line per carrier alive ("RC" or "BC": how far it is from where the
    // level put it, in whole units), one "P tick player units" line per player (its resource units,
    // raw), the "Q" lines, and on every 50th tick every object's fields.
    void dump(std::FILE* out, int tick) const;

private:
    void Orders(int tick) override;
    void DockWings();
    void LaunchWings();
    void PushCarrier(const vector3& velocity);
    void RetireScout();
    void DockAgain();
    void LoseCarrier();

    // The tuning values were made here (the retire refund is set in them) and go with the fixture.
    bool m_ownTuning = false;
};

}  // namespace SimKit
