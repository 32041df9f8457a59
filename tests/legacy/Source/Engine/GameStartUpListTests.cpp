// The legacy game start-up list walked whole over its real modules and the ones that report: the
// start-ups in table order and the shut-downs in reverse (each reporting module finds exactly the
// real modules of the rows before its own up), a failing start-up that ends the walk and takes
// down what had started, the rows that save in table order and a load that restores in place of
// the start-ups, with the real modules' data coming back; a game's end empties the debug drawing's
// default channel.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Source/Engine/Graphics/AutoLOD.h"
#include "Source/Engine/CameraCommand.h"
#include "Source/Engine/GameEventSys.h"
#include "Source/Engine/GameIO.h"
#include "Source/Engine/Ent/DustCloud/DustCloud.h"
#include "Source/Engine/GameObj.h"
#include "Source/Engine/GameObjInit.h"
#include "Source/Engine/Graphics/TeamColour.h"
#include "Source/Engine/Network/DummyNetwork.h"
#include "Source/Engine/Network/SyncChecking.h"
#include "Source/Engine/Objectives.h"
#include "Source/Engine/OrderFeedbackManager.h"
#include "Source/Engine/Physics/PhysicsEngine.h"
#include "Source/Engine/RandomStream.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/SimHooks/Camera.h"
#include "Source/Engine/StandIn.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/Viewer.h"
#include "Source/Engine/gameSettings.h"
#include "Source/FileIO/FilePath.h"
#include "Source/Render/GL/DebugRender.h"
#include "Source/Saga/Saga.h"
#include "Source/SoundManager/PatchID.h"
#include "Source/SoundManager/SoundManager.h"
#include "tests/Support/TestProgram.h"
#include "tests/Support/TestSupport.h"
#include "tests/legacy/Source/Engine/LegacyAliasFolder.h"
#include "tests/legacy/Source/Engine/LegacyLevelFile.h"
#include "tests/legacy/Source/Engine/LegacyUnitCapsRows.h"
#include "tests/legacy/Support/Sound/KnownSounds.h"

