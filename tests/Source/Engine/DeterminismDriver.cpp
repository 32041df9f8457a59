// Plays the scripted game and prints one line per tick: the tick number and the universe's
// digest. Arguments: [ticks] [seed] [perturbation seed, 0 for none].
#include <cinttypes>
#include <cstdio>
#include <cstdlib>

#include "tests/Support/Sim/SimKit.h"

int main(int argc, char** argv)
{
    const int ticks = argc > 1 ? std::atoi(argv[1]) : 200;
    const uint32_t seed = argc > 2 ? static_cast<uint32_t>(std::strtoul(argv[2], nullptr, 10)) : 7;
    SimKit::Perturbation perturbation;
    if (argc > 3) {
        perturbation.seed = static_cast<uint32_t>(std::strtoul(argv[3], nullptr, 10));
        perturbation.enabled = perturbation.seed != 0;
    }
    SimKit::Scenario scenario(seed, perturbation);
    SimKit::World world(2);
    for (int tick = 0; tick < ticks; ++tick)
        std::printf("%d %016" PRIx64 "\n", tick, scenario.step(world, tick));
    return 0;
}
