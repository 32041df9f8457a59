// The legacy sync checker over the kit's world and the program's own tuning: the minimal word of
// worlds worked out by hand (no ships, two ships of a player, a build queue's terms), the order of
// a player's lists, the levels, the streams' term of the voted word, the forced desync on the sync
// stream, and the dump's file names.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/ITweak.h"
#include "Source/Engine/Network/SyncChecking.h"
#include "Source/Engine/Network/SyncCheckingQueue.h"
#include "Source/Engine/Network/SyncCheckingStreams.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/RandomStream.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/gameSettings.h"
#include "Source/FileIO/FilePath.h"
#include "Source/FileIO/FilePathHD.h"
#include "tests/Support/ScopedOption.h"
#include "tests/legacy/Source/Engine/LegacyDataServices.h"
#include "tests/legacy/Support/Sim/SimKitSpawn.h"
#include "tests/legacy/Support/Sim/SimKitWorld.h"

namespace {

// Bit patterns of the floats the worlds below use.
constexpr uint32_t kOne = 0x3F800000u, kTwo = 0x40000000u, kThree = 0x40400000u, kTen = 0x41200000u;
constexpr uint32_t kTenth = 0x3DCCCCCDu;  // 0.1f
constexpr uint32_t kHealth = 0x447A0000u;  // 1000.0f, the kit's hulls' health
constexpr uint32_t kIdentity = 3 * kOne;   // the identity orientation: three 1.0s and six 0.0s

class LegacySyncChecking : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_services.servicesReady());
        ASSERT_NE(ITweak::i(), nullptr);
        m_token = ITweak::i()->GetSyncToken();
        universe->m_frameCount = 7;
    }

    static std::string Folder()
    {
        const std::string folder = ::testing::TempDir() + "legacy_sync_checking";
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        return folder;
    }

    // A hull of the player's (or nobody's) at a position, awake or asleep in the universe.
    SimKit::KitHull* hull(Player* owner, const vector3& at, bool sleeping)
    {
        SimKit::kitMeshStatic(EntType::Salvage, "SyncHull");
        return SimKit::file(new SimKit::KitHull(EntType::Salvage, "SyncHull", owner), at, vector3::zero, vector3::zero,
                            sleeping);
    }

    const std::string m_folder = Folder();
    LegacyDataServices m_services{m_folder};
    SimKit::World m_world{2};
    uint32_t m_token = 0;
};

TEST_F(LegacySyncChecking, WithoutShipsTheWordIsTheAwakeObjectsTheFrameAndTheToken)
{
    EXPECT_EQ(SyncChecking::syncCheckingMinimal(true), 7u + m_token) << "nothing in the world";
    SimKit::KitHull* a = hull(nullptr, vector3(1.0f, 2.0f, 3.0f), false);
    SimKit::KitHull* b = hull(nullptr, vector3(10.0f, 0.0f, 0.0f), false);
    ASSERT_EQ(universe->getAwakeEnts().size(), 2u);
    const uint32_t idA = a->getID(), idB = b->getID();
    // Object j: ((id * j) xor (j + 1)) + ((j + 2) xor the position's bits).
    const uint32_t first = ((idA * 0u) ^ 1u) + (2u ^ (kOne + kTwo + kThree));
    const uint32_t second = ((idB * 1u) ^ 2u) + (3u ^ kTen);
    EXPECT_EQ(SyncChecking::syncCheckingMinimal(true), first + second + 7u + m_token);
    // A sleeping object is not awake.
    hull(nullptr, vector3(5.0f, 5.0f, 5.0f), true);
    EXPECT_EQ(SyncChecking::syncCheckingMinimal(true), first + second + 7u + m_token);
}

