// The cloak-and-field fixture: two fleets under fire with their abilities switched by real orders
// sent through the game session as the interface sends them: cloakers and a cloak generator that
// hides its escorts cloak, attack while cloaked, run out and are switched off and on again; a
// frigate raises its defense field against a line of gunships whose bullets and beams it stops or
// lets through, lowers it by order, raises it again and lets it collapse at capacity; a ship's
// magnetic field meets the other side's fire; two repair frigates latch onto the worn escorts
// and mend them, and a beam healer mends a worn gunship with its beam, registered with it all the
// while; two squadrons travel through a gate pair, the far gate lost under the second. The
// determinism driver plays it in separate processes, under its perturbations, at -O0 and from games
// saved with the cloaks on, the fields up, fire in flight and squadrons in transit, loaded in other
// processes.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "tests/Support/Sim/FixtureSupport.h"
#include "tests/Support/Sim/SimKit.h"

namespace SimKit {

class CloakFieldFixture : public PlayedFixture {
public:
    static constexpr int kPlayers = 2;

    // With `save` not empty, the game saved there goes on.
    explicit CloakFieldFixture(const FixturePerturbation& perturbation = FixturePerturbation(),
                               const SavedGame& save = SavedGame());
    ~CloakFieldFixture() override;

    // The tick's lines: the sync words; one "K tick squadron cloak hidden usage field usage object
    // blocked ignored health" line per squadron with a cloak, a defense field or a magnetic field
    // (whether the cloak is on, whether the ship is hidden from the other side, the cloak's usage
    // bits, whether the field is up and its usage bits, the
    // field object's id or 0 with the numbers of live projectiles it stopped and let through, the
    // ship's health bits); an "E tick kind status ship" line per cloak or field status event of the
    // tick; an "R tick squadron state patient registered interested health" line per repairer on
    // its repair command or ship that takes repairers; an "H tick squadron" line per squadron in
    // transit through the gates; the "Q" lines of the squadrons;
    // every object's fields on every 50th tick.
    void dump(std::FILE* out, int tick) const;

private:
    void Orders(int tick) override;

    class Events;
    std::unique_ptr<Events> m_events;
    // The data folder holding the mesh animation states' table.
    std::unique_ptr<AnimationTablesFolder> m_tables;
};

}  // namespace SimKit