namespace {

// The real modules a test can see from outside, by the row that starts them.
struct Probe {
    const char* row;
    bool (*up)();
};
const Probe kProbes[] = {
    {"SyncChecking", [] { return g_syncChecking != nullptr; }},
    {"TeamColourRegistry", [] { return TeamColourRegistry::Instance() != nullptr; }},
    {"OrderFeedBackManager", [] { return OrderFeedbackManager::i() != nullptr; }},
    {"GameEventSys", [] { return GameEventSys::Instance() != nullptr; }},
    {"Universe", [] { return universe != nullptr; }},
    {"CameraCommand", [] { return g_pCameraCommand != nullptr; }},
    // The viewer, with the cameras' hooks that take deleted objects off its lists.
    {"Viewer",
     [] {
         return g_pViewer != nullptr && g_pCameraCommand != nullptr &&
                SimHooks::camera().orbitCamera() == g_pCameraCommand->getOrbitCamera();
     }},
    {"Objectives", [] { return ObjectiveList::i() != nullptr; }},
    // The fixture's computer slot has its player while the row is up, and none once it is down.
    {"AIInit", [] { return GameObj::Instance() != nullptr && GameObj::Instance()->getCpuPlayerCount() != 0; }},
    {"LoadSagaScript", [] { return Saga::i() != nullptr; }},
};
constexpr size_t kProbeCount = sizeof kProbes / sizeof kProbes[0];

int RowOf(const char* name)
{
    const InitListEntry* entries = GameObjInit::Entries();
    for (int i = 0; entries[i].name != nullptr; ++i)
        if (std::string(entries[i].name) == name)
            return i;
    return -1;
}

// One call a reporting module made: its name, the row the walk stood on and which probed real
// modules were up at that moment.
struct Call {
    std::string name;
    int row;
    std::array<bool, kProbeCount> up;
};

std::vector<Call> gCalls;
std::set<std::string> gFailing;

void Sink(const char* call, uint32_t)
{
    Call c{call, GameObjInit::List()->started, {}};
    for (size_t p = 0; p < kProbeCount; ++p)
        c.up[p] = kProbes[p].up();
    gCalls.push_back(std::move(c));
}

bool Responder(const char* call) { return gFailing.count(call) == 0; }

bool StopCurrentMusicFails()
{
    Sink("StopCurrentMusic fails", 0);
    return false;
}

// A row near the end of the list that fails (the boxes round the asteroids always start).
bool AvoidanceBoxesFail()
{
    Sink("Avoidance Boxes fails", 0);
    return false;
}

// The rows a walk ran through wrappers: the log of (row, what ran), and the table the wrappers
// stand in while a test runs.
std::vector<std::pair<int, char>> gRan;
InitListEntry gOriginal[GameObjInit::kEntryCount + 1];
InitListEntry gWrapped[GameObjInit::kEntryCount + 1];

// The level of detail's row, seen as it starts (it fails while one runs already).
int gLODRow = -1;
bool SeenAutoLODStartup()
{
    Sink("AutoLOD::Startup", 0);
    return gOriginal[gLODRow].startup();
}

template <int Row>
bool WrappedStartup()
{
    gRan.emplace_back(Row, 'u');
    return gOriginal[Row].startup();
}
template <int Row>
bool WrappedShutdown()
{
    gRan.emplace_back(Row, 'd');
    return gOriginal[Row].shutdown();
}
template <int Row>
bool WrappedSave(SaveGameData* data, SaveType type)
{
    gRan.emplace_back(Row, 's');
    return gOriginal[Row].save(data, type);
}
template <int Row>
bool WrappedRestore(SaveGameData* data)
{
    gRan.emplace_back(Row, 'r');
    return gOriginal[Row].restore(data);
}

template <int Row>
void WrapRow()
{
    const InitListEntry& row = gOriginal[Row];
    gWrapped[Row] = {row.name, row.startup ? &WrappedStartup<Row> : nullptr, row.shutdown ? &WrappedShutdown<Row> : nullptr,
                     row.save ? &WrappedSave<Row> : nullptr, row.restore ? &WrappedRestore<Row> : nullptr};
}

template <int... Rows>
void WrapRows(std::integer_sequence<int, Rows...>)
{
    (WrapRow<Rows>(), ...);
}

class LegacyGameStartUpList : public ::testing::Test {
protected:
    void SetUp() override
    {
        GameSettings& settings = *GameSettings::Replace(MD5Hash());
        settings.setGameRubric(GameSettings::GR_SKIRMISH);
        settings.setMaxPlayers(2);
        settings.slot(0) = {GameSettings::PST_Missing, 0, 0, 0, 7, L"Admiral"};
        settings.slot(1) = {GameSettings::PST_Computer, 0, 1, 0, 7, L"Rival"};
        // The "Load Level" row loads the level the settings describe.
        LegacyLevelFile::Choose(LegacyLevelFile::TwoPlayers());
        allocateRandomStreams();
        game = GameObj::Begin(std::make_unique<DummyNetwork>());
        m_served = std::make_unique<LegacyUnitCapsRows>();
        gCalls.clear();
        gFailing.clear();
        gRan.clear();
        StandIn::setSink(&Sink);
        StandIn::setResponder(&Responder);
    }
    void TearDown() override
    {
        GameObjInit::Shutdown();
        StandIn::setSink(nullptr);
        StandIn::setResponder(nullptr);
        if (m_table != nullptr)
            GameObjInit::List()->entries = m_table;
        m_served.reset();
        GameObj::End();
        shutdownAllRandomStreams();
        PhysicsEngine::shutdown();
        GameSettings::Shutdown();
    }