TEST_F(LegacySyncChecking, APlayersShipsCountByTheirPlaceInItsSleepingThenAwakeList)
{
    Player* owner = universe->getPlayer(0);
    // A position whose low bits are set: a value whose two lowest bits are 0 enters xor 1 and
    // xor 2 as +1 and +2, whichever counter it meets, and two such ships swapped would give the
    // same word.
    SimKit::KitHull* asleep = hull(owner, vector3(0.1f, 0.0f, 0.0f), true);
    SimKit::KitHull* awake = hull(owner, vector3(0.0f, 2.0f, 0.0f), false);
    owner->m_sleepingShips.push_back(asleep);
    owner->m_ownedShips.push_back(awake);
    ASSERT_EQ(asleep->getCurrentHealth(), 1000.0f);
    const uint32_t idS = asleep->getID(), idA = awake->getID();

    // The sleeping ship first: c = 1, k = 2; then the awake one: c = 2, k = 3.
    uint32_t s = 0;
    uint32_t a = (kTenth ^ 1u) + s + (kHealth ^ 2u) + (kIdentity ^ 2u);
    s = (idS ^ 2u) + a;
    a = (kTwo ^ 2u) + s + (kHealth ^ 3u) + (kIdentity ^ 3u);
    s = (idA ^ 3u) + a;
    // The awake ship is the universe's only awake object, at index 0.
    s += ((idA * 0u) ^ 1u) + (2u ^ kTwo);
    const uint32_t word = s + 7u + m_token;
    EXPECT_EQ(SyncChecking::syncCheckingMinimal(true), word);

    // The same two ships with their lists swapped: the counters follow the lists.
    owner->m_sleepingShips.remove(asleep);
    owner->m_ownedShips.remove(awake);
    owner->m_sleepingShips.push_back(awake);
    owner->m_ownedShips.push_back(asleep);
    EXPECT_EQ(SyncChecking::syncCheckingMinimal(true) - word, 2u) << "0.1f meets xor 2 in place of xor 1";
    // A second player's ships come after the first's.
    owner->m_sleepingShips.remove(awake);
    owner->m_ownedShips.remove(asleep);
    owner->m_sleepingShips.push_back(asleep);
    owner->m_ownedShips.push_back(awake);
    EXPECT_EQ(SyncChecking::syncCheckingMinimal(true), word);
    universe->getPlayer(1)->m_ownedShips.push_back(hull(universe->getPlayer(1), vector3::zero, true));
    EXPECT_NE(SyncChecking::syncCheckingMinimal(true), word);
}

