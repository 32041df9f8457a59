// Recorded games: the file a recorded game leaves (header, records, no pauses), what loading makes
// of good, cut-off and damaged files, playback frame by frame on the playback network, snapshots,
// keeping a recording after its game, and a fixture game played back with the same digests.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "Source/Engine/App/AppObj.h"
#include "Source/Engine/GameObj.h"
#include "Source/Engine/Network/DummyNetwork.h"
#include "Source/Engine/Order.h"
#include "Source/Engine/Orders.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Race.h"
#include "Source/Engine/SimHooks/Session.h"
#include "Source/Engine/SquadronList.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/gameSettings.h"
#include "Source/Engine/recorder.h"
#include "Source/FileIO/FilePath.h"
#include "Source/FileIO/FilePathHD.h"
#include "tests/Support/AliasFolder.h"
#include "tests/Support/ScopedOption.h"
#include "tests/Support/Sim/BattleFixture.h"
#include "tests/Support/Sim/SimKit.h"
#include "tests/Support/TestProgram.h"
#include "tests/Support/TestSupport.h"

using SimKit::Diagnostics;
using SimKit::GameApp;

namespace {

// The records begin at this offset. Before them come five 4-byte fields (tag at 0, data length at
// 4, local player at 8, last frame at 12, one more number at 16) and, from byte 20, the image of
// the settings.
constexpr uint32_t kHeader = RecordedGame::kHeaderSize;
constexpr uint32_t kTag = 0x2015809;
// The path as loadRecordedGame takes it, relative to the playback folder and with backslashes.
// TempFile() gives the same file as a path on disk.
const char* const kTempName = "temp\\recGame-0-temp.rec";

// Reads four bytes as a little-endian number, highest byte first into the shift: 09 58 01 02 gives
// 0x02015809, the tag. at() throws past the end, so a file that is too short fails the test
// instead of yielding a made-up value.
uint32_t U32(const std::string& bytes, size_t at)
{
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = value << 8 | static_cast<uint8_t>(bytes.at(at + i));
    return value;
}

// With QV_FUZZ_CORPUS set, every recording the tests make or write is kept there as a seed of the
// recordings' fuzz target (tools/fuzz.sh).
void KeepSeed(const std::string& name, const std::string& bytes)
{
    // With the variable unset or empty nothing is written, so an ordinary run leaves no seeds
    // behind.
    const char* folder = std::getenv("QV_FUZZ_CORPUS");
    if (folder != nullptr && *folder != '\0')
        QvTest::WriteFile(std::string(folder) + "/recordings/" + name, bytes);
}

// Overwrites four bytes in place, lowest byte first, the reverse of U32. The string must already
// hold them, as at() throws rather than growing it.
void PutU32(std::string& bytes, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes.at(at + i) = static_cast<char>(value >> (8 * i));
}

// The bytes come from the order's own Serialize, so the expected records in these tests follow the
// order format without spelling it out.
std::string Serialized(const Order& order)
{
    std::ostringstream out;
    order.Serialize(out);
    return out.str();
}

// These two must be built with the same arguments as the orders the tests send, because their
// bytes are compared with, or written as, the bodies in a recording.
std::string Halt() { return Serialized(HaltOrder(0, SquadronList(), false)); }
std::string Tactics() { return Serialized(SetTacticsOrder(0, SquadronList(), 2)); }

// One order record as the file holds it.
std::string Record(uint32_t frame, const std::string& body)
{
    // The head is eight bytes: the frame, then the length of the body without the head. Record(2,
    // body) with a 10-byte body is 18 bytes long and starts 02 00 00 00 0A 00 00 00.
    std::string bytes(8, '\0');
    PutU32(bytes, 0, frame);
    PutU32(bytes, 4, static_cast<uint32_t>(body.size()));
    return bytes + body;
}

// The orders executed while it lives: (frame count, order type), through the session's watch.
class ExecutedOrders {
public:
    ExecutedOrders()
    {
        // The list is static and outlives each watcher, so it has to be emptied here or the orders
        // of an earlier game would count as seen.
        s_seen.clear();
        // The lambda captures nothing and reaches the list through the static member. The frame
        // count is read as the order executes, not as it is sent, so an order sent on frame 0 is
        // noted under 1.
        SimHooks::session().orderExecuted = [](const Order& order) {
            s_seen.emplace_back(universe->m_frameCount, order.type);
        };
    }
    // The hook is cleared, not put back to what it was, so two watchers must not overlap: the end
    // of one would silence the other.
    ~ExecutedOrders() { SimHooks::session().orderExecuted = nullptr; }
    const std::vector<std::pair<uint32_t, uint8_t>>& seen() const { return s_seen; }

private:
    static std::vector<std::pair<uint32_t, uint8_t>> s_seen;
};
std::vector<std::pair<uint32_t, uint8_t>> ExecutedOrders::s_seen;

void Send(std::unique_ptr<Order> order, bool fromRecording = false)
{
    GameObj::SendOrder(std::move(order), fromRecording);
}

class RecorderTest : public ::testing::Test {
protected:
    // The recorder is one instance shared by the whole process. Without this a test that ends in
    // playback mode, or after asking for a checked playback, would pass that state on to the next
    // test.
    void TearDown() override { Recorder::release(); }

    std::string PlaybackPath(const std::string& name) const { return m_dir / ("playback/" + name); }
    // The digit in the name is the local player's index. A game whose local player is 1 writes
    // recGame-1-temp.rec instead.
    std::string TempFile() const { return PlaybackPath("temp/recGame-0-temp.rec"); }