    // The walks go through wrappers that log each row's function before calling it.
    void Wrap()
    {
        m_table = GameObjInit::List()->entries;
        for (int i = 0; i <= GameObjInit::kEntryCount; ++i)
            gOriginal[i] = m_table[i];
        WrapRows(std::make_integer_sequence<int, GameObjInit::kEntryCount>());
        gWrapped[GameObjInit::kEntryCount] = {nullptr, nullptr, nullptr, nullptr, nullptr};
        GameObjInit::List()->entries = gWrapped;
    }

    // Every probed real module, read when a reporting module of `row` was called: those of the
    // rows before it are up, those after it are not (its own row is half-way and not read).
    static void ExpectRealModulesOfEarlierRowsUp(const Call& call)
    {
        for (size_t p = 0; p < kProbeCount; ++p) {
            const int probed = RowOf(kProbes[p].row);
            if (probed != call.row) {
                EXPECT_EQ(call.up[p], probed < call.row) << kProbes[p].row << " at " << call.name;
            }
        }
    }

    static void ExpectRealModulesUp(bool up)
    {
        for (const Probe& probe : kProbes)
            EXPECT_EQ(probe.up(), up) << probe.row;
    }

    GameObj* game = nullptr;
    InitListEntry* m_table = nullptr;
    std::unique_ptr<LegacyUnitCapsRows> m_served;
};

TEST_F(LegacyGameStartUpList, StartsInTableOrderAndShutsDownInReverse)
{
    ASSERT_EQ(GameObjInit::List()->started, 0);
    // The last level's dust-cloud colour, which this level (setting none) must not keep.
    DustCloud::SetAmbientOverride(true, vector4(1.0f, 0.0f, 0.0f, 1.0f));
    ASSERT_EQ(GameObjInit::Initialize(), nullptr);
    vector4 colour;
    EXPECT_FALSE(DustCloud::GetAmbientOverride(colour));
    EXPECT_EQ(GameObjInit::List()->started, GameObjInit::kEntryCount);
    ExpectRealModulesUp(true);
    EXPECT_EQ(game->getCpuPlayerCount(), 1u) << "the computer slot got its player";
    ASSERT_FALSE(gCalls.empty());
    std::set<int> startedRows;
    for (size_t i = 0; i < gCalls.size(); ++i) {
        SCOPED_TRACE(gCalls[i].name);
        if (i > 0) {
            EXPECT_GE(gCalls[i].row, gCalls[i - 1].row) << "after " << gCalls[i - 1].name;
        }
        ExpectRealModulesOfEarlierRowsUp(gCalls[i]);
        startedRows.insert(gCalls[i].row);
    }
    EXPECT_EQ(gCalls.back().name, "DustCloudGroupManager::recomputeDustCloudGroups");

    gCalls.clear();
    ASSERT_EQ(GameObjInit::Shutdown(), nullptr);
    EXPECT_EQ(GameObjInit::List()->started, 0);
    ExpectRealModulesUp(false);
    ASSERT_FALSE(gCalls.empty());
    for (size_t i = 0; i < gCalls.size(); ++i) {
        SCOPED_TRACE(gCalls[i].name);
        if (i > 0) {
            EXPECT_LE(gCalls[i].row, gCalls[i - 1].row) << "after " << gCalls[i - 1].name;
        }
        ExpectRealModulesOfEarlierRowsUp(gCalls[i]);
    }
}

// The music rows on the game sound manager over the recording devices: the front-end music playing
// when a game starts stops at the row after the sync checker, the level's script names its track
// while it loads, that track starts at the list's end, and the game's end stops it and gives the
// front end its music again.
long gFrontEndChannelAtRow = -2;
bool SyncCheckingThenReadTheMusic()
{
    gFrontEndChannelAtRow = SoundManager::i()->MusicChannel();
    return gOriginal[RowOf("SyncChecking")].startup();
}

// The sound kit's "Data" alias puts the file system in its alias mode, where plain disk paths are
// not read: a level the walk loads while it lives is served by an alias of its own.
struct AliasedLevel {
    explicit AliasedLevel(const std::string& file)
        : folder("Levels", std::filesystem::path(file).parent_path().string())
    {
        LevelManager::Restart("Levels:", "");
        level = LevelManager::instance()->GetLevel(LevelDesc::GameData, std::filesystem::path(file).filename().string().c_str());
        if (level != nullptr)
            GameSettings::Instance()->setLevel(level->hash, GameSettings::Instance()->getMaxPlayers());
    }
    LegacyAliasFolder folder;
    const LevelDesc* level = nullptr;
};

// Starts of a patch on either recording device (each serves a memory and a stream destination).
size_t StartsOf(const char* name)
{
    size_t n = 0;
    for (int32_t destination : {1, 4})
        n += QvTest::KnownSounds::Started(name, destination);
    return n;
}

TEST_F(LegacyGameStartUpList, AGamesStartStopsTheFrontEndMusicAndPlaysTheLevelsTrack)
{
    const std::vector<FilePath::SourceInfo> sourcesBefore = FilePath::GetSourceTable();
    {
        QvTest::KnownSounds sounds;
        AliasedLevel level(LegacyLevelFile::Write(
            "music.level", "maxPlayers = 2\n"
                           "function NonDetermChunk() setDefaultMusic('Data:Sound/music/level') end\n"
                           "function DetermChunk() end\n"));
        ASSERT_NE(level.level, nullptr);
        ASSERT_NE(SoundManager::i(), nullptr);
        SoundManager& sound = *SoundManager::i();
        sounds.add("Data:Sound/music/frontend", 60.0f, true);
        sounds.add("Data:Sound/music/level", 60.0f, true);
        PatchID frontEnd;
        ASSERT_TRUE(frontEnd.Load("Data:Sound/music/frontend"));
        const long frontEndChannel = sound.MusicPlay(frontEnd, 0, 0, -1);
        ASSERT_NE(frontEndChannel, -1);
        ASSERT_EQ(StartsOf("Data:Sound/music/level"), 0u);
        Wrap();
        gWrapped[RowOf("SyncChecking")].startup = &SyncCheckingThenReadTheMusic;
        ASSERT_EQ(GameObjInit::Initialize(), nullptr);
        EXPECT_EQ(gFrontEndChannelAtRow, frontEndChannel) << "the front-end music plays into the first row";
        EXPECT_EQ(RowOf("StopCurrentMusic"), RowOf("SyncChecking") + 1);
        // It fades out over a second, then stops.
        QvTest::KnownSounds::RunFades(1.1f);
        EXPECT_GE(QvTest::KnownSounds::Stops(frontEndChannel), 1) << "the front-end music stopped";
        const long levelChannel = sound.MusicChannel();
        ASSERT_NE(levelChannel, -1) << "the level's music plays";
        EXPECT_NE(levelChannel, frontEndChannel);
        EXPECT_EQ(StartsOf("Data:Sound/music/level"), 1u) << "the level's track started once";

        const size_t frontEndStarts = StartsOf("Data:Sound/music/frontend");
        ASSERT_EQ(GameObjInit::Shutdown(), nullptr);
        QvTest::KnownSounds::RunFades(5.0f);
        EXPECT_EQ(sound.MusicChannel(), -1);
        EXPECT_GE(QvTest::KnownSounds::Stops(levelChannel), 1) << "the level's music stopped with the game";
        EXPECT_EQ(StartsOf("Data:Sound/music/level"), 1u);
        // No front-end track is configured here: "MusicStartFE" has nothing to start.
        EXPECT_EQ(StartsOf("Data:Sound/music/frontend"), frontEndStarts);
    }
    // The kit leaves the file system as it found it: without aliases a plain path is read again.
    EXPECT_EQ(FilePath::GetSourceTable().size(), sourcesBefore.size());
    EXPECT_EQ(FilePath::ContainsAlias("Data:Sound"), !sourcesBefore.empty());
    ASSERT_NE(LegacyLevelFile::Choose(LegacyLevelFile::TwoPlayers()), nullptr) << "a level loads after the sound";
}

// A level whose script names a track the data does not hold plays no music.
TEST_F(LegacyGameStartUpList, ALevelNamingAMissingTrackPlaysNoMusic)
{
    QvTest::KnownSounds sounds;
    AliasedLevel level(LegacyLevelFile::Write(
        "missing.level", "maxPlayers = 2\n"
                         "function NonDetermChunk() setDefaultMusic('Data:Sound/music/absent') end\n"
                         "function DetermChunk() end\n"));
    ASSERT_NE(level.level, nullptr);
    ASSERT_NE(SoundManager::i(), nullptr);
    ASSERT_EQ(GameObjInit::Initialize(), nullptr);
    EXPECT_EQ(SoundManager::i()->MusicChannel(), -1);
    EXPECT_EQ(StartsOf("Data:Sound/music/absent"), 0u);
    ASSERT_EQ(GameObjInit::Shutdown(), nullptr);
}

// The "Default Level Music" row's shut-down stops the level's music over one second, though the
// music type's own fade (5 s by default) is longer: half a second in it still plays, after the
// second it has stopped. The battle music goes with it.
TEST_F(LegacyGameStartUpList, TheLevelsMusicStopsOverOneSecondWhateverTheTypesFade)
{
    QvTest::KnownSounds sounds;
    sounds.add("Data:Sound/music/level", 60.0f, true);
    ASSERT_NE(SoundManager::i(), nullptr);
    SoundManager& sound = *SoundManager::i();
    const int row = RowOf("Default Level Music");
    ASSERT_GE(row, 0);
    const InitListEntry& entry = GameObjInit::Entries()[row];
    ASSERT_NE(entry.shutdown, nullptr);
    PatchID level;
    ASSERT_TRUE(level.Load("Data:Sound/music/level"));
    const long channel = sound.MusicPlay(level, 0, 0, -1);
    ASSERT_NE(channel, -1);
    EXPECT_TRUE(entry.shutdown());
    EXPECT_EQ(sound.MusicChannel(), -1) << "the manager forgets the channel at once";
    QvTest::KnownSounds::RunFades(0.5f);
    EXPECT_EQ(QvTest::KnownSounds::Stops(channel), 0) << "still fading half a second in";
    QvTest::KnownSounds::RunFades(0.6f);
    EXPECT_GE(QvTest::KnownSounds::Stops(channel), 1) << "stopped once the second has passed";
}

TEST_F(LegacyGameStartUpList, AFailingStartUpEndsTheWalkAndShutsDownWhatStarted)
{
    struct Case {
        const char* failing;
        const char* row;
    };
    const Case cases[] = {
        {"StopCurrentMusic fails", "StopCurrentMusic"},
        {"AutoLOD::Startup", "AutoLOD"},
        {LegacyUnitCapsRows::kServed, "Universe"},
        {"Avoidance Boxes fails", "Avoidance Boxes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failing);
        const int failingRow = RowOf(c.row);
        ASSERT_GE(failingRow, 0);
        gCalls.clear();
        gFailing = {c.failing};
        // The music row itself always succeeds: its failure is put in its place.
        if (m_table == nullptr)
            Wrap();
        const int music = RowOf("StopCurrentMusic");
        gWrapped[music].startup = std::string(c.row) == "StopCurrentMusic" ? &StopCurrentMusicFails : gOriginal[music].startup;
        const int boxes = RowOf("Avoidance Boxes");
        gWrapped[boxes].startup = std::string(c.row) == "Avoidance Boxes" ? &AvoidanceBoxesFail : gOriginal[boxes].startup;
        // A level of detail running already makes the game's own fail.
        gLODRow = RowOf("AutoLOD");
        const bool lodHeld = std::string(c.row) == "AutoLOD";
        gWrapped[gLODRow].startup = lodHeld ? &SeenAutoLODStartup : gOriginal[gLODRow].startup;
        if (lodHeld) {
            ASSERT_TRUE(AutoLOD::Startup());
        }
        const char* error = nullptr;
        {
            // The universe without the unit caps it cannot do without reports the loss as fatal.
            QvTest::FatalReportsExpected fatal;
            error = GameObjInit::Initialize();
        }
        if (lodHeld)
            AutoLOD::Shutdown();
        ASSERT_NE(error, nullptr);
        EXPECT_EQ(std::string(error).rfind(std::string("Error starting up ") + c.row + ". ", 0), 0u) << error;
        EXPECT_EQ(GameObjInit::List()->started, 0);
        ExpectRealModulesUp(false);
        // Up to the failing call the walk went forward; then only shut-downs, of the rows before.
        size_t failedAt = gCalls.size();
        for (size_t i = 0; i < gCalls.size(); ++i)
            if (gCalls[i].name == c.failing) {
                failedAt = i;
                break;
            }
        ASSERT_LT(failedAt, gCalls.size());
        EXPECT_EQ(gCalls[failedAt].row, failingRow);
        for (size_t i = failedAt + 1; i < gCalls.size(); ++i) {
            SCOPED_TRACE(gCalls[i].name);
            EXPECT_LT(gCalls[i].row, failingRow) << "nothing of the failing row or after it";
            if (i > failedAt + 1) {
                EXPECT_LE(gCalls[i].row, gCalls[i - 1].row);
            }
            ExpectRealModulesOfEarlierRowsUp(gCalls[i]);
        }
        // The first row's sync checker is up for every call above and down now: it went last.
        if (failingRow == RowOf("SyncChecking") + 1) {
            EXPECT_EQ(failedAt + 1, gCalls.size()) << "nothing but the sync checker had started";
        }
    }
}

TEST_F(LegacyGameStartUpList, SavesInTableOrderAndALoadRestoresInPlaceOfStartUps)
{
    const std::vector<std::string> saving = {
        "Campaign", "Campaign", "Ent Select", "BattleScar", "IDMap", "TeamColourRegistry", "PhysicsEngine",
        "NebulaGroupManager", "DustCloudGroupManager", "StatLoggingSaveRestore", "Universe", "PingSaveRestore",
        "SaveDatabase", "RandomStream", "Viewer", "Interpolation", "Objectives", "AIInit", "LoadSagaScript"};
    const std::vector<std::string> restoring = {
        "Select Restore", "Campaign", "Campaign", "BattleScar", "IDMap", "TeamColourRegistry", "PhysicsEngine",
        "NebulaGroupManager", "DustCloudGroupManager", "StatLoggingSaveRestore", "Universe", "PingSaveRestore",
        "SaveDatabase", "RandomStream", "Viewer", "Load Level", "Interpolation", "Objectives", "StatRecording",
        "AIInit", "LoadSagaScript"};
    const std::string path =
        (std::filesystem::path(::testing::TempDir()) / "legacy_start_up_list_round.sav").string();
    std::filesystem::remove(path);
    Wrap();
    ASSERT_EQ(GameObjInit::Initialize(), nullptr);
    ObjectiveList::i()->AddObjective(L"Hold the gate", 0);
    ObjectiveList::i()->AddObjective(L"Find the convoy", 1);
    for (int i = 0; i < 5; ++i)
        randomStreams->stream(3).hashRandom();

    gRan.clear();
    GameIO::overrideFreeSpace(int64_t{1} << 40);
    ASSERT_EQ(GameIO::saveGame(path.c_str(), SaveType_Full), 0);
    std::vector<std::string> saved;
    for (const auto& [row, what] : gRan) {
        ASSERT_EQ(what, 's') << gWrapped[row].name << ": a save walk only saves";
        saved.push_back(gWrapped[row].name);
    }
    EXPECT_EQ(saved, saving);
    // What the streams draw next is what a loaded game must draw.
    RandomStream& stream = randomStreams->stream(3);
    const std::array<uint32_t, 3> next = {stream.hashRandom(), stream.hashRandom(), stream.hashRandom()};

    ASSERT_EQ(GameObjInit::Shutdown(), nullptr);
    ExpectRealModulesUp(false);
    shutdownAllRandomStreams();
    GameObj::End();
    gRan.clear();
    gCalls.clear();
    ASSERT_EQ(GameIO::loadGame(path.c_str()), 0);
    game = GameObj::Instance();
    ASSERT_NE(game, nullptr);
    GameIO::overrideFreeSpace(-1);
    std::filesystem::remove(path);

    // Each row in table order: its restore where it has one, else its start-up.
    std::vector<std::string> restored;
    int previous = -1;
    for (const auto& [row, what] : gRan) {
        SCOPED_TRACE(gWrapped[row].name);
        EXPECT_GT(row, previous);
        previous = row;
        if (gOriginal[row].restore != nullptr) {
            EXPECT_EQ(what, 'r');
            restored.push_back(gWrapped[row].name);
        } else {
            EXPECT_EQ(what, 'u');
        }
    }
    EXPECT_EQ(restored, restoring);
    EXPECT_EQ(GameObjInit::List()->started, GameObjInit::kEntryCount);
    ExpectRealModulesUp(true);
    ASSERT_NE(ObjectiveList::i(), nullptr);
    ASSERT_EQ(ObjectiveList::i()->getObjectives().size(), 2u);
    EXPECT_EQ(ObjectiveList::i()->GetObjective(2)->type, 1u);
    ASSERT_NE(randomStreams, nullptr);
    RandomStream& loaded = randomStreams->stream(3);
    EXPECT_EQ((std::array<uint32_t, 3>{loaded.hashRandom(), loaded.hashRandom(), loaded.hashRandom()}), next);
    EXPECT_EQ(game->getCpuPlayerCount(), 1u) << "the computer player made afresh";
}

// A save whose game does not save whole writes no file: a file of that name saved before stays as
// it was (it loads as before), and a new name is left without a file; both report the failure.
bool gFailTheUniverseSave = false;
bool UniverseSaveThatMayFail(SaveGameData* data, SaveType type)
{
    return !gFailTheUniverseSave && gOriginal[RowOf("Universe")].save(data, type);
}

TEST_F(LegacyGameStartUpList, ASaveThatFailsWritesNoFileAndKeepsTheOneBefore)
{
    const std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) / "legacy_failed_save";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::string kept = (folder / "kept.sav").string();
    const std::string fresh = (folder / "fresh.sav").string();
    Wrap();
    gWrapped[RowOf("Universe")].save = &UniverseSaveThatMayFail;
    ASSERT_EQ(GameObjInit::Initialize(), nullptr);
    GameIO::overrideFreeSpace(int64_t{1} << 40);
    gFailTheUniverseSave = false;
    ASSERT_EQ(GameIO::saveGame(kept.c_str(), SaveType_Full), 0);
    const std::string before = QvTest::ReadFile(kept);
    ASSERT_FALSE(before.empty());
    ObjectiveList::i()->AddObjective(L"Changed after the save", 0);
    gFailTheUniverseSave = true;
    EXPECT_EQ(GameIO::saveGame(kept.c_str(), SaveType_Full), 1) << "over a file";
    EXPECT_EQ(QvTest::ReadFile(kept), before) << "the earlier save is untouched";
    EXPECT_EQ(GameIO::saveGame(fresh.c_str(), SaveType_Full), 1) << "a new name";
    EXPECT_FALSE(std::filesystem::exists(fresh)) << "no half save is left";
    gFailTheUniverseSave = false;
    GameIO::overrideFreeSpace(-1);
    ASSERT_EQ(GameObjInit::Shutdown(), nullptr);
    // The file kept is still a whole save.
    SaveGameData probe(kept.c_str(), SM_Read, SST_ReadFile, SSWM_BinaryLines);
    EXPECT_TRUE(probe.checkReadable()) << probe.refusal();
    std::filesystem::remove_all(folder);
}

// What was drawn for debugging during a game goes with it; a channel of its own keeps its shapes.
TEST_F(LegacyGameStartUpList, AGamesEndEmptiesTheDefaultDebugChannelOnly)
{
    DebugRenderProxyImp debug;
    DebugRender::Register(&debug);
    ASSERT_EQ(GameObjInit::Initialize(), nullptr);
    const DebugRender::Line2D line{};
    DebugRender::Draw(line);
    DebugRender::Draw(line, "Paths");
    ASSERT_EQ(debug.channel("")->lines2D.size(), 1u);
    ASSERT_EQ(GameObjInit::Shutdown(), nullptr);
    EXPECT_TRUE(debug.channel("")->lines2D.empty());
    ASSERT_NE(debug.channel("Paths"), nullptr);
    EXPECT_EQ(debug.channel("Paths")->lines2D.size(), 1u);
    DebugRender::Unregister(&debug);
}

// What the interface installs: the main screen made by its row and ended with the game, the
// in-game front end shown by its later row and ended before the main screen, and the loading
// screen told of every module as the walk reaches it; a main screen that cannot be made fails its
// row, and no front end is shown.
std::vector<std::string> gInterface;
std::vector<std::pair<int, int>> gProgress;
bool gMainScreenUp = true;

TEST_F(LegacyGameStartUpList, TheMainScreenTheInGameFrontEndAndTheLoadingProgressComeThroughTheInterfacesHooks)
{
    const GameObj::Hooks saved = GameObj::hooks();
    GameObj::Hooks& hooks = GameObj::hooks();
    hooks.startMainScreen = [] {
        gInterface.push_back("main screen up at " + std::to_string(GameObjInit::List()->started));
        return gMainScreenUp;
    };
    hooks.stopMainScreen = [] {
        gInterface.push_back("main screen down");
        return true;
    };
    hooks.startInGameFrontend = [] {
        gInterface.push_back("front end up at " + std::to_string(GameObjInit::List()->started));
        return true;
    };
    hooks.stopInGameFrontend = [] {
        gInterface.push_back("front end down");
        return true;
    };
    hooks.loadingProgress = [](int index, int count, const wchar_t* name) {
        gProgress.emplace_back(index, count);
        EXPECT_NE(name, nullptr);
    };
    const std::string row = std::to_string(RowOf("Main Screen"));
    const std::string frontEndRow = std::to_string(RowOf("Frontend"));
    for (bool up : {true, false}) {
        SCOPED_TRACE(up);
        gMainScreenUp = up;
        gInterface.clear();
        gProgress.clear();
        const char* error = GameObjInit::Initialize();
        if (up) {
            ASSERT_EQ(error, nullptr);
            ASSERT_EQ(gProgress.size(), size_t(GameObjInit::kEntryCount));
            for (int i = 0; i < GameObjInit::kEntryCount; ++i)
                EXPECT_EQ(gProgress[i], std::make_pair(i, GameObjInit::kEntryCount));
            ASSERT_EQ(GameObjInit::Shutdown(), nullptr);
            EXPECT_EQ(gInterface, (std::vector<std::string>{"main screen up at " + row,
                                                             "front end up at " + frontEndRow, "front end down",
                                                             "main screen down"}));
        } else {
            ASSERT_NE(error, nullptr);
            EXPECT_EQ(std::string(error).rfind("Error starting up Main Screen. ", 0), 0u) << error;
            EXPECT_EQ(gInterface, std::vector<std::string>{"main screen up at " + row});
            EXPECT_EQ(GameObjInit::List()->started, 0);
        }
    }
    GameObj::hooks() = saved;
}

}  // namespace
