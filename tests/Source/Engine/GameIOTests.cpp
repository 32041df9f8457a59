// Whole games saved to files and loaded back through GameIO: the free-space floor, unique names,
// a module that fails, the versions a load takes and refuses, damaged, text and oversized files
// refused with nothing left of them, a save that cannot be written leaving the file before it, a
// loaded game that plays on as the saved one did, the pinned bytes of a save, and what a save asks
// for ahead of each object.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <zlib.h>

#include "Source/Engine/Ent/Resource/Resource.h"
#include "Source/Engine/GameIO.h"
#include "Source/Engine/GameObj.h"
#include "Source/Engine/IdleCommand.h"
#include "Source/Engine/LatchManager.h"
#include "Source/Engine/LuaGameIO.h"
#include "Source/Engine/Missile.h"
#include "Source/Engine/Physics/RigidBody.h"
#include "Source/Engine/RandomStream.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/Ship/FormationController.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/gameSettings.h"
#include "Source/Engine/SaveLimits.h"
#include "Source/FileIO/FilePath.h"
#include "Source/FileIO/FilePathHD.h"
#include "tests/Support/Sim/SimKitGame.h"
#include "tests/Support/Sim/SimKitRecorder.h"
#include "tests/Support/Sim/SimKitSpawn.h"
#include "tests/Support/Sim/SimKitSave.h"
#include "tests/Support/StandInRecorder.h"
#include "tests/Support/TestProgram.h"
#include "tests/Support/TestSupport.h"

namespace {

// A kit game with "saves:" served from a folder of the test's own.
class SavedGame {
public:
    explicit SavedGame(const std::string& folder) : m_app(2)
    {
        std::string windows = folder;
        for (char& c : windows)
            c = c == '/' ? '\\' : c;
        m_added = FilePath::AddAlias("saves", "test saves", 100, FilePathHD::Create(windows.c_str(), SM_ReadWrite), false);
        GameIO::startup();
    }
    ~SavedGame()
    {
        GameIO::shutdown();
        GameIO::overrideFreeSpace(-1);
        if (m_added)
            FilePath::RemoveAlias("saves", "test saves");
    }
    bool added() const { return m_added; }
    SimKit::GameApp& app() { return m_app; }

private:
    SimKit::GameApp m_app;
    bool m_added = false;
};

std::vector<uint8_t> Image()
{
    std::vector<uint8_t> image(GameSettings::kImageSize);
    GameSettings::Instance()->writeImage(image.data());
    return image;
}

// The deterministic save of the running game, as sync checking makes it, in hex text.
std::string DeterministicText()
{
    SaveGameData data(nullptr, SM_Write, SST_Memory, SSWM_HexText);
    EXPECT_TRUE(GameIO::generateSaveGame(&data, SaveType_Deterministic));
    return SimKit::bytesOf(data);
}

// The running game saved in memory through GameIO, binary.
std::string SavedBytes()
{
    SaveGameData data(nullptr, SM_Write, SST_Memory, SSWM_Binary);
    EXPECT_TRUE(GameIO::generateSaveGame(&data, SaveType_Full));
    return SimKit::bytesOf(data);
}

TEST(GameIOTest, TheFreeSpaceFloorIsTenMiBAndChecksBeforeWriting)
{
    QvTest::TempDir dir;
    SavedGame game(dir.Path());
    ASSERT_TRUE(game.added());
    ASSERT_TRUE(GameObj::StartGame());
    GameIO::overrideFreeSpace(10485759);
    EXPECT_TRUE(GameIO::saveGame("saves:low.sav", SaveType_Full, false, false, nullptr)) << "failed";
    EXPECT_FALSE(QvTest::Exists(dir / "low.sav")) << "nothing written";
    GameIO::overrideFreeSpace(10485760);
    EXPECT_FALSE(GameIO::saveGame("saves:enough.sav", SaveType_Full, false, false, nullptr));
    EXPECT_TRUE(QvTest::Exists(dir / "enough.sav"));
}

TEST(GameIOTest, AUniqueNameTakesTheNextFreeNumberAndCarriesItsTitle)
{
    QvTest::TempDir dir;
    SavedGame game(dir.Path());
    ASSERT_TRUE(GameObj::StartGame());
    QvTest::WriteFile(dir / "savegame0.sav", "taken");
    QvTest::WriteFile(dir / "savegame1.sav", "taken");
    EXPECT_FALSE(GameIO::saveGame("saves:whatever.sav", SaveType_Full, false, true, L"Third save"));
    EXPECT_TRUE(QvTest::Exists(dir / "savegame2.sav"));
    EXPECT_FALSE(QvTest::Exists(dir / "whatever.sav")) << "the name given is not used";
    EXPECT_EQ(QvTest::ReadFile(dir / "savegame0.sav"), "taken");
    wchar_t title[kSaveTitleMax + 1] = {};
    ASSERT_TRUE(SaveGameData::getReadableName((dir / "savegame2.sav").c_str(), title));
    EXPECT_STREQ(title, L"Third save");
}

TEST(GameIOTest, AModuleThatFailsFailsTheSaveButTheFileIsWritten)
{
    QvTest::TempDir dir;
    SavedGame game(dir.Path());
    ASSERT_TRUE(GameObj::StartGame());
    QvTest::StandInRecorder recorder;
    recorder.failOn("Campaign::GameSave");
    EXPECT_TRUE(GameIO::saveGame("saves:partial.sav", SaveType_Full, false, false, nullptr));
    EXPECT_TRUE(QvTest::Exists(dir / "partial.sav"));
    EXPECT_TRUE(GameIO::i()->isSaving()) << "left set by a failed save";
}

// While it lives, the process may write no file longer than `bytes` (what a full disk does to a
// write: it stops part way with an error; the signal it would raise is ignored meanwhile).
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_before);
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = m_before;
        limited.rlim_cur = bytes;
        m_set = setrlimit(RLIMIT_FSIZE, &limited) == 0;
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_before);
        std::signal(SIGXFSZ, m_handler);
    }
    bool set() const { return m_set; }