TEST_F(LegacySyncChecking, ABuildQueueAddsItsJobTypesAndItsFirstJobOnly)
{
    struct Case {
        const char* what;
        SyncQueueView queue;
        uint32_t k;
        uint32_t term;
    };
    SyncQueueView none;
    SyncQueueView empty;
    empty.present = true;
    empty.jobTypes = 3;
    SyncQueueView job = empty;
    job.hasJob = true;
    job.id = 7;
    job.unitCapsReached = true;
    job.costLeftRaw = 1000 * 1024;  // 1000 RU: 1000.0f
    SyncQueueView typed = job;
    typed.hasType = true;
    typed.typeIdToBuild = 9;
    SyncQueueView capped = typed;
    capped.useUnitCaps = true;
    capped.familyIndex = 1;
    capped.shipTypeIndex = 4;
    SyncQueueView fraction = job;
    fraction.unitCapsReached = false;
    fraction.costLeftRaw = 512;  // half an RU: 0.5f, 0x3F000000
    const Case cases[] = {
        {"no queue", none, 5, 0},
        {"a queue without jobs: its job types", empty, 5, 3},
        // 3 + ((1 ^ 5 ^ 7) = 3) + ((1 ^ 2) = 3) + (0x447A0000 ^ 2)
        {"the first job: id, caps reached and cost left", job, 5, 3 + 3 + 3 + (kHealth ^ 2u)},
        {"its type adds the type to build", typed, 5, 3 + 3 + 3 + (kHealth ^ 2u) + (9u ^ 2u)},
        {"a type under caps adds both indices", capped, 5,
         3 + 3 + 3 + (kHealth ^ 2u) + (9u ^ 2u) + (1u ^ 2u) + (4u ^ 2u)},
        // 3 + ((1 ^ 2 ^ 7) = 4) + ((0 ^ 2) = 2) + (0x3F000000 ^ 2)
        {"a fraction of an RU left, k = 2", fraction, 2, 3 + 4 + 2 + (0x3F000000u ^ 2u)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(SyncQueueTerm(c.queue, c.k), c.term);
    }
}

TEST_F(LegacySyncChecking, TheLevelPicksTheWordAndLevelZeroIsAlwaysZero)
{
    hull(universe->getPlayer(0), vector3(1.0f, 2.0f, 3.0f), false);
    GameSettings::Instance()->setSyncCheckingLevel(0);
    SyncChecking none;
    EXPECT_EQ(none.getLevel(), syncCheckingLevelNone);
    EXPECT_EQ(none.process(), 0u);
    GameSettings::Instance()->setSyncCheckingLevel(1);
    SyncChecking minimal;
    EXPECT_EQ(minimal.process(), SyncChecking::syncCheckingMinimal(true) + SyncStreamsTerm(*randomStreams));
    // The word reads the streams' states and leaves their checksum out: reading it draws nothing.
    uint32_t before[5], after[5];
    randomStreams->stream(0).parametersGet(&before[0], &before[1], &before[2], &before[3], &before[4]);
    minimal.process();
    randomStreams->stream(0).parametersGet(&after[0], &after[1], &after[2], &after[3], &after[4]);
    EXPECT_EQ(std::memcmp(before, after, sizeof before), 0);
    // A tool's own word is taken as it is.
    minimal.setLevelFunction([](bool) { return 0x1234u; });
    EXPECT_EQ(minimal.process(), 0x1234u);
}

TEST_F(LegacySyncChecking, TheStreamsTermReadsEveryDeterministicStateWordInItsPlace)
{
    // All states 0: each word adds its place, 1 to 60.
    for (int32_t i = 0; i < GameRandomStreams::kStreamCount; ++i)
        randomStreams->stream(i).parametersSet(0, 0, 0, 0, 0);
    EXPECT_EQ(SyncStreamsTerm(*randomStreams), 1830u);
    struct Case {
        const char* what;
        int32_t stream;
        uint32_t word;
        uint32_t value;
        uint32_t term;
    };
    const Case cases[] = {
        {"the first stream's first word", 0, 0, 0x100u, 1830u - 1u + (0x100u ^ 1u)},
        {"the sync stream's last word", 11, 4, 0xFFu, 1830u - 60u + (0xFFu ^ 60u)},
        {"the sync stream's carry", 11, 3, 0x80000000u, 1830u - 59u + (0x80000000u ^ 59u)},
        {"a stream the peers may draw apart", 12, 0, 0xFFFFu, 1830u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int32_t i = 0; i < GameRandomStreams::kStreamCount; ++i)
            randomStreams->stream(i).parametersSet(0, 0, 0, 0, 0);
        uint32_t words[5] = {0, 0, 0, 0, 0};
        words[c.word] = c.value;
        randomStreams->stream(c.stream).parametersSet(words[0], words[1], words[2], words[3], words[4]);
        EXPECT_EQ(SyncStreamsTerm(*randomStreams), c.term);
    }
    initAllRandomStreams();
}

// The state of every stream, to tell which ones a step drew from.
std::vector<uint32_t> StreamStates()
{
    std::vector<uint32_t> states;
    for (int32_t i = 0; i < GameRandomStreams::kStreamCount; ++i) {
        uint32_t p[5];
        randomStreams->stream(i).parametersGet(&p[0], &p[1], &p[2], &p[3], &p[4]);
        states.insert(states.end(), p, p + 5);
    }
    return states;
}

TEST_F(LegacySyncChecking, TheForcedDesyncDrawsOnceFromTheSyncStreamAtItsFrame)
{
    hull(universe->getPlayer(0), vector3(1.0f, 2.0f, 3.0f), false);
    // A twin of the sync stream, drawn once by hand.
    RandomStream twin(true);
    {
        uint32_t p[5];
        randomStreams->stream(11).parametersGet(&p[0], &p[1], &p[2], &p[3], &p[4]);
        twin.parametersSet(p[0], p[1], p[2], p[3], p[4]);
        twin.hashRandom();
    }
    struct Case {
        const char* option;
        int32_t frame;
    };
    const Case cases[] = {{nullptr, -1}, {"200", 200}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option != nullptr ? c.option : "no option");
        initAllRandomStreams();
        std::unique_ptr<QvTest::Option> option;
        if (c.option != nullptr)
            option = std::make_unique<QvTest::Option>("outOfSync", c.option);
        SyncChecking checker;
        EXPECT_EQ(checker.getOutOfSyncFrame(), c.frame);
        const std::vector<uint32_t> start = StreamStates();
        // The word with the streams' checksum: each frame's is read on a copy of the streams.
        for (uint32_t frame = 0; frame <= 203; ++frame) {
            universe->m_frameCount = frame;
            checker.process();
            const std::vector<uint32_t> now = StreamStates();
            if (c.frame < 0 || frame < 200) {
                ASSERT_EQ(now, start) << "frame " << frame << ": no stream is touched";
                continue;
            }
            std::vector<uint32_t> expected = start;
            uint32_t p[5];
            twin.parametersGet(&p[0], &p[1], &p[2], &p[3], &p[4]);
            std::copy(p, p + 5, expected.begin() + 11 * 5);
            ASSERT_EQ(now, expected) << "frame " << frame << ": stream 11 once, at frame 200 only";
        }
    }
}

// Two runs of frames 195 to 205, the second forced out of step at frame 200: each frame's word
// as `word` reads it once the checker has processed the frame.
std::vector<uint32_t> WordsAroundTheForcedFrame(int run, const std::function<uint32_t(SyncChecking&)>& word)
{
    initAllRandomStreams();
    std::unique_ptr<QvTest::Option> option;
    if (run == 1)
        option = std::make_unique<QvTest::Option>("outOfSync", "200");
    SyncChecking checker;
    std::vector<uint32_t> words;
    for (uint32_t frame = 195; frame <= 205; ++frame) {
        universe->m_frameCount = frame;
        words.push_back(word(checker));
    }
    return words;
}

