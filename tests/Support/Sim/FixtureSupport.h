// What the fixtures the determinism driver plays share: the perturbations that must not matter and
// the game session that plays a fixture's level under them, the data source that lists its folders
// in a shuffled order, the lines of every object's fields and of the sync checker's words.
#pragma once

#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Source/Engine/EntID.h"
#include "Source/Engine/LatchManager.h"
#include "Source/Engine/Selection.h"
#include "Source/Engine/SquadronList.h"
#include "Source/FileIO/FilePath.h"
#include "tests/Support/Sim/DriverOutput.h"
#include "tests/Support/Sim/FloatBits.h"
#include "tests/Support/Sim/ShuffledListing.h"
#include "tests/Support/Sim/SimKit.h"

class Order;

namespace SimKit {

// What must not change the simulation's bits.
struct FixturePerturbation {
    uint32_t heapSeed = 0;      // non-zero: blocks of odd sizes held through the run
    uint32_t streamSeed = 0;    // non-zero: other seeds for the non-deterministic streams 12 to 17
    uint32_t hookSeed = 0;      // non-zero: the view installed, and 0 to 5 draw and interpolation
                                // passes after every tick
    uint32_t listingSeed = 0;   // non-zero: a data source listing its folders in a shuffled order
    uint32_t localPlayer = 0;   // the local player's index
    bool scriptedInterface = false;  // the view installed for a caller that drives the interface
                                     // itself: no display passes, no random driving
    // A new game recorded (the caller gives the option "enablerecord" and a "player:" folder).
    bool record = false;
    // A recording under "player:playback\" played back instead of a new game: the fixture's own
    // orders are then dropped as the interface's are, and the recording's run.
    std::string playback;
    // The playback checked as a network game is (the strictest sync checking).
    bool checkedPlayback = false;
};

// The saved game a fixture goes on from: none (a new game), a save's bytes (empty bytes stand for
// none) or a save file, which is loaded, or refused, whatever it holds: never a new game instead.
struct SavedGame {
    SavedGame() = default;
    // The suites hand their saves over as bytes.
    SavedGame(const std::string& saveBytes) : bytes(saveBytes) {}
    static SavedGame file(const std::string& diskPath)
    {
        SavedGame saved;
        saved.path = diskPath;
        saved.fromFile = true;
        return saved;
    }
    // A save file of the whole game as the program writes it (GameIO::saveGame), loaded as the
    // program loads it (GameIO::loadGame).
    static SavedGame gameFile(const std::string& diskPath)
    {
        SavedGame saved = file(diskPath);
        saved.wholeGame = true;
        return saved;
    }
    bool any() const { return fromFile || !bytes.empty(); }

    std::string bytes;
    std::string path;
    bool fromFile = false;
    bool wholeGame = false;
};

// A fixture's level played by the game session under a perturbation: what must not matter is set
// up around the game (blocks held on the heap, a shuffled data listing, the view, the local player,
// other seeds for the non-deterministic streams); each step sends the fixture's orders of the tick
// as the kit's order, runs one frame and then the display passes.
class PlayedFixture {
public:
    PlayedFixture(const PlayedFixture&) = delete;
    PlayedFixture& operator=(const PlayedFixture&) = delete;

    bool started() const { return m_started; }
    // The tick's orders, one frame of the game session, the display hooks; the digest after it.
    uint64_t step(int tick);

protected:
    // The perturbations that come before the game, and the game's settings for `players`.
    PlayedFixture(const FixturePerturbation& perturbation, int players);
    virtual ~PlayedFixture();

    // Starts the level (its definitions in place): a new game, or the saved game; then the
    // non-deterministic streams' other seeds. A refused load leaves the fixture not started
    // (loadRefusal() says why).
    void start(const LevelDesc& level, const SavedGame& save = SavedGame());
    // The fixture's orders of the tick, run as the frame executes the kit's order.
    virtual void Orders(int tick) = 0;

    const FixturePerturbation m_perturbation;

private:
    static void RunOrders(int tick);
    void DisplayHooks();

    // The view is made before the game and let go after it.
    std::optional<WithView> m_view;
    std::unique_ptr<GameApp> m_app;
    bool m_started = false;
    uint32_t m_noise;
    std::vector<void*> m_heapNoise;
    static PlayedFixture* s_playing;
};

// While it lives, "data:" holds Scripts\MeshAnimation.lua with `tables` (in a temporary folder of
// its own) and the animation system is started over them (the exclusive pairs of ability states).
class AnimationTablesFolder {
public:
    explicit AnimationTablesFolder(const char* tables);
    ~AnimationTablesFolder();
    AnimationTablesFolder(const AnimationTablesFolder&) = delete;
    AnimationTablesFolder& operator=(const AnimationTablesFolder&) = delete;

private:
    std::string m_folder;
};

// What a save taken now holds that a load must put back in place exactly: formations holding two
// or more goals, and strike groups whose members hold their stations (laid out).
struct SaveContents {
    int formationsWithGoals = 0;
    int groupsWithStations = 0;
};
SaveContents saveContents();

// Every awake, then every sleeping object's fields, one line each: "O tick id field hex...".
void dumpObjects(std::FILE* out, int tick);
// "S tick level1 level4": the sync checker's minimal word and the word of its binary save.
void printSyncWords(std::FILE* out, int tick);
// "Q tick squadron id": the kind and state of each command slot (active, inactive, frustrated,
// latent; -1 for an empty slot).
void printSquadronSlots(std::FILE* out, int tick);
// The living squadron a level named so (the first in id order), null when none.
Squadron* namedSquadron(const char* name);
// Its lead ship's id (no id when none), and the living squadrons of those names, in that order.
EntID namedShip(const char* name);
SquadronList namedSquadrons(std::initializer_list<const char*> names);
// The lead ships of the living squadrons of those names, in that order (an order's targets).
Selection namedShips(std::initializer_list<const char*> names);
// A latch point at that place in a type's body space, facing as the body does.
LatchManager::LatchPoint latchPointAt(const vector3& position);
// The opening of a two-player fixture level written in code: the world's bounds, then the
// deterministic chunk begun (the fixture adds its squadrons and closes it with "end").
extern const char* const kTwoPlayerLevelHead;
// A fixture's level script as the bytes of a level held in memory, kept for the whole run.
const std::vector<char>& scriptBytes(const char* script);
// An order sent as the game sends one (it runs in the next frame).
void sendOrder(std::unique_ptr<Order> order);

// The unit-caps family every ship of a fixture takes one supply of, and which the kit's strike-group
// formations limit (a group forms only of types its formation counts).
int32_t kitSupplyFamily();
// The kit's strike-group formations as their files would give them: 0 "MVF_Wedge" (a root and two
// children), 1 "MVF_Globe" (a sphere). The game's start-up list loads the manager afresh, so a
// fixture adds them once its level runs (the groups of a loaded game then find theirs); adding them
// again changes nothing.
void kitStrikeGroupFormations();
uint32_t kitFormationIndex(int i);

}  // namespace SimKit
