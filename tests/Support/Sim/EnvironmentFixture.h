// The environment fixture: two fleets flying through dust-cloud and nebula groups placed by a
// level. Weapon-strength charges (the call a hit makes) build up in a chain of dust clouds that
// throws them on as lightning and damages the ships inside; one nebula group irradiates and is
// faded out and deleted by the call the mission script makes, another only modifies; a level's
// chain links nebula tendrils. The determinism driver plays it in separate processes, under its
// perturbations (the local player included: the cloud events it decides reach nothing the lines
// show), at -O0 and from a game saved with charged clouds and a fading group.
#pragma once

#include <cstdio>
#include <string>

#include "tests/Support/Sim/FixtureSupport.h"
#include "tests/Support/Sim/SimKit.h"

namespace SimKit {

class EnvironmentFixture : public PlayedFixture {
public:
    static constexpr int kPlayers = 2;

    // With `save` not empty, the game saved there goes on.
    explicit EnvironmentFixture(const FixturePerturbation& perturbation = FixturePerturbation(),
                                const SavedGame& save = SavedGame());

    // The tick's lines: the sync words; a "D tick cloud charge hit timer group" line per dust cloud
    // (the charge's and the jump timer's bits); an "N tick nebula dead fading group" line per
    // nebula; a "G tick name squadron..." line per group with the squadrons inside; an "H tick
    // squadron health hidden radiation charged speed" line per ship; every object's fields on
    // every 50th tick.
    void dump(std::FILE* out, int tick) const;

private:
    void Orders(int tick) override;
};

}  // namespace SimKit
