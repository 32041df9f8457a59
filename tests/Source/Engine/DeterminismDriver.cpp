// Plays a scripted game and prints what each tick left.
//
//   DeterminismDriver [ticks] [seed] [perturbation seed]     the scripted game: "tick digest" lines
//   DeterminismDriver fixture ticks heap streams hooks listing
//       the collision fixture level under the game session: per tick "T tick digest", then one
//       line per object field ("O tick id field bits"); a non-zero seed switches a perturbation on
//   DeterminismDriver compare first second
//       compares two fixture runs; prints the first tick, object and field that differ (exit 1)
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/Support/Sim/CollisionFixture.h"
#include "tests/Support/Sim/SimKit.h"

namespace {

int Fixture(int argc, char** argv)
{
    const int ticks = argc > 2 ? std::atoi(argv[2]) : 600;
    SimKit::FixturePerturbation perturbation;
    auto seed = [&](int index) { return argc > index ? static_cast<uint32_t>(std::strtoul(argv[index], nullptr, 10)) : 0u; };
    perturbation.heapSeed = seed(3);
    perturbation.streamSeed = seed(4);
    perturbation.hookSeed = seed(5);
    perturbation.listingSeed = seed(6);
    SimKit::Diagnostics quiet;
    SimKit::CollisionFixture fixture(perturbation);
    if (!fixture.started()) {
        std::fprintf(stderr, "the fixture level did not start\n");
        return 2;
    }
    for (int tick = 0; tick < ticks; ++tick) {
        std::printf("T %d %016" PRIx64 "\n", tick, fixture.step(tick));
        fixture.dump(stdout, tick);
    }
    return 0;
}

int Compare(const char* firstPath, const char* secondPath)
{
    std::ifstream first(firstPath);
    std::ifstream second(secondPath);
    if (!first || !second) {
        std::fprintf(stderr, "cannot read %s or %s\n", firstPath, secondPath);
        return 2;
    }
    std::string a, b;
    long line = 0;
    while (true) {
        const bool moreA = static_cast<bool>(std::getline(first, a));
        const bool moreB = static_cast<bool>(std::getline(second, b));
        ++line;
        if (!moreA && !moreB)
            return 0;
        if (moreA && moreB && a == b)
            continue;
        // The first differing line names the tick, the object and the field.
        std::istringstream words(moreA ? a : b);
        std::string kind, tick, id, field;
        words >> kind >> tick >> id >> field;
        if (kind == "O")
            std::printf("first mismatch at tick %s, object %s, field %s (line %ld)\n", tick.c_str(), id.c_str(),
                        field.c_str(), line);
        else
            std::printf("first mismatch at tick %s (line %ld)\n", tick.c_str(), line);
        std::printf("  %s: %s\n  %s: %s\n", firstPath, moreA ? a.c_str() : "(ended)", secondPath,
                    moreB ? b.c_str() : "(ended)");
        return 1;
    }
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], "fixture") == 0)
        return Fixture(argc, argv);
    if (argc > 3 && std::strcmp(argv[1], "compare") == 0)
        return Compare(argv[2], argv[3]);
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
