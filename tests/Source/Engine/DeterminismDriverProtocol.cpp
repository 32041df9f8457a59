// The determinism driver's arguments, saves, loads, comparison and output, whatever kit plays the
// fixtures.
#include "tests/Source/Engine/DeterminismDriverProtocol.h"

#include <cctype>
#include <cinttypes>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

#include <unistd.h>

#include "tests/Support/Sim/DriverOutput.h"

namespace DriverProtocol {

namespace {

Perturbation PerturbationOf(int argc, char** argv)
{
    Perturbation perturbation;
    auto seed = [&](int index) { return argc > index ? static_cast<uint32_t>(std::strtoul(argv[index], nullptr, 10)) : 0u; };
    perturbation.heapSeed = seed(3);
    perturbation.streamSeed = seed(4);
    perturbation.hookSeed = seed(5);
    perturbation.listingSeed = seed(6);
    perturbation.localPlayer = seed(7);
    return perturbation;
}

int Ticks(int argc, char** argv, int defaultTicks) { return argc > 2 ? std::atoi(argv[2]) : defaultTicks; }

// A fixture with the sync checker's words after each digest; what did not start says only so.
int PlaySynced(const Kit& kit, const Fixture& fixture, int argc, char** argv)
{
    const int ticks = Ticks(argc, argv, fixture.defaultTicks);
    const std::unique_ptr<Run> run = fixture.start(PerturbationOf(argc, argv), Load());
    if (!run->started()) {
        std::fprintf(stderr, "the %s level did not start\n", fixture.name);
        return 2;
    }
    for (int tick = 0; tick < ticks; ++tick) {
        std::printf("T %d %016" PRIx64 "\n", tick, run->step(tick));
        kit.syncWords(stdout, tick);
        run->dump(stdout, tick);
    }
    return 0;
}

// A fixture whose only lines are its dump's.
int PlayDumped(const Fixture& fixture, int argc, char** argv)
{
    const int ticks = Ticks(argc, argv, fixture.defaultTicks);
    const std::unique_ptr<Run> run = fixture.start(PerturbationOf(argc, argv), Load());
    if (!run->started()) {
        std::fprintf(stderr, "the %s fixture did not start\n", fixture.name);
        for (const std::string& line : run->diagnostics())
            std::fprintf(stderr, "  %s\n", line.c_str());
        return 2;
    }
    for (int tick = 0; tick < ticks; ++tick) {
        std::printf("T %d %016" PRIx64 "\n", tick, run->step(tick));
        run->dump(stdout, tick);
    }
    return 0;
}

// A fixture that can go on from a saved game, save one, or record and play back.
int PlaySaved(const Kit& kit, const Fixture& fixture, int argc, char** argv)
{
    const int ticks = Ticks(argc, argv, fixture.defaultTicks);
    int saveAt = -1;
    int from = 0;
    bool resave = false;
    std::string file;
    Load load;
    // The game start-up changes the working folder: a relative path is taken from the one at launch.
    const auto absolute = [](const char* path) {
        char folder[4096];
        if (path[0] == '/' || getcwd(folder, sizeof folder) == nullptr)
            return std::string(path);
        return std::string(folder) + "/" + path;
    };
    if (argc > 10 && std::strcmp(argv[8], "save") == 0) {
        saveAt = std::atoi(argv[9]);
        file = absolute(argv[10]);
    } else if (argc > 10 && (std::strcmp(argv[8], "load") == 0 || std::strcmp(argv[8], "reload") == 0)) {
        resave = std::strcmp(argv[8], "reload") == 0;
        file = absolute(argv[9]);
        from = std::atoi(argv[10]) + 1;
        // The load reads the file itself and refuses what it cannot play on from.
        load.any = true;
        load.file = file;
    }
    // `record FOLDER`: the game is recorded into FOLDER/playback/temp; `playback FOLDER NAME` plays
    // FOLDER/playback/NAME back instead of sending the fixture's orders.
    Perturbation perturbation = PerturbationOf(argc, argv);
    if (argc > 9 && (std::strcmp(argv[8], "record") == 0 || std::strcmp(argv[8], "playback") == 0)) {
        std::string folder = absolute(argv[9]);
        for (char& c : folder)
            c = c == '/' ? '\\' : c;
        kit.recordingsFolder(folder);
        if (std::strcmp(argv[8], "record") == 0) {
            kit.addOption("enablerecord");
            perturbation.record = true;
        } else if (argc > 10) {
            perturbation.playback = argv[10];
        }
    }
    const std::unique_ptr<Run> run = fixture.start(perturbation, load);
    if (!run->started()) {
        // A refused save: its one line first, naming the file, where the load stood and why.
        if (load.any)
            std::fprintf(stderr, "%s\n", kit.loadRefusal().c_str());
        std::fprintf(stderr, "the %s fixture did not start%s%s\n", fixture.name, load.any ? " from " : "", file.c_str());
        for (const std::string& line : run->diagnostics())
            std::fprintf(stderr, "  %s\n", line.c_str());
        return 2;
    }
    // `reload`: the loaded game saved again at once, to "<file>.again", gives the file it was
    // loaded from (a later process may load that one in turn).
    const auto contentsOf = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    if (resave) {
        const std::string again = file + ".again";
        if (!kit.saveGame(again)) {
            std::fprintf(stderr, "cannot save the loaded game to %s\n", again.c_str());
            return 2;
        }
        if (contentsOf(again) != contentsOf(file)) {
            std::fprintf(stderr, "the game loaded from %s saves other bytes\n", file.c_str());
            return 3;
        }
    }
    for (int tick = from; tick < ticks; ++tick) {
        std::printf("T %d %016" PRIx64 "\n", tick, run->step(tick));
        run->dump(stdout, tick);
        if (tick == saveAt) {
            // What the save holds that its load must put back exactly, for the test that asks for it.
            const SaveHolds holds = kit.saveHolds();
            std::fprintf(stderr, "saved after tick %d: %d formations hold 2+ goals, %d strike groups hold stations\n",
                         tick, holds.formationsWithGoals, holds.groupsWithStations);
            if (!kit.saveGame(file)) {
                std::fprintf(stderr, "cannot save the game to %s\n", file.c_str());
                return 2;
            }
        }
    }
    return 0;
}

int Dispatch(const Kit& kit, int argc, char** argv)
{
    // "norender" as the last argument: the run draws nothing, as the option does in the game.
    if (argc > 2 && std::strcmp(argv[argc - 1], "norender") == 0) {
        kit.addOption("noRender");
        --argc;
    }
    if (argc > 1) {
        for (const Fixture& fixture : kit.fixtures) {
            if (std::strcmp(argv[1], fixture.mode) != 0)
                continue;
            switch (fixture.play) {
            case Play::Synced:
                return PlaySynced(kit, fixture, argc, argv);
            case Play::Dumped:
                return PlayDumped(fixture, argc, argv);
            case Play::Saved:
                return PlaySaved(kit, fixture, argc, argv);
            }
        }
        for (const OwnMode& mode : kit.modes) {
            if (std::strcmp(argv[1], mode.mode) == 0)
                return mode.play(argc, argv);
        }
    }
    if (argc > 3 && std::strcmp(argv[1], "compare") == 0)
        return compare(argv[2], argv[3], argc > 4 ? std::atoi(argv[4]) : 0);
    return kit.scripted(argc, argv);
}

}  // namespace

int play(const Kit& kit, int argc, char** argv) { return SimKit::finishOutput(kit.driver, Dispatch(kit, argc, argv)); }

int compare(const char* firstPath, const char* secondPath, int from)
{
    std::ifstream first(firstPath);
    std::ifstream second(secondPath);
    if (!first || !second) {
        std::fprintf(stderr, "cannot read %s or %s\n", firstPath, secondPath);
        return 2;
    }
    std::string a, b;
    long line = 0;
    // The first run's lines of the ticks before `from` are not in the second. A line's tick is its
    // second word; a line without one (a blank line or the rest of a many-line text a line printed)
    // belongs to the tick of the line before it, and lines before any tick are always compared.
    int tickA = from;
    const auto tickOf = [&tickA](const std::string& text) {
        std::istringstream words(text);
        std::string kind, word;
        words >> kind >> word;
        char* end = nullptr;
        const long tick = word.empty() ? 0 : std::strtol(word.c_str(), &end, 10);
        if (!word.empty() && *end == '\0' && std::isdigit(static_cast<unsigned char>(word[0])))
            tickA = static_cast<int>(tick);
        return tickA;
    };
    while (true) {
        bool moreA = static_cast<bool>(std::getline(first, a));
        while (moreA && tickOf(a) < from)
            moreA = static_cast<bool>(std::getline(first, a));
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
        // A line without a tick of its own is named by the tick it belongs to.
        if (tick.empty() || !std::isdigit(static_cast<unsigned char>(tick[0])))
            tick = std::to_string(tickA);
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

}  // namespace DriverProtocol
