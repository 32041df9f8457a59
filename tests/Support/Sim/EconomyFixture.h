// The economy-and-capture fixture: two players, each with a carrier and a refinery (a second
// carrier), harvesters, salvage craft, corvettes that salvage-capture and boarders that capture,
// for 3600 ticks, given real harvest, salvage-capture and capture orders through the game session's
// order sending. Harvesters mine their side's asteroid field (one of each side picks its rock
// itself) and unload at home; a craft of each side carries a wreck home; each side's corvettes tow
// one of the other side's frigates home, and player 0's carrier is lost while its corvettes tow
// theirs; each side's boarders board one of the other side's frigates, and one of player 0's jumps
// away later, paying for its jump. Every change of a player's RUs goes through a ledger kept by an
// observer of each player, checked against the player's account every tick. The determinism driver
// plays it in separate processes, under its perturbations, at -O0 and from games saved mid-tow and
// mid-boarding and loaded in other processes.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "tests/Support/Sim/FixtureSupport.h"
#include "tests/Support/Sim/SimKit.h"

namespace SimKit {

class EconomyFixture : public PlayedFixture {
public:
    static constexpr int kPlayers = 2;
    static constexpr int kFirstTick = 2;
    static constexpr int kSecondTick = 60;
    // From this tick on, player 0's carrier is lost on the first tick one of its corvettes tows.
    static constexpr int kLoseCarrierFrom = 200;
    // A boarder of player 0 jumps away, paying 50 RUs.
    static constexpr int kJumpTick = 3000;

    // With `save` not empty, the game saved there goes on.
    explicit EconomyFixture(const FixturePerturbation& perturbation = FixturePerturbation(),
                            const SavedGame& save = SavedGame());
    ~EconomyFixture() override;

    // The tick's lines: the sync words; "L tick player type raw" per change of a player's RUs in the
    // tick (type -1 for a decrease), in the order they came; "E tick kind player ship target" per
    // owner-change (19), captured (13) and capture-failed (14) event; "D tick carrier squadron" when
    // the carrier is lost under that squadron's tow; "U tick player raw unharvested ok|MISMATCH
    // ok|MISMATCH" (the account, the universe's unharvested total, whether the account is the
    // ledger's start plus every change it was told, and whether the total is the resources' values
    // summed); "R tick id type raw slots" per resource;
    // "H tick squadron state target held" per harvester; "C tick id owner state registered" per ship
    // that can be salvage-captured; "B tick id owner progress registered disabled" per ship that can
    // be captured; "K tick squadron state target" per salvage-capture command; "X tick squadron
    // state target" per capture command; the "Q" lines, and every 50th tick every object's fields.
    void dump(std::FILE* out, int tick) const;

private:
    void Orders(int tick) override;

    struct Books;
    std::unique_ptr<Books> m_books;
};

}  // namespace SimKit