private:
    rlimit m_before{};
    void (*m_handler)(int) = nullptr;
    bool m_set = false;
};

std::vector<std::string> FilesIn(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    return names;
}

// A save that cannot be written whole (the disk full part way) is reported failed, binary with its
// title or as text, and the save of that name made before stays as it was, nothing beside it.
TEST(GameIOTest, ASaveThatCannotBeWrittenLeavesTheFileBefore)
{
    QvTest::TempDir dir;
    SavedGame game(dir.Path());
    ASSERT_TRUE(GameObj::StartGame());
    ASSERT_FALSE(GameIO::saveGame("saves:kept.sav", SaveType_Full, false, false, L"Before"));
    const std::string before = QvTest::ReadFile(dir / "kept.sav");
    ASSERT_GT(before.size(), 600u) << "more than its title";
    game.app().frame(2);
    {
        const FileSizeLimit limit(64);
        ASSERT_TRUE(limit.set());
        EXPECT_TRUE(GameIO::saveGame("saves:kept.sav", SaveType_Full, false, false, L"After")) << "failed";
        EXPECT_TRUE(GameIO::saveGame("saves:kept.sav", SaveType_Full, true, false, nullptr)) << "failed as text";
        EXPECT_TRUE(GameIO::saveGame("saves:kept.sav", SaveType_Full, false, false, nullptr)) << "failed untitled";
        // The save dialog's unique name: its line names the file as the disk spells it, never the
        // converted path with its folder tokens.
        SimKit::Diagnostics diagnostics;
        EXPECT_TRUE(GameIO::saveGame("saves:any.sav", SaveType_Full, false, true, L"Unique")) << "failed unique";
        std::string line;
        for (const std::string& text : diagnostics.lines())
            if (text.find("could not be written") != std::string::npos)
                line = text;
        EXPECT_NE(line.find(dir.Path() + "/"), std::string::npos) << line;
        EXPECT_EQ(line.find('{'), std::string::npos) << line;
        EXPECT_EQ(line.find('\\'), std::string::npos) << line;
    }
    EXPECT_EQ(QvTest::ReadFile(dir / "kept.sav"), before);
    EXPECT_EQ(FilesIn(dir.Path()), std::vector<std::string>{"kept.sav"});
    wchar_t title[kSaveTitleMax + 1] = {};
    ASSERT_TRUE(SaveGameData::getReadableName((dir / "kept.sav").c_str(), title));
    EXPECT_STREQ(title, L"Before");
    EXPECT_FALSE(GameIO::saveGame("saves:kept.sav", SaveType_Full, false, false, L"After"));
    ASSERT_TRUE(SaveGameData::getReadableName((dir / "kept.sav").c_str(), title));
    EXPECT_STREQ(title, L"After") << "a save that can be written replaces it";
}