    // A one-player game recorded for `frames` frames; `orders` sends what it likes before each frame
    // runs (given the frame count). The file's bytes once the game has ended; `image` the settings'
    // image as the game started.
    std::string RecordGame(int frames, const std::function<void(uint32_t)>& orders, std::string* image = nullptr,
                           int players = 1)
    {
        {
            // The game lives in this inner block so that it has ended, and the length and last
            // frame in the header are filled in, before the file is read below.
            GameApp app(players);
            {
                // The option has to be set just while recording is switched on; it goes away with
                // this block and recording continues. Switching on must come before StartGame,
                // which is when the file is opened.
                QvTest::Option record("enablerecord", "");
                EXPECT_TRUE(Recorder::i()->enableRecorder(true));
            }
            EXPECT_TRUE(GameObj::StartGame());
            // The image is taken after the start and before the first frame, to match the moment
            // at which the recorder stores the settings. The string is sized first because
            // writeImage fills the buffer it is given.
            if (image != nullptr) {
                image->assign(GameSettings::kImageSize, '\0');
                GameSettings::Instance()->writeImage(reinterpret_cast<uint8_t*>(image->data()));
            }
            for (int i = 0; i < frames; ++i) {
                // Orders are sent before the frame runs, so they are recorded under the count
                // passed here and execute in the next one: sent on 2, executed at 3.
                orders(universe->m_frameCount);
                app.frame();
            }
        }
        const std::string recording = QvTest::ReadFile(TempFile());
        KeepSeed(::testing::UnitTest::GetInstance()->current_test_info()->name() + std::string(".rec"), recording);
        return recording;
    }

    // The game of most tests: halt and tactics (and a pause and unpause recorded) before frame 0, a halt
    // before frame 2, four frames in all.
    std::string RecordStandardGame(std::string* image = nullptr)
    {
        return RecordGame(
            4,
            [](uint32_t frame) {
                if (frame == 0) {
                    Send(std::make_unique<HaltOrder>(0, SquadronList(), false));
                    // Pauses reach the recorder as every order does (a paused game would stop
                    // the frames here).
                    const PauseOrder pause(0);
                    // These go straight to savePacket, past Send, so the recorder sees them while
                    // the game never pauses. They sit between the halt and the tactics order to
                    // show that dropping them leaves the neighbouring records intact.
                    const UnpauseOrder unpause(0, 0);
                    Recorder::i()->savePacket(&pause);
                    Recorder::i()->savePacket(&unpause);
                    Send(std::make_unique<SetTacticsOrder>(0, SquadronList(), 2));
                }
                if (frame == 2)
                    Send(std::make_unique<HaltOrder>(0, SquadronList(), false));
            },
            image);
    }

    void WritePlayback(const std::string& name, const std::string& bytes) const
    {
        QvTest::WriteFile(PlaybackPath(name), bytes);
        // The file's name is added to the test's, so that the several files one test writes are
        // kept apart as seeds.
        KeepSeed(::testing::UnitTest::GetInstance()->current_test_info()->name() + ("-" + name), bytes);
    }

