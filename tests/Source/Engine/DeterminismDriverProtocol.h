// What a determinism driver does whatever kit plays its fixtures: it reads the mode and its
// arguments, sets up the perturbations, saves, loads and reloads games, compares two runs and makes
// sure its standard output was written whole. The kit that plays the fixtures hands it a table of
// its modes and the few calls into the game it needs, so that a driver of another build of the
// engine speaks the same arguments and prints the same kinds of lines, and the scripts that compare
// runs drive either.
//
//   DRIVER MODE ticks heap streams hooks listing [local]
//       a fixture played tick by tick: "T tick digest" per tick, then the fixture's own lines of the
//       tick (a synced fixture first prints the sync checker's "S" line). A non-zero seed switches a
//       perturbation on (blocks held on the heap, other seeds for the non-deterministic streams,
//       display passes, a shuffled data listing); `local` is the local player's index
//   DRIVER MODE ticks heap streams hooks listing local [save tick file | load file tick | reload file tick]
//       a fixture that can be saved: `save` writes the game after that tick to the file as the
//       program saves a game (and says on standard error how many formations hold two or more
//       goals and strike groups hold stations in it), `load` plays on from a game saved after that
//       tick, loaded as the program loads one, and prints the ticks after it (`reload` as `load`,
//       first saving the loaded game again to "<file>.again" and exiting with 3 when that file
//       differs from the one loaded); a save that is missing, empty or damaged is refused with one
//       line naming the file, where the load stood and why, and the driver exits with 2. In place
//       of `save`, `record FOLDER` records the game into FOLDER\playback\temp and `playback FOLDER
//       NAME` plays FOLDER\playback\NAME back instead of sending the fixture's orders
//   DRIVER compare first second [from]
//       compares two fixture runs (the first's lines of the ticks before `from` skipped); prints the
//       first tick, object and field that differ (exit 1)
//   "norender" as the last argument of any of them: the run draws nothing, as the option does in
//   the game.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace DriverProtocol {

// What must not change the simulation's bits, as the arguments after the mode and ticks give it,
// and the recording a fixture that can be saved was asked to make or play back.
struct Perturbation {
    uint32_t heapSeed = 0;
    uint32_t streamSeed = 0;
    uint32_t hookSeed = 0;
    uint32_t listingSeed = 0;
    uint32_t localPlayer = 0;
    bool record = false;
    std::string playback;
};

// The game file a run goes on from (`load` or `reload`): loaded, or refused, whatever it holds.
struct Load {
    bool any = false;
    std::string file;
};

// A fixture's run as the kit plays it; the kit's diagnostics are caught while it lives.
class Run {
public:
    virtual ~Run() = default;
    virtual bool started() const = 0;
    // The tick played; the digest after it.
    virtual uint64_t step(int tick) = 0;
    // The fixture's own lines of the tick.
    virtual void dump(std::FILE* out, int tick) = 0;
    // What the kit reported so far (shown when the run did not start).
    virtual const std::vector<std::string>& diagnostics() const = 0;
};

// How a fixture mode is played and what it prints besides its own lines.
enum class Play {
    Synced,  // the sync checker's "S" line after each "T" line; no saves
    Dumped,  // no saves
    Saved,   // saves, loads, reloads, records and plays back
};

struct Fixture {
    const char* mode;
    // As it reads in "the <name> fixture did not start" (a synced fixture: "the <name> level ...").
    const char* name;
    Play play;
    int defaultTicks;
    std::unique_ptr<Run> (*start)(const Perturbation& perturbation, const Load& load);
};

// A mode that reads its own arguments (as the driver got them, without "norender").
struct OwnMode {
    const char* mode;
    int (*play)(int argc, char** argv);
};

// What a save taken now holds that its load must put back exactly.
struct SaveHolds {
    int formationsWithGoals = 0;
    int groupsWithStations = 0;
};

// The kit's modes and its calls into the game.
struct Kit {
    // The driver's name, in the line that reports output not written whole.
    const char* driver;
    std::vector<Fixture> fixtures;
    std::vector<OwnMode> modes;
    // Any other first argument (or none): the kit's scripted game.
    int (*scripted)(int argc, char** argv);
    // A command-line option given as the game's own command line gives it ("noRender", ...).
    void (*addOption)(const char* name);
    // The "player:" folder of recordings put at that folder (a path with backslashes).
    void (*recordingsFolder)(const std::string& folder);
    // "S tick minimal binary": the sync checker's words.
    void (*syncWords)(std::FILE* out, int tick);
    // The refused load's one line.
    std::string (*loadRefusal)();
    // The whole game saved to a file as the program saves one; false when not written whole.
    bool (*saveGame)(const std::string& file);
    SaveHolds (*saveHolds)();
};

// The driver's work for those arguments; its exit status once its output is written whole.
int play(const Kit& kit, int argc, char** argv);

// The `compare` mode: 0 when the runs' lines agree, 1 at the first that differs (printed), 2 when
// a file cannot be read.
int compare(const char* firstPath, const char* secondPath, int from);

}  // namespace DriverProtocol