TEST(GameIOTest, ScriptsSaveOnlyWhileAGameRuns)
{
    QvTest::TempDir dir;
    SavedGame game(dir.Path());
    EXPECT_FALSE(LuaGameIO::SaveGame("saves:none.sav"));
    EXPECT_FALSE(QvTest::Exists(dir / "none.sav"));
    ASSERT_TRUE(GameObj::StartGame());
    EXPECT_FALSE(LuaGameIO::SaveGame("saves:running.sav"));
    EXPECT_TRUE(QvTest::Exists(dir / "running.sav"));
}

TEST(GameIOTest, ALoadedGamePlaysOnAsTheSavedOneDid)
{
    constexpr int kSavedAt = 6;
    constexpr int kPlayed = 30;
    QvTest::TempDir dir;
    std::vector<uint64_t> played;
    std::string textAtSave;
    {
        SavedGame game(dir.Path());
        ASSERT_TRUE(GameObj::StartGame());
        game.app().frame(kSavedAt);
        textAtSave = DeterministicText();
        ASSERT_FALSE(GameIO::saveGame("saves:game.sav", SaveType_Full, false, false, L"Game"));
        played = game.app().frameDigests(kPlayed);
    }
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE("load " + std::to_string(run));
        SavedGame game(dir.Path());
        GameSettings::Instance()->setPlayerName(0, L"Before the load");
        ASSERT_FALSE(GameIO::loadGame("saves:game.sav"));
        ASSERT_NE(GameObj::Instance(), nullptr);
        EXPECT_EQ(GameSettings::Instance()->GetGPInfoFromPlayerID(0)->GetName(), u"Player0") << "the saved settings";
        EXPECT_EQ(DeterministicText(), textAtSave) << "the deterministic save right after the load";
        EXPECT_EQ(game.app().frameDigests(kPlayed), played);
    }
}

TEST(GameIOTest, NewerVersionsAreRefusedAndTheCurrentOneLoads)
{
    QvTest::TempDir dir;
    std::string bytes;
    {
        SavedGame game(dir.Path());
        ASSERT_TRUE(GameObj::StartGame());
        game.app().frame(2);
        bytes = SavedBytes();
    }
    ASSERT_FALSE(bytes.empty());
    // "[HEADER_Token]:" and the header: the changelist at 68, the network version at 72.
    constexpr size_t kHeaderAt = 15;
    const auto patched = [&](uint32_t changelist, uint32_t network) {
        std::string out = bytes;
        for (int i = 0; i < 4; ++i) {
            out[kHeaderAt + 68 + i] = static_cast<char>(changelist >> (8 * i));
            out[kHeaderAt + 72 + i] = static_cast<char>(network >> (8 * i));
        }
        return SimKit::resealed(out);
    };
    struct Case {
        uint32_t changelist;
        uint32_t network;
        bool loads;
    };
    const Case cases[] = {
        {1237961, 0x20001, true},
        {1237962, 0x20001, false},
        {1237961, 0x20002, false},
        {1, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.changelist) + " " + std::to_string(c.network));
        QvTest::WriteFile(dir / "versioned.sav", patched(c.changelist, c.network));
        SavedGame game(dir.Path());
        const std::vector<uint8_t> before = Image();
        const QvTest::FatalReportsExpected refusalsMayBeReported;
        EXPECT_EQ(GameIO::loadGame("saves:versioned.sav"), !c.loads);
        EXPECT_EQ(GameObj::Instance() != nullptr, c.loads);
        if (!c.loads) {
            EXPECT_EQ(Image(), before) << "the settings are left as they were";
        }
    }
}

