// The custom-command fixture: two players whose ships carry a switchable custom ability (latent,
// without a script, its two animation states exclusive), for 2400 ticks, toggled by real custom
// orders through the game session's order sending: red switches its boosters on, orders them off
// below the shut-down threshold, and switches them on again twice after recharging; blue switches
// its booster on after a move and it runs to its maximum; blue's burners start active and are killed
// when their meters run out; everyone moves while the meters run. The determinism driver plays it in separate processes, under
// its perturbations, at -O0 and from a game saved while the meters run and loaded in other processes.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "tests/Support/Sim/FixtureSupport.h"
#include "tests/Support/Sim/SimKit.h"

namespace SimKit {

class CustomCommandFixture : public PlayedFixture {
public:
    static constexpr int kPlayers = 2;
    static constexpr int kSwitchOnTick = 2;
    static constexpr int kRefusedTick = 100;
    static constexpr int kMoveTick = 150;
    static constexpr int kShutDownTick = 160;
    static constexpr int kBlueOnTick = 300;
    static constexpr int kSwitchOnAgainTick = 500;

    // With `save` not empty, the game saved there goes on.
    explicit CustomCommandFixture(const FixturePerturbation& perturbation = FixturePerturbation(),
                                  const SavedGame& save = SavedGame());

    // The tick's lines: the sync words, one "U tick id active usage" line per squadron whose ship
    // has a custom ability (the usage as its bits), the "Q" lines, and on every 50th tick every
    // object's fields.
    void dump(std::FILE* out, int tick) const;

private:
    void Orders(int tick) override;
    void Toggle(int32_t player, std::initializer_list<const char*> names);

    std::unique_ptr<AnimationTablesFolder> m_tables;
};

}  // namespace SimKit
