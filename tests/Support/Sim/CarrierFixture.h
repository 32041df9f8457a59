// The carrier fixture: two players, each with a carrier and a wing of scouts, for 2400 ticks,
// given real dock and launch orders through the game session's order sending: a wing docks with
// its own carrier (queueing at its one dock path), the other wing docks wherever it chooses, both
// launch out along the launch paths and on to their carriers' parades, dock again, and one carrier
// is lost while its wing is docking. The script runs one function per phase so that later phases
// (parades, rally points, latching, retiring) slot in beside them. The determinism driver plays it
// in separate processes, under its perturbations, at -O0 and from games saved mid-dock and
// mid-launch and loaded in other processes.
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
    static constexpr int kLaunchTick = 1400;
    static constexpr int kRetireTick = 1650;
    static constexpr int kDockAgainTick = 1800;
    static constexpr int kLoseCarrierTick = 2100;

    // With `save` not empty, the game saved there goes on.
    explicit CarrierFixture(const FixturePerturbation& perturbation = FixturePerturbation(),
                            const std::string& save = std::string());
    ~CarrierFixture() override;

    // The tick's lines: the sync words, one "D tick id command state path carrier" line per
    // squadron (its active command's kind, the dock or launch state or -1, the path or -1, the
    // carrier's id or 0), the "Q" lines, and on every 50th tick every object's fields.
    void dump(std::FILE* out, int tick) const;

private:
    void Orders(int tick) override;
    void DockWings();
    void LaunchWings();
    void RetireScout();
    void DockAgain();
    void LoseCarrier();

    // The tuning values were made here (the retire refund is set in them) and go with the fixture.
    bool m_ownTuning = false;
};

}  // namespace SimKit