TEST(GameIOTest, DamagedAndTextFilesAreRefusedWithNothingLeft)
{
    QvTest::TempDir dir;
    std::string good;
    {
        SavedGame game(dir.Path());
        ASSERT_TRUE(GameObj::StartGame());
        ASSERT_FALSE(GameIO::saveGame("saves:text.sav", SaveType_Full, true, false, nullptr));
        good = SavedBytes();
    }
    std::string cut = good.substr(0, good.size() / 2);
    std::string garbled = good;
    garbled[good.size() / 2] ^= 0x5A;
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"gzip.sav", std::string("\x1f\x8b\x08\x00", 4) + std::string(64, '\x17')},
        {"cut.sav", cut},
        {"garbled.sav", garbled},
        {"empty.sav", ""},
    };
    for (const auto& c : cases)
        QvTest::WriteFile(dir / c.name, c.bytes);
    for (const char* name : {"text.sav", "gzip.sav", "cut.sav", "garbled.sav", "empty.sav", "absent.sav"}) {
        SCOPED_TRACE(name);
        SavedGame game(dir.Path());
        const std::vector<uint8_t> before = Image();
        const QvTest::FatalReportsExpected damageIsReported;
        EXPECT_TRUE(GameIO::loadGame((std::string("saves:") + name).c_str()));
        EXPECT_EQ(GameObj::Instance(), nullptr) << "no game";
        EXPECT_EQ(Image(), before);
        EXPECT_FALSE(GameIO::loadGameIsLoadingInGame());
    }
}

// A save may expand to 256 MiB at most (a setting): a file that expands past it is refused before
// anything of it is kept, naming the file and the limit; within it the same file loads.
TEST(GameIOTest, ASaveExpandingPastTheLimitIsRefused)
{
    EXPECT_EQ(SaveLimits::MaxExpandedBytes(), 256ull * 1024 * 1024);
    QvTest::TempDir dir;
    std::string good;
    {
        SavedGame game(dir.Path());
        ASSERT_TRUE(GameObj::StartGame());
        good = SavedBytes();
    }
    QvTest::WriteFile(dir / "large.sav", good);
    struct Limit {
        ~Limit() { SaveLimits::SetMaxExpandedBytes(256ull * 1024 * 1024); }
    } restore;
    {
        SaveLimits::SetMaxExpandedBytes(good.size() - 1);
        SavedGame game(dir.Path());
        const std::vector<uint8_t> before = Image();
        const QvTest::FatalReportsExpected refusalIsReported;
        const SimKit::Diagnostics diagnostics;
        EXPECT_TRUE(GameIO::loadGame("saves:large.sav")) << "failed";
        EXPECT_EQ(GameObj::Instance(), nullptr) << "no game";
        EXPECT_EQ(Image(), before);
        EXPECT_TRUE(diagnostics.contains("saves:large.sav: load refused")) << "the file named";
        EXPECT_TRUE(diagnostics.contains("it expands past " + std::to_string(good.size() - 1) + " bytes"));
    }
    {
        SaveLimits::SetMaxExpandedBytes(good.size());
        SavedGame game(dir.Path());
        EXPECT_FALSE(GameIO::loadGame("saves:large.sav"));
        EXPECT_NE(GameObj::Instance(), nullptr) << "a save of exactly the limit loads";
    }
}

// The bytes of a whole game's save are fixed: files written by any build of this version load in
// any other, and sync checking compares checksums made by different builds. A mixed kit scene
// (ships in squadrons with their formations, asteroids, salvage, missiles in flight) played a few
// frames is saved into every kind of container; the length and CRC-32 of what each one took are
// pinned, so that a faster save that moved a byte shows here.
TEST(GameIOTest, TheSavedBytesOfAMixedSceneAreFixed)
{
    struct Case {
        const char* what;
        SaveStreamType stream;
        SaveStreamWriteMode mode;
        SaveType type;
        uint32_t length;     // of the bytes in memory, or of those the checksum took
        uint32_t crc;        // CRC-32 of the bytes in memory, or the checksum's value
        uint32_t secondCrc;  // the checksum beside a memory stream
    };
    const Case cases[] = {
        {"full, binary, in memory (a save file)", SST_Memory, SSWM_Binary, SaveType_Full, 618169u, 1833093633u, 0u},
        {"full, into a checksum", SST_Checksum, SSWM_Binary, SaveType_Full, 197866u, 542534517u, 0u},
        {"deterministic, into a checksum (sync checking)", SST_Checksum, SSWM_Binary, SaveType_Deterministic, 156557u,
         1368370843u, 0u},
        {"deterministic, hex text (an out-of-sync dump)", SST_Memory, SSWM_HexText, SaveType_Deterministic, 747046u,
         1776245317u, 0u},
        {"full, binary lines, in memory and a checksum", SST_MemoryAndChecksum, SSWM_BinaryLines, SaveType_Full, 731401u,
         1789832554u, 2698879325u},
    };
    QvTest::TempDir dir;
    SavedGame game(dir.Path());
    ASSERT_TRUE(GameObj::StartGame());
    SimKit::spawnMixedScene(96, 1500.0f);
    game.app().frame(5);
    // The computer player's stream is not the shared simulation's and is drawn on by the clock:
    // set, so that the bytes are the same in every run.
    ASSERT_NE(randomStreams, nullptr);
    randomStreams->m_diceyAIPlayer.parametersReset();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SaveGameData data(nullptr, SM_Write, c.stream, c.mode);
        ASSERT_TRUE(GameIO::generateSaveGame(&data, c.type));
        SaveStream* stream = data.getStream();
        if (c.stream == SST_Checksum) {
            EXPECT_EQ(stream->getCursorPos(), c.length);
            EXPECT_EQ(stream->getCRC(), c.crc);
            continue;
        }
        const std::string bytes = SimKit::bytesOf(data);
        EXPECT_EQ(bytes.size(), c.length);
        EXPECT_EQ(static_cast<uint32_t>(crc32(0uL, reinterpret_cast<const Bytef*>(bytes.data()),
                                              static_cast<uInt>(bytes.size()))),
                  c.crc);
        if (c.stream == SST_MemoryAndChecksum) {
            EXPECT_EQ(stream->getCRC(), c.secondCrc);
        }
    }
}