    // The declaration order matters: the alias below is built from this folder's path, and as
    // members are destroyed in reverse, the alias goes before the folder does.
    QvTest::TempDir m_dir;
    QvTest::AliasFolder m_player{"player", m_dir.Path()};
    Diagnostics m_diagnostics;
};

TEST_F(RecorderTest, ARecordedGameLeavesTheHeaderAndEveryOrderButPauses)
{
    std::string image;
    const std::string file = RecordStandardGame(&image);
    // Has to hold before the table is built, since file.size() - kHeader is unsigned and would
    // wrap round for a shorter file.
    ASSERT_GE(file.size(), kHeader);
    const struct {
        const char* field;
        size_t offset;
        uint32_t expected;
    } header[] = {
        {"tag", 0, kTag},
        {"data length", 4, static_cast<uint32_t>(file.size() - kHeader)},
        {"local player", 8, 0},
        {"last frame", 12, 4},
    };
    // The last frame is 4 although the last record is of frame 2: the field holds the frame count
    // at the game's end, not the frame of the last order.
    for (const auto& row : header)
        EXPECT_EQ(U32(file, row.offset), row.expected) << row.field;
    EXPECT_EQ(file.substr(20, GameSettings::kImageSize), image) << "the settings as the game started";
    EXPECT_EQ(file.substr(kHeader), Record(0, Halt()) + Record(0, Tactics()) + Record(2, Halt()))
        << "records in the order sent, each with the frame it was sent on; no pause, no unpause";
}

TEST(RecorderEnableTest, RecordingIsSwitchedOnOnlyWithTheOptionAndNeverDuringPlayback)
{
    const struct {
        const char* what;
        bool option;
        int32_t modeBefore;
        bool checkedPlayback;
        bool on;
        bool result;
        // The result tells whether recording is now on, not whether the call succeeded: switching
        // off answers false, as does a refusal. A refusal leaves the mode alone, so a recorder in
        // playback stays in playback.
        int32_t modeAfter;
    } cases[] = {
        {"without the option", false, Recorder::Mode_Off, false, true, false, Recorder::Mode_Off},
        {"with the option", true, Recorder::Mode_Off, false, true, true, Recorder::Mode_Record},
        {"switched off again", true, Recorder::Mode_Record, false, false, false, Recorder::Mode_Off},
        {"while playing back", true, Recorder::Mode_Playback, false, true, false, Recorder::Mode_Playback},
        {"after a checked playback was asked for", true, Recorder::Mode_Off, true, true, false, Recorder::Mode_Off},
    };
    for (const auto& c : cases) {
        // Each case starts from a fresh recorder, because a request for a checked playback
        // outlasts the call that made it and would forbid recording in later cases.
        Recorder::release();
        std::unique_ptr<QvTest::Option> option;
        if (c.option)
            option = std::make_unique<QvTest::Option>("enablerecord", "");
        if (c.checkedPlayback) {
            // A checked playback asked for (its file missing) forbids recording all the same.
            EXPECT_EQ(Recorder::i()->loadRecordedGame("none.rec", true), Recorder::Status_CannotOpen);
        }
        // Set after the failed load, so that the mode is Off in that case and the refusal can come
        // from nothing but the earlier request for a checked playback.
        Recorder::i()->setMode(c.modeBefore);
        EXPECT_EQ(Recorder::i()->enableRecorder(c.on), c.result) << c.what;
        EXPECT_EQ(Recorder::i()->getMode(), c.modeAfter) << c.what;
    }
    Recorder::release();
}

TEST(RecorderEnableTest, AGameThatHasRunAFrameCannotStartRecording)
{
    GameApp app(1);
    ASSERT_TRUE(GameObj::StartGame());
    app.frame();
    // The option is set and the recorder is off, so the one thing left to refuse recording is the
    // frame that has already run.
    QvTest::Option option("enablerecord", "");
    EXPECT_FALSE(Recorder::i()->enableRecorder(true));
    EXPECT_EQ(Recorder::i()->getMode(), Recorder::Mode_Off);
}

TEST(RecorderEnableTest, AFileThatCannotBeOpenedIsReportedAndSwitchesRecordingOff)
{
    Diagnostics diagnostics;
    GameApp app(1);
    {
        QvTest::Option option("enablerecord", "");
        ASSERT_TRUE(Recorder::i()->enableRecorder(true));
    }
    // No "player:" folder exists: the file cannot be made.
    {
        // The failed open is reported as fatal; this marks the report as expected while the game
        // starts. StartGame still succeeds, because a game goes on without its recording.
        QvTest::FatalReportsExpected expected;
        ASSERT_TRUE(GameObj::StartGame());
    }
    EXPECT_TRUE(diagnostics.contains("GameSettings file 'player:playback\\temp\\recGame-0-temp.rec' could not be opened"));
    EXPECT_EQ(Recorder::i()->getMode(), Recorder::Mode_Off);
    // An order sent after the failure must pass through a recorder that has no file, and the game
    // must still run its two frames.
    Send(std::make_unique<HaltOrder>(0, SquadronList(), false));
    app.frame(2);
    EXPECT_EQ(universe->m_frameCount, 2u);
}

TEST_F(RecorderTest, LoadingAnswersWithItsResultAndRefusesDamagedFilesNamingThem)
{
    std::string recording = RecordStandardGame();
    ASSERT_GT(recording.size(), kHeader);
    // Each call changes a copy, so every damaged file differs from the good recording in one field
    // alone.
    const auto patched = [&](size_t offset, uint32_t value) {
        std::string bytes = recording;
        PutU32(bytes, offset, value);
        return bytes;
    };
    // Turns a slot and a field into a file offset: 20 bytes of header fields, 152 bytes of image
    // before slot 0, then 128 bytes for each slot. slot(1, 0) is 20 + 152 + 128 = 300.
    const auto slot = [](uint32_t index, uint32_t field) { return 20 + 152 + 128 * index + field; };
    // Fills all 32 two-byte units of slot 0's name, leaving no zero unit to end it. The length 2
    // is given to replace because the literal would otherwise stop at its own zero byte.
    std::string unterminatedName = recording;
    for (uint32_t unit = 0; unit < 32; ++unit)
        unterminatedName.replace(slot(0, 24 + 2 * unit), 2, "A\0", 2);
    // Overwrites all 350 bytes of the script file's name, file offsets 1304 to 1653, so that no
    // terminating zero is left in the field.
    std::string unterminatedScript = recording;
    unterminatedScript.replace(20 + 1284, 350, std::string(350, 's'));

    // The length field is checked against the bytes after the header in both directions: eight too
    // many claimed, or three missing from the end, give a length mismatch. A file cut inside the
    // header, like a bad tag or a bad settings field, gives Status_WrongTag, and the trace text
    // tells these apart.
    const struct {
        const char* name;
        std::string bytes;  // empty: no file
        int32_t result;
        const char* trace;  // besides the file's name
    } cases[] = {
        {"missing.rec", "", Recorder::Status_CannotOpen, nullptr},
        {"whole.rec", recording, Recorder::Status_Loaded, nullptr},
        {"unended.rec", patched(4, 0xFFFFFFFFu), Recorder::Status_LoadedUnended, nullptr},
        {"longer.rec", patched(4, static_cast<uint32_t>(recording.size() - kHeader + 8)),
         Recorder::Status_LengthMismatch, "in the file"},
        {"shorter.rec", recording.substr(0, recording.size() - 3), Recorder::Status_LengthMismatch, "in the file"},
        {"cut.rec", recording.substr(0, 1000), Recorder::Status_WrongTag, "header is cut off"},
        {"old.rec", patched(0, 0x2015808), Recorder::Status_WrongTag, "tag 0x2015808"},
        {"slottype.rec", patched(slot(1, 0), 7), Recorder::Status_WrongTag, "slot 1 type 7"},
        {"players.rec", patched(20 + 148, 9), Recorder::Status_WrongTag, "player count 9"},
        {"name.rec", unterminatedName, Recorder::Status_WrongTag, "slot 0 name"},
        {"script.rec", unterminatedScript, Recorder::Status_WrongTag, "script file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameApp app(1);
        std::string before(GameSettings::kImageSize, '\0');
        // The settings are copied before the load so that a refused file can be shown to have left
        // them untouched. A loader that filled them in before checking every field would fail
        // here.
        GameSettings::Instance()->writeImage(reinterpret_cast<uint8_t*>(before.data()));
        if (!c.bytes.empty())
            WritePlayback(c.name, c.bytes);
        // Cleared just before the load, so that reports from earlier cases cannot satisfy the
        // checks below.
        m_diagnostics.clear();
        EXPECT_EQ(Recorder::i()->loadRecordedGame(c.name, false), c.result);
        EXPECT_EQ(Recorder::i()->getStatus(), c.result);
        std::string after(GameSettings::kImageSize, '\0');
        GameSettings::Instance()->writeImage(reinterpret_cast<uint8_t*>(after.data()));
        const bool loaded = c.result == Recorder::Status_Loaded || c.result == Recorder::Status_LoadedUnended;
        EXPECT_EQ(Recorder::i()->getMode(), loaded ? Recorder::Mode_Playback : Recorder::Mode_Off);
        if (loaded) {
            EXPECT_EQ(after, recording.substr(20, GameSettings::kImageSize)) << "the recording's settings run";
        } else {
            EXPECT_EQ(after, before) << "a refused file changes nothing";
        }
        if (c.trace != nullptr) {
            EXPECT_TRUE(m_diagnostics.contains(std::string("player:playback\\") + c.name)) << "names the file";
            EXPECT_TRUE(m_diagnostics.contains(c.trace)) << c.trace;
        }
        // Loading must not write to the file, whether it is accepted or refused; an unended
        // recording is not repaired on disk either.
        if (!c.bytes.empty()) {
            EXPECT_EQ(QvTest::ReadFile(PlaybackPath(c.name)), c.bytes) << "the file is left as it was";
        }
        Recorder::release();
    }
    WritePlayback("old.rec", patched(0, 1));
    Recorder::i()->loadRecordedGame("old.rec", false);
    EXPECT_TRUE(m_diagnostics.contains("Cannot load Recorded game. Version is too old."));
}

// With races in the running game's list, a slot in play whose race is not one of them is refused,
// naming the file and the slot.
TEST_F(RecorderTest, ARecordingOfARaceTheGameDoesNotHaveIsRefusedNamingTheFile)
{
    // Recorded before the races below are set up, so that one recording serves all cases with
    // nothing but its race number changed.
    const std::string recording = RecordStandardGame();
    QvTest::TempDir data;
    QvTest::WriteFile(data / "Scripts/Races/Alpha.lua", "Prefix = \"ALP_\"\n");
    QvTest::WriteFile(data / "Scripts/Races/Beta.lua", "Prefix = \"BET_\"\n");
    // The alias is given the folder in the backslash form of the game's own paths.
    std::string windows = data.Path();
    std::replace(windows.begin(), windows.end(), '/', '\\');
    ASSERT_TRUE(FilePath::AddAlias("data", "recorder races", 100, FilePathHD::Create(windows.c_str(), SM_Read), false));
    // The list is emptied and filled again, so that it is read from the scripts just written. Ids
    // 0 to 2 then exist, which makes 2 the last good race and 3 the first one refused.
    Race::Reset();
    Race::ReFilter("", "", nullptr, nullptr);
    ASSERT_EQ(Race::GetRaceCount(), 3) << "the reserved id and two races";
    const auto withRace = [&recording](uint32_t race) {
        std::string bytes = recording;
        // The race is the second 4-byte field of slot 0, at file offset 20 + 152 + 4 = 176.
        std::memcpy(&bytes[20 + 152 + 4], &race, 4);
        return bytes;
    };
    const struct {
        const char* name;
        uint32_t race;
        int32_t result;
    } cases[] = {
        {"random.rec", 0, Recorder::Status_Loaded},
        {"beta.rec", 2, Recorder::Status_Loaded},
        {"unknown.rec", 3, Recorder::Status_WrongTag},
        {"far.rec", 250, Recorder::Status_WrongTag},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameApp app(1);
        WritePlayback(c.name, withRace(c.race));
        m_diagnostics.clear();
        EXPECT_EQ(Recorder::i()->loadRecordedGame(c.name, false), c.result);
        if (c.result == Recorder::Status_WrongTag) {
            EXPECT_TRUE(m_diagnostics.contains(std::string("player:playback\\") + c.name)) << "names the file";
            EXPECT_TRUE(m_diagnostics.contains("slot 0 race " + std::to_string(c.race)));
        }
        Recorder::release();
    }
    // The alias and the race list belong to the process, not to the fixture. Left in place, they
    // would make later tests check their recordings against these two races.
    FilePath::RemoveAlias("data", "recorder races");
    Race::Reset();
}

// Global because the hook is given a plain function, which has no object to keep its calls in.
// Each test clears it before use.
std::vector<uint32_t> gSwitchedTo;
void RecordSwitch(uint32_t index) { gSwitchedTo.push_back(index); }

// A request to watch another player applies at the playback's next step, only while a recording
// plays: the next live player with ships in play after the local one.
TEST_F(RecorderTest, ASwitchRequestAppliesAtTheNextStepOfAPlayback)
{
    // Two players, no orders and three frames: enough playback for the two steps below, with
    // nothing else happening in it.
    RecordGame(3, [](uint32_t) {}, nullptr, 2);
    GameApp app(2);
    ASSERT_EQ(Recorder::i()->loadRecordedGame(kTempName, false), Recorder::Status_Loaded);
    ASSERT_TRUE(GameObj::StartGame());
    ASSERT_EQ(universe->getPlayerCount(), 2u);
    // A ship of player 1 in play, so that there is a player to switch to.
    universe->getPlayer(1)->m_ownedShips.push_back(SimKit::spawnShip(1, vector3(0, 0, 0)));
    // These three are conditions of the switch itself. Checking them first tells a setup that went
    // wrong from a request that was lost.
    ASSERT_EQ(Recorder::i()->getMode(), Recorder::Mode_Playback);
    ASSERT_FALSE(universe->getPlayer(1)->getAwakeShips().empty());
    ASSERT_TRUE(GameSettings::Started());
    // The session's own hook is kept and put back at the end, since the session outlasts this
    // test.
    const auto installed = SimHooks::session().switchLocalPlayer;
    SimHooks::session().switchLocalPlayer = &RecordSwitch;
    gSwitchedTo.clear();
    // The request is merely noted here and taken up by the next frame. The local player is 0, so
    // the next live player with ships is 1.
    Recorder::i()->requestSwitchPlayer();
    EXPECT_TRUE(gSwitchedTo.empty()) << "nothing before the next step";
    app.frame();
    EXPECT_EQ(gSwitchedTo, std::vector<uint32_t>{1});
    app.frame();
    EXPECT_EQ(gSwitchedTo, std::vector<uint32_t>{1}) << "one request, one switch";
    SimHooks::session().switchLocalPlayer = installed;
}

TEST_F(RecorderTest, ASwitchRequestOutsidePlaybackIsIgnored)
{
    GameApp app(2);
    ASSERT_TRUE(GameObj::StartGame());
    universe->getPlayer(1)->m_ownedShips.push_back(SimKit::spawnShip(1, vector3(0, 0, 0)));
    const auto installed = SimHooks::session().switchLocalPlayer;
    SimHooks::session().switchLocalPlayer = &RecordSwitch;
    gSwitchedTo.clear();
    Recorder::i()->requestSwitchPlayer();
    // Called directly as well as through the frame below, so that a request wrongly kept outside
    // playback would show at either place.
    Recorder::i()->updateSwitchPlayer();
    app.frame();
    EXPECT_TRUE(gSwitchedTo.empty());
    SimHooks::session().switchLocalPlayer = installed;
}

TEST_F(RecorderTest, ACheckedPlaybackRunsUnderTheStrictestSyncChecking)
{
    WritePlayback("game.rec", RecordStandardGame());
    GameApp app(1);
    ASSERT_EQ(Recorder::i()->loadRecordedGame("game.rec", true), Recorder::Status_Loaded);
    // The true passed to loadRecordedGame is what raises the level and asks the application to
    // start the game; the unchecked loads in the other tests call StartGame themselves.
    EXPECT_EQ(GameSettings::Instance()->getSyncCheckingLevel(), 2);
    ASSERT_NE(AppObj::Instance(), nullptr);
    EXPECT_EQ(AppObj::Instance()->GetPendingRequest(), AppObj::Request_StartGame) << "the game is asked to start";
    QvTest::Option option("enablerecord", "");
    EXPECT_FALSE(Recorder::i()->enableRecorder(true));
}

TEST_F(RecorderTest, PlaybackSendsEachFramesOrdersInFileOrderAndEndsAtTheLastFrame)
{
    RecordStandardGame();
    GameApp app(1);
    // The file is loaded straight from where the recording game left it, without being copied or
    // renamed.
    ASSERT_EQ(Recorder::i()->loadRecordedGame(kTempName, false), Recorder::Status_Loaded);
    EXPECT_EQ(Recorder::i()->getMaxFrame(), 4);
    ASSERT_TRUE(GameObj::StartGame());
    ASSERT_NE(dynamic_cast<PlaybackNetwork*>(GameObj::Instance()->getNetwork()), nullptr);
    // Created after the game has started and before its first frame, so the list covers the whole
    // playback.
    ExecutedOrders executed;
    // The interface's orders cannot reach a recording.
    Send(std::make_unique<SetTacticsOrder>(0, SquadronList(), 1));
    app.frame(4);
    // Type 14 is the halt and 21 the tactics order. The orders recorded on frame 0 execute at 1 in
    // file order, and the halt of frame 2 at 3. The single 21 also shows that the tactics order
    // sent above was dropped.
    const std::vector<std::pair<uint32_t, uint8_t>> expected = {{1, 14}, {1, 21}, {3, 14}};
    EXPECT_EQ(executed.seen(), expected) << "each recorded order runs in the frame after the one it was given on";
    EXPECT_EQ(universe->m_frameCount, 4u);
    app.frame(3);
    EXPECT_EQ(universe->m_frameCount, 4u) << "nothing runs past the recording";
    // The last frame is where playback stops, not one more frame to play: with 4 in the header,
    // frames 0 to 3 are played and asking for 4 already answers that the recording has ended.
    EXPECT_EQ(Recorder::i()->playRecordedGame(4), Recorder::Play_Ended);
    EXPECT_EQ(Recorder::i()->playRecordedGame(5), Recorder::Play_Ended) << "and for ever after";
    EXPECT_EQ(executed.seen(), expected);
}

TEST_F(RecorderTest, ARecordingThatNeverEndedPlaysToItsLastRecord)
{
    std::string recording = RecordStandardGame();
    // Both fields are set to the value they hold in a recording that was never closed, so neither
    // the length nor the last frame can come from the header.
    PutU32(recording, 4, 0xFFFFFFFFu);
    PutU32(recording, 12, 0xFFFFFFFFu);
    // The last record was being written when the program stopped.
    WritePlayback("cut.rec", recording + Record(3, Halt()).substr(0, 5));
    GameApp app(1);
    ASSERT_EQ(Recorder::i()->loadRecordedGame("cut.rec", false), Recorder::Status_LoadedUnended);
    // The five bytes left of the last record still hold its frame, 3, and one byte of its length.
    // The record itself is dropped, but it shows that frame 2 had all its orders, so playback can
    // run up to 3.
    EXPECT_EQ(Recorder::i()->getMaxFrame(), 3);
    ASSERT_TRUE(GameObj::StartGame());
    ExecutedOrders executed;
    app.frame(6);
    const std::vector<std::pair<uint32_t, uint8_t>> expected = {{1, 14}, {1, 21}, {3, 14}};
    EXPECT_EQ(executed.seen(), expected);
    EXPECT_EQ(universe->m_frameCount, 3u);
}

// Records out of place refuse the whole recording; a record whose bytes hold no order is skipped
// and playback goes on to the recording's end. Either way the report names the file and the record.
TEST_F(RecorderTest, DamagedRecordsRefuseTheRecordingOrAreSkippedNamingTheFileAndTheRecord)
{
    std::string header = RecordStandardGame().substr(0, kHeader);
    // The last frame is 6, beyond every record below, so a playback that reaches 6 shows that a
    // skipped record did not end it early.
    PutU32(header, 12, 6);
    const std::string garbage("\xff\xff\xff", 3);
    // The reports count bytes from the start of the file, while the cases count from the first
    // record; the header's size makes up the difference.
    const auto at = [](size_t byte) { return "record at byte " + std::to_string(kHeader + byte); };
    // These offsets hold for cases that begin with a halt, and for the third record also with a
    // tactics order after it. The frame number does not change a record's size.
    const size_t second = Record(0, Halt()).size();
    const size_t third = second + Record(1, Tactics()).size();
    const struct {
        const char* what;
        std::string records;
        // Decides how a cut-off record is taken. In a closed recording it contradicts the header
        // and refuses the file; in an open one it is the expected trace of a program that stopped,
        // and is dropped.
        bool ended;
        int32_t result;
        std::string trace;
        std::vector<std::pair<uint32_t, uint8_t>> executed;  // when it loads
        uint32_t frames;                                      // when it loads: where playback ends
    } cases[] = {
        {"a record longer than the data", Record(0, Halt()) + Record(1, Tactics()).substr(0, 8) + Tactics().substr(0, 1),
         true, Recorder::Status_LengthMismatch, at(second) + " runs past", {}, 0},
        {"a record head cut off", Record(0, Halt()) + std::string(5, '\1'), true, Recorder::Status_LengthMismatch,
         at(second) + " runs past", {}, 0},
        {"a frame going backwards", Record(2, Halt()) + Record(1, Tactics()) + Record(3, Halt()), true,
         Recorder::Status_WrongTag, at(second) + " goes back from frame 2 to frame 1", {}, 0},
        {"bytes that hold no order", Record(0, garbage) + Record(1, Tactics()), true, Recorder::Status_Loaded,
         at(0) + " (frame 0, 3 bytes) holds no order", {{2, 21}}, 6},
        {"an empty record", Record(0, "") + Record(0, Halt()), true, Recorder::Status_Loaded,
         at(0) + " (frame 0, 0 bytes) holds no order", {{1, 14}}, 6},
        {"no order after a frame's good one", Record(0, Halt()) + Record(1, Tactics()) + Record(1, garbage) +
         Record(2, Halt()), true, Recorder::Status_Loaded, at(third) + " (frame 1, 3 bytes) holds no order",
         {{1, 14}, {2, 21}, {3, 14}}, 6},
        {"no order before a cut-off record", Record(0, Halt()) + Record(1, garbage) + Record(2, Halt()).substr(0, 9),
         false, Recorder::Status_LoadedUnended, at(second) + " (frame 1, 3 bytes) holds no order", {{1, 14}}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string file = header + c.records;
        // The length written is that of the damaged records themselves, so a closed file passes
        // the overall length check and is judged by its records. With the open length the header's
        // 6 is not used either: that case ends at 2.
        PutU32(file, 4, c.ended ? static_cast<uint32_t>(c.records.size()) : RecordedGame::kOpenLength);
        WritePlayback("damaged.rec", file);
        {
            GameApp app(1);
            m_diagnostics.clear();
            const int32_t result = Recorder::i()->loadRecordedGame("damaged.rec", false);
            EXPECT_EQ(result, c.result);
            if (result == Recorder::Status_Loaded || result == Recorder::Status_LoadedUnended) {
                ASSERT_TRUE(GameObj::StartGame());
                ExecutedOrders executed;
                // Eight frames are more than any case holds, so the count below shows where
                // playback stopped by itself.
                app.frame(8);
                EXPECT_EQ(executed.seen(), c.executed);
                EXPECT_EQ(universe->m_frameCount, c.frames) << "where the recording ends";
                EXPECT_EQ(Recorder::i()->playRecordedGame(c.frames + 1), Recorder::Play_Ended);
            } else {
                EXPECT_EQ(Recorder::i()->getMode(), Recorder::Mode_Off);
                // A refused recording answers Play_Failed, not Play_Ended, so a caller can tell
                // that nothing was loaded from a playback that is over.
                EXPECT_EQ(Recorder::i()->playRecordedGame(0), Recorder::Play_Failed) << "nothing plays";
            }
            EXPECT_TRUE(m_diagnostics.contains("player:playback\\damaged.rec")) << "names the file";
            EXPECT_TRUE(m_diagnostics.contains(c.trace)) << c.trace;
        }
        Recorder::release();
    }
}

// A program stopped while recording leaves its file cut at any byte, perhaps between two orders of
// one frame. Played back, such a file runs exactly the orders the unbroken game ran, frame for
// frame, up to where it ends, and then holds: a cut-off record is dropped, never half-played, and a
// frame that may have lost orders is not played at all.
TEST_F(RecorderTest, ARecordingCutAtAnyBytePlaysTheUnbrokenGameUpToWhereItEndsAndHolds)
{
    // Frames with none, one and several orders.
    const std::vector<std::vector<uint8_t>> plan = {{14, 21}, {}, {14, 21, 14}, {21}, {14, 14}, {21, 14, 21}, {}, {14}};
    // The frame is the index into the plan. The game below runs one frame more than the plan has
    // entries, and that frame sends nothing.
    const auto orders = [&plan](uint32_t frame) {
        if (frame >= plan.size())
            return;
        for (const uint8_t type : plan[frame]) {
            if (type == 14)
                Send(std::make_unique<HaltOrder>(0, SquadronList(), false));
            else
                Send(std::make_unique<SetTacticsOrder>(0, SquadronList(), 2));
        }
    };
    const std::string whole = RecordGame(static_cast<int>(plan.size()) + 1, orders);
    // The unbroken game: each order given on a frame runs in the frame after it, in the order given.
    std::vector<std::pair<uint32_t, uint8_t>> unbroken;
    for (uint32_t frame = 0; frame < plan.size(); ++frame)
        for (const uint8_t type : plan[frame])
            unbroken.emplace_back(frame + 1, type);
    // Where each record starts and the frame it holds, read from the file.
    std::vector<std::pair<size_t, uint32_t>> records;
    // Steps from record to record by adding the 8-byte head and the length stored in it, and stops
    // when no whole head is left. The plan holds 2 + 0 + 3 + 1 + 2 + 3 + 0 + 1 = 12 orders, which
    // is checked next.
    for (size_t at = kHeader; at + 8 <= whole.size(); at += 8 + U32(whole, at + 4))
        records.emplace_back(at, U32(whole, at));
    ASSERT_EQ(records.size(), 12u);
    // The whole recording with its header as a stopped program would leave it; each cut below is a
    // prefix of this.
    std::string stopped = whole;
    PutU32(stopped, 4, RecordedGame::kOpenLength);
    PutU32(stopped, 12, RecordedGame::kOpenLength);
    // Twelve frames, more than the nine recorded, so that playback must end by itself within them.
    const uint32_t kFrames = static_cast<uint32_t>(plan.size()) + 4;
    // Runs from a file with no records at all to one that has lost nothing, both included. The
    // second is still unended, as its header was never closed.
    for (size_t cut = kHeader; cut <= whole.size(); ++cut) {
        SCOPED_TRACE("cut at byte " + std::to_string(cut));
        WritePlayback("stopped.rec", stopped.substr(0, cut));
        // The frames whose orders the cut file surely holds whole: those before a record it holds whole.
        uint32_t surelyWhole = 0;
        // Records never go back in frame, so a whole record of frame F proves every frame before F
        // complete, but F itself may have lost later orders. Cut after the first of frame 2's
        // three orders, the file surely holds frames 0 and 1, and at least 2 frames must play.
        for (const auto& [at, frame] : records)
            if (at + 8 + U32(whole, at + 4) <= cut)
                surelyWhole = frame;
        {
            GameApp app(1);
            ASSERT_EQ(Recorder::i()->loadRecordedGame("stopped.rec", false), Recorder::Status_LoadedUnended);
            ASSERT_TRUE(GameObj::StartGame());
            ExecutedOrders executed;
            app.frame(static_cast<int>(kFrames));
            const uint32_t played = universe->m_frameCount;
            EXPECT_LT(played, kFrames) << "playback ends";
            EXPECT_GE(played, surelyWhole) << "no frame the file holds whole is lost";
            EXPECT_EQ(Recorder::i()->getMaxFrame(), static_cast<int32_t>(played));
            std::vector<std::pair<uint32_t, uint8_t>> expected;
            // Everything the unbroken game executed up to the count reached is expected. Had
            // playback run a frame that lost an order to the cut, that order would be listed here
            // and missing from the orders seen.
            for (const auto& order : unbroken)
                if (order.first <= played)
                    expected.push_back(order);
            EXPECT_EQ(executed.seen(), expected) << "played " << played << " frames";
            EXPECT_EQ(Recorder::i()->playRecordedGame(played), Recorder::Play_Ended);
            app.frame(2);
            EXPECT_EQ(universe->m_frameCount, played) << "and holds";
        }
        Recorder::release();
    }
}

TEST_F(RecorderTest, SnapshotsCopyTheRecordingSoFarAndRecordingGoesOn)
{
    const std::string file = RecordGame(4, [](uint32_t frame) {
        // The halt is sent before the snapshot is taken, so the copy already holds the current
        // frame's order: two records at frame 1, three at frame 2.
        Send(std::make_unique<HaltOrder>(0, SquadronList(), false));
        if (frame == 1)
            Recorder::i()->snapshot(1, false);
        if (frame == 2)
            Recorder::i()->snapshot(2, true);
    });
    EXPECT_EQ(file.substr(kHeader), Record(0, Halt()) + Record(1, Halt()) + Record(2, Halt()) + Record(3, Halt()));
    const struct {
        const char* name;
        size_t records;
        // The two fields depend on the second argument of snapshot. With false the frame goes to
        // byte 12 and byte 16 is zero; with true byte 12 is left open and the frame goes to byte
        // 16.
        uint32_t at12;
        uint32_t at16;
    } snapshots[] = {
        {"recGame-0-00000001-snapshot.rec", 2, 1, 0},
        {"recGame-0-00000002-snapshot.rec", 3, 0xFFFFFFFFu, 2},
    };
    for (const auto& s : snapshots) {
        SCOPED_TRACE(s.name);
        const std::string copy = QvTest::ReadFile(PlaybackPath(s.name));
        // Every record here is a halt, so all have the same size and the count gives the length.
        const size_t dataLength = s.records * Record(0, Halt()).size();
        ASSERT_EQ(copy.size(), kHeader + dataLength);
        EXPECT_EQ(U32(copy, 4), dataLength);
        EXPECT_EQ(U32(copy, 12), s.at12);
        EXPECT_EQ(U32(copy, 16), s.at16);
        // Compared from byte 20 because the fields before it differ between copy and recording.
        // The settings and the records must be the same bytes, up to where the copy ends.
        EXPECT_EQ(copy.substr(20), file.substr(20, copy.size() - 20));
    }
}

TEST_F(RecorderTest, KeepingARecordingAfterItsGameCopiesThatGamesFile)
{
    {
        GameApp app(2);
        // Player 1 becomes the local player before the game starts, so the recording is named
        // after index 1 and differs from the name a fresh recorder, with player 0, would give.
        GameSettings::Instance()->setPlayerType(1, GameSettings::PST_Human);
        GameSettings::Instance()->setLocalPlayerIndex(1);
        {
            QvTest::Option record("enablerecord", "");
            ASSERT_TRUE(Recorder::i()->enableRecorder(true));
        }
        ASSERT_TRUE(GameObj::StartGame());
        Send(std::make_unique<HaltOrder>(1, SquadronList(), false));
        app.frame(2);
    }
    // A stale recording of player 0 lies beside it.
    QvTest::WriteFile(TempFile(), "stale");
    const std::string recorded = QvTest::ReadFile(PlaybackPath("temp/recGame-1-temp.rec"));
    ASSERT_GT(recorded.size(), kHeader);
    EXPECT_EQ(U32(recorded, 8), 1u);
    EXPECT_EQ(Recorder::i()->getLocalPlayerID(), 0u) << "the game's end released the recorder";
    // The recorder now reports player 0, so a copy that built its name from the current player
    // would pick up the stale file. It has to remember which file the finished game wrote.
    EXPECT_TRUE(Recorder::i()->saveRecordedGameAs("player:kept.rec"));
    EXPECT_EQ(QvTest::ReadFile(m_dir / "kept.rec"), recorded);
    EXPECT_FALSE(Recorder::i()->saveRecordedGameAs("nowhere:kept.rec"));
}

// Plays a fixture game for `ticks` ticks recording it, then plays the recording back in a fresh
// game; the digests of every tick, recorded and played.
template <class Fixture>
void RecordAndPlayBack(int ticks, const std::string& recordingPath, std::vector<uint64_t>& recorded,
                       std::vector<uint64_t>& played)
{
    {
        // The option lives for the whole block, because the fixture switches recording on itself
        // while it is being built.
        QvTest::Option record("enablerecord", "");
        SimKit::FixturePerturbation perturbation;
        perturbation.record = true;
        Fixture fixture(perturbation);
        ASSERT_TRUE(fixture.started());
        // One digest is stored for each tick, so entry i of this list and entry i of the played
        // one describe the same moment.
        for (int tick = 0; tick < ticks; ++tick)
            recorded.push_back(fixture.step(tick));
    }
    // Read after the block above has ended the recorded game, which completes the header's last
    // frame, checked below.
    const std::string file = QvTest::ReadFile(recordingPath);
    ASSERT_GT(file.size(), kHeader + 100) << "the fixture's orders are in the file";
    EXPECT_EQ(U32(file, 12), static_cast<uint32_t>(ticks));
    {
        // A new fixture with its own game; besides the playback file its settings are the
        // defaults, so it starts from the same state as the recorded one.
        SimKit::FixturePerturbation perturbation;
        perturbation.playback = kTempName;
        Fixture fixture(perturbation);
        ASSERT_TRUE(fixture.started());
        for (int tick = 0; tick < ticks; ++tick)
            played.push_back(fixture.step(tick));
        EXPECT_EQ(Recorder::i()->playRecordedGame(ticks), Recorder::Play_Ended);
        EXPECT_EQ(universe->m_frameCount, static_cast<uint32_t>(ticks));
    }
}

// A suite of its own, run last: the fixture's level stays defined in the process after it.
class RecorderRoundTripTest : public RecorderTest {};

TEST_F(RecorderRoundTripTest, ARecordedFixtureBattlePlaysBackWithTheSameDigestsEveryTick)
{
    // Strike groups formed, guards, attacks, attack moves and kamikaze runs, both sides.
    constexpr int kTicks = 450;
    std::vector<uint64_t> recorded, played;
    RecordAndPlayBack<SimKit::BattleFixture>(kTicks, TempFile(), recorded, played);
    // A failed assertion in the helper returns from the helper alone, so the sizes are compared
    // before either list is indexed by the other's length.
    ASSERT_EQ(played.size(), recorded.size());
    // Stops at the first tick that differs. Once two games have diverged the later digests differ
    // too, and the first tick is the one that shows where to look.
    for (size_t tick = 0; tick < recorded.size(); ++tick)
        ASSERT_EQ(played[tick], recorded[tick]) << "tick " << tick;
}

}  // namespace
