// The movement fixture: forty squadrons of two players (fighters and gunships of two
// auto-formation families) given real orders through the game session's order sending, as the
// interface would send them: strike groups formed from mixed lists, group moves that lay the
// squadrons out at their stations, rotations, moves to objects, moves that split squadrons off
// their groups, and strike groups left in both ways. The determinism driver plays it in separate
// processes, under its perturbations (the local player included, whose interface previews its own
// moves), at -O0 and from games saved on the way and loaded in other processes.
#pragma once

#include <cstdio>

#include "tests/Support/Sim/FixtureSupport.h"
#include "tests/Support/Sim/SimKit.h"

namespace SimKit {

class MovementFixture : public PlayedFixture {
public:
    static constexpr int kPlayers = 2;
    static constexpr int kRed = 24;
    static constexpr int kBlue = 16;

    // With `save`, the game saved there goes on.
    explicit MovementFixture(const FixturePerturbation& perturbation = FixturePerturbation(),
                             const SavedGame& save = SavedGame());

    // The tick's lines: the sync words, one "M tick id command destination group formation-command"
    // line per squadron (its active command's kind and destination bits, its strike group's id or
    // 0, its formation's command kind or -1), the "Q" lines of the squadrons, then every object's
    // fields ("O ...").
    void dump(std::FILE* out, int tick) const;

private:
    void Orders(int tick) override;
};

}  // namespace SimKit