TEST_F(LegacySyncChecking, TheVotedWordDiffersOnEveryFrameFromTheForcedOneOn)
{
    hull(universe->getPlayer(0), vector3(1.0f, 2.0f, 3.0f), false);
    GameSettings::Instance()->setSyncCheckingLevel(syncCheckingLevelMinimal);
    // Two peers, one forced at frame 200: the words each one's lock step would vote with.
    const auto voted = [](SyncChecking& checker) { return checker.process(); };
    const std::vector<uint32_t> words[2] = {WordsAroundTheForcedFrame(0, voted), WordsAroundTheForcedFrame(1, voted)};
    for (size_t i = 0; i < words[0].size(); ++i) {
        const uint32_t frame = 195 + static_cast<uint32_t>(i);
        if (frame < 200)
            EXPECT_EQ(words[0][i], words[1][i]) << "frame " << frame;
        else
            EXPECT_NE(words[0][i], words[1][i]) << "frame " << frame;
    }
}

TEST_F(LegacySyncChecking, TheWordWithTheStreamsDiffersAtOrAfterTheForcedFrame)
{
    hull(universe->getPlayer(0), vector3(1.0f, 2.0f, 3.0f), false);
    // Two runs, one forced at frame 200: their words with the streams' checksum, frame by frame.
    const auto withStreams = [](SyncChecking& checker) {
        checker.process();
        return SyncChecking::syncCheckingMinimal(false);
    };
    const std::vector<uint32_t> words[2] = {WordsAroundTheForcedFrame(0, withStreams),
                                            WordsAroundTheForcedFrame(1, withStreams)};
    // Alike before the forced frame; apart at it or after it (from the first frame whose state the
    // draw reaches: here the checksum of the streams, at once).
    bool differed = false;
    for (size_t i = 0; i < words[0].size(); ++i) {
        const uint32_t frame = 195 + static_cast<uint32_t>(i);
        if (frame < 200) {
            EXPECT_EQ(words[0][i], words[1][i]) << "frame " << frame;
        } else {
            differed = differed || words[0][i] != words[1][i];
        }
    }
    EXPECT_TRUE(differed);
}

TEST_F(LegacySyncChecking, TheDumpNamesItsFilesByFrameAndMachine)
{
    // A multiplayer game keeps each frame's save image; the dump writes the last three.
    GameSettings::Instance()->setGameRubric(GameSettings::GR_MULTIPLAYER);
    GameSettings::Instance()->setSyncCheckingLevel(syncCheckingLevelExtremeText);
    hull(universe->getPlayer(0), vector3(1.0f, 2.0f, 3.0f), false);
    ASSERT_TRUE(FilePath::AddAlias("sync", "test dumps", 100,
                                   FilePathHD::Create(LegacyDataServices::Windows(m_folder).c_str(), SM_ReadWrite)));
    struct Case {
        const char* computer;
        const char* name;
    };
    const Case cases[] = {{nullptr, "(null)"}, {"Desk 7/b", "Desk_7_b"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.computer != nullptr)
            setenv("COMPUTERNAME", c.computer, 1);
        else
            unsetenv("COMPUTERNAME");
        SyncChecking checker;
        g_syncChecking = &checker;
        ASSERT_TRUE(SyncChecking::startupInGame());
        EXPECT_TRUE(checker.keepsSnapshots());
        for (uint32_t frame = 10; frame <= 14; ++frame) {
            universe->m_frameCount = frame;
            checker.process();
        }
        checker.dumpOutOfSync();
        g_syncChecking = nullptr;
        for (const char* frame : {"00000014", "00000013", "00000012"})
            EXPECT_TRUE(std::filesystem::exists(m_folder + "/sync-" + frame + "-" + c.name + ".txt")) << frame;
        EXPECT_FALSE(std::filesystem::exists(m_folder + "/sync-00000011-" + std::string(c.name) + ".txt"))
            << "three frames only";
        // This world has no game whose start-up list saves it: the game does not save whole, so no
        // half save is left beside the frames (a running game's dump holds its save:
        // prevel_cpu_match_out_of_sync).
        EXPECT_FALSE(std::filesystem::exists(m_folder + "/sync-00000014-saveDetGameOutOfSync-" + std::string(c.name) + ".sav"))
            << "no half save";
    }
    FilePath::RemoveAlias("sync", "test dumps");
    unsetenv("COMPUTERNAME");
}

}  // namespace