// A save walking the objects asks for each one's bytes a few objects before its turn, and for the
// parts it points to just before (hints: the saved bytes are the same without them). Each saved
// class of a mixed scene names at least its whole size, so that a class grown past the size its
// base names is still asked for whole, and asking for the parts of every object, whatever it points
// to or lacks, is safe.
TEST(GameIOTest, EachSavedClassIsAskedForWhole)
{
    struct Class {
        const char* name;
        bool (*is)(const SaveObject*);
        uint32_t size;
    };
    // Derived classes before their bases: an object counts as the first class it is.
    const Class classes[] = {
        {"Ship", [](const SaveObject* o) { return dynamic_cast<const Ship*>(o) != nullptr; }, sizeof(Ship)},
        {"Missile", [](const SaveObject* o) { return dynamic_cast<const Missile*>(o) != nullptr; }, sizeof(Missile)},
        {"Asteroid", [](const SaveObject* o) { return dynamic_cast<const Asteroid*>(o) != nullptr; }, sizeof(Asteroid)},
        {"Salvage", [](const SaveObject* o) { return dynamic_cast<const Salvage*>(o) != nullptr; }, sizeof(Salvage)},
        {"Formation", [](const SaveObject* o) { return dynamic_cast<const Formation*>(o) != nullptr; },
         sizeof(Formation)},
        {"Squadron", [](const SaveObject* o) { return dynamic_cast<const Squadron*>(o) != nullptr; }, sizeof(Squadron)},
        {"FormationController", [](const SaveObject* o) { return dynamic_cast<const FormationController*>(o) != nullptr; },
         sizeof(FormationController)},
        {"ResourceController", [](const SaveObject* o) { return dynamic_cast<const ResourceController*>(o) != nullptr; },
         sizeof(ResourceController)},
        {"RigidBody", [](const SaveObject* o) { return dynamic_cast<const RigidBody*>(o) != nullptr; }, sizeof(RigidBody)},
        {"LatchManager", [](const SaveObject* o) { return dynamic_cast<const LatchManager*>(o) != nullptr; },
         sizeof(LatchManager)},
        {"IdleCommand", [](const SaveObject* o) { return dynamic_cast<const IdleCommand*>(o) != nullptr; },
         sizeof(IdleCommand)},
    };
    QvTest::TempDir dir;
    SavedGame game(dir.Path());
    ASSERT_TRUE(GameObj::StartGame());
    SimKit::spawnMixedScene(96, 1500.0f);
    game.app().frame(5);
    std::vector<int> found(std::size(classes), 0);
    for (const SaveObject* object : SaveObject::s_list) {
        object->prefetchSaveParts();
        size_t at = 0;
        while (at < std::size(classes) && !classes[at].is(object))
            ++at;
        if (at == std::size(classes)) {
            EXPECT_GE(object->saveSpan(), sizeof(SaveObject));
            continue;
        }
        ++found[at];
        EXPECT_GE(object->saveSpan(), classes[at].size) << classes[at].name;
    }
    for (size_t at = 0; at < std::size(classes); ++at)
        EXPECT_GT(found[at], 0) << "the scene has no " << classes[at].name;
}

}  // namespace
