// The legacy recorder: the 1,520-byte header and the settings image field by field, the records a
// recording keeps (no pauses), what loading makes of good, open and damaged files, playback frame
// by frame, snapshots, keeping the recording under a name, and the refusals that keep a recording
// from starting.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "Source/Engine/MD5Hash.h"
#include "Source/Engine/Order.h"
#include "Source/Engine/Orders.h"
#include "Source/Engine/SimHooks/Session.h"
#include "Source/Engine/SquadronList.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/gameSettings.h"
#include "Source/Engine/recorder.h"
#include "tests/Support/AliasFolder.h"
#include "tests/Support/ScopedOption.h"
#include "tests/Support/Sim/SimKitRecorder.h"
#include "tests/Support/TestProgram.h"
#include "tests/Support/TestSupport.h"
#include "tests/legacy/Support/Sim/SimKitWorld.h"

namespace legacy_recorder {
namespace {

// Five 32-bit words make up the first 20 bytes, the settings image takes the rest, and the first
// record begins here. Offsets within the image therefore need 20 added to become offsets in the
// file.
constexpr uint32_t kHeader = 1520;
// The tag in the first four bytes. A file whose tag is one lower is refused as too old.
constexpr uint32_t kMagic = 0x0201F809;
constexpr const char* kTempName = "temp\\recGame-temp.rec";

// Reads little-endian whatever the machine's own order, starting from the highest byte: 09 F8 01
// 02 gives 0x0201F809. The cast to an unsigned byte stops values from 0x80 up from spreading their
// sign, and at() throws on a file that is too short.
uint32_t U32(const std::string& bytes, size_t at)
{
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = value << 8 | static_cast<uint8_t>(bytes.at(at + i));
    return value;
}

// The counterpart of U32(): the lowest byte goes first. It overwrites four bytes in place and
// never lengthens the string, since at() throws past the end.
void PutU32(std::string& bytes, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes.at(at + i) = static_cast<char>(value >> (8 * i));
}

std::string Word(uint32_t value)
{
    std::string bytes(4, '\0');
    PutU32(bytes, 0, value);
    return bytes;
}

// A tactics order over no squadrons: runs as nothing, names itself by its word.
std::string Tactics(uint32_t word)
{
    // Uses the order's own Serialize, so expected records hold the same bytes the recorder would
    // write for that order, and the test does not repeat the order format.
    std::ostringstream out;
    SetTacticsOrder(0, SquadronList(), word).Serialize(out);
    return out.str();
}

// Eight bytes of head, the frame and the length of the body, followed by the body. The length lets
// playback step over a body it cannot decode.
std::string Record(uint32_t frame, const std::string& body) { return Word(frame) + Word(static_cast<uint32_t>(body.size())) + body; }

// A recorded-game file: magic, data length (or the open length), local player 1, last frame, the
// image of the running settings, the records.
std::string GameFile(uint32_t lastFrame, const std::string& records, bool closed = true)
{
    // The image is taken at the moment of the call. Tests use this: they set a value, build the
    // file, change the value again, and then see whether loading brings the first one back.
    std::string image(GameSettings::kImageSize, '\0');
    GameSettings::Instance()->writeImage(reinterpret_cast<uint8_t*>(image.data()));
    return Word(kMagic) + Word(closed ? static_cast<uint32_t>(records.size()) : 0xFFFFFFFFu) + Word(1) +
           Word(lastFrame) + Word(0) + image + records;
}

// The tactics words of the orders playback sends, with the frame each came on.
std::vector<std::pair<uint32_t, uint32_t>> gSent;
// Takes the place of the session's send hook, so an order from a recording is noted and not run.
// An order of another type is noted as 0xFFFFFFFF, a word the tests do not use, so it would show
// up in the comparison.
void Sent(std::unique_ptr<Order> order, bool fromRecording)
{
    EXPECT_TRUE(fromRecording);
    const auto* tactics = dynamic_cast<const SetTacticsOrder*>(order.get());
    gSent.emplace_back(universe->m_frameCount, tactics != nullptr ? tactics->tacticsWord : 0xFFFFFFFFu);
}

class LegacyRecorder : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The recorder is one shared object, so one left from another test must go before the
        // settings are replaced.
        Recorder::release();
        GameSettings* settings = GameSettings::Replace(MD5Hash());
        // Slot 0 a computer player, slot 1 the local human: the header names 1.
        settings->setMaxPlayers(2);
        settings->SetCPUPlayer(0, 2, 1, L"Bot", 0, 3);
        settings->SetHumanPlayer(1, 1, 0, L"Ada", 0);
        // At level 0 recording does not start, so the tests that record depend on this value.
        settings->setSyncCheckingLevel(1);
        // Kept so that TearDown can put back the hook that was there, whichever it was.
        m_savedSend = SimHooks::session().sendOrder;
        SimHooks::session().sendOrder = &Sent;
        gSent.clear();
    }
    void TearDown() override
    {
        SimHooks::session().sendOrder = m_savedSend;
        Recorder::release();
        GameSettings::Shutdown();
    }

    // The alias "player" stands for the test's own directory, so what the recorder calls
    // player:playback\game.rec is this path on disk.
    std::string Playback(const std::string& name) const { return m_dir / ("playback/" + name); }
    std::string Temp() const { return Playback("temp/recGame-temp.rec"); }
    void Write(const std::string& name, const std::string& bytes) const
    {
        QvTest::WriteFile(Playback(name), bytes);
        KeepSeed(name, bytes);
    }
    // With QV_FUZZ_CORPUS set, every recording the tests make or write is kept there as a seed of
    // the legacy recordings' fuzz target (tools/fuzz.sh).
    static void KeepSeed(const std::string& name, const std::string& bytes)
    {
        // Unset or empty means that no seed is kept. The test's name is part of the file name, so
        // two tests that both write "game.rec" do not overwrite each other's seed.
        const char* folder = std::getenv("QV_FUZZ_CORPUS");
        if (folder != nullptr && *folder != '\0')
            QvTest::WriteFile(std::string(folder) + "/legacyrecordings/" +
                                  ::testing::UnitTest::GetInstance()->current_test_info()->name() + "-" + name,
                              bytes);
    }

    // Recording from frame 0: `orders` sends before each of `frames` frames (given the frame).
    template <class Orders>
    std::string RecordFrames(uint32_t frames, Orders orders, bool close = true)
    {
        // The option lasts until this function returns, so a test that goes on to play the
        // recording does so without it.
        QvTest::Option record("enablerecord", "");
        // Recording is refused once a frame has run, so the counter must be 0 before the recorder
        // is started.
        universe->m_frameCount = 0;
        EXPECT_TRUE(Recorder::startRecorderInGame());
        EXPECT_EQ(Recorder::i()->getMode(), Recorder::Mode_Record);
        // This is the step that creates the file and writes its header; orders can be saved only
        // after it.
        Recorder::i()->saveGameSettings();
        for (uint32_t frame = 0; frame < frames; ++frame) {
            universe->m_frameCount = frame;
            orders(frame);
        }
        // The counter at closing becomes the last frame in the header. After frames 0 to 5 it
        // stands at 6, one past the last frame that could hold an order.
        universe->m_frameCount = frames;
        // When this is left out, the header keeps its open length of 0xFFFFFFFF and a last frame
        // of 0.
        if (close)
            Recorder::shutdownRecorderInGame();
        const std::string recording = QvTest::ReadFile(Temp());
        KeepSeed("recorded.rec", recording);
        return recording;
    }

    // Plays frames 0 .. until -6 (at most 100); the results frame by frame.
    std::vector<int32_t> PlayAll()
    {
        std::vector<int32_t> results;
        for (uint32_t frame = 0; frame < 100; ++frame) {
            // Sent() reads the frame from the universe and not from the recorder, so the counter
            // has to move along with the frame that is played.
            universe->m_frameCount = frame;
            // The result is the number of orders sent for that frame, or Play_Ended. The limit of
            // the loop keeps a playback that does not end from hanging the test.
            results.push_back(Recorder::i()->playRecordedGame(frame));
            if (results.back() == Recorder::Play_Ended)
                break;
        }
        return results;
    }

    SimKit::Diagnostics m_diagnostics;
    SimKit::World m_world{2};
    // Must stay above m_player: members are built in the order they are declared, and the alias
    // needs this directory's path.
    QvTest::TempDir m_dir;
    QvTest::AliasFolder m_player{"player", m_dir.Path()};
    void (*m_savedSend)(std::unique_ptr<Order>, bool) = nullptr;
};

TEST_F(LegacyRecorder, ARecordingHoldsItsHeaderTheSettingsImageAndEveryOrderButPauses)
{
    // Taken before recording begins, since the file is to hold the settings as they were at the
    // start.
    std::string image(GameSettings::kImageSize, '\0');
    GameSettings::Instance()->writeImage(reinterpret_cast<uint8_t*>(image.data()));
    // Frames 1 and 4 save a pause and its end among the orders, and frame 4 saves a second order
    // after them. This shows that leaving out pauses neither shifts nor loses what follows on the
    // same frame.
    const std::string file = RecordFrames(6, [](uint32_t frame) {
        const PauseOrder pause(0);
        const UnpauseOrder unpause(0, frame);
        const SetTacticsOrder first(0, SquadronList(), 10 + frame);
        const SetTacticsOrder second(0, SquadronList(), 20 + frame);
        if (frame == 1 || frame == 4) {
            Recorder::i()->savePacket(&first);
            Recorder::i()->savePacket(&pause);
            Recorder::i()->savePacket(&unpause);
        }
        if (frame == 4)
            Recorder::i()->savePacket(&second);
    });
    // Three records out of the seven orders saved, in the order in which they were saved.
    const std::string records = Record(1, Tactics(11)) + Record(4, Tactics(14)) + Record(4, Tactics(24));
    ASSERT_EQ(file.size(), kHeader + records.size());
    const struct {
        const char* field;
        size_t offset;
        uint32_t expected;
    } header[] = {
        {"magic", 0, kMagic},
        {"data length: the file's length less 1,520", 4, static_cast<uint32_t>(records.size())},
        {"local player", 8, 1},
        {"last frame: the frame counter at the end", 12, 6},
        {"marked frame: never set", 16, 0},
    };
    for (const auto& row : header)
        EXPECT_EQ(U32(file, row.offset), row.expected) << row.field;
    EXPECT_EQ(file.substr(20, GameSettings::kImageSize), image);
    EXPECT_EQ(file.substr(kHeader), records) << "orders 49 and 50 are never recorded";
}

TEST_F(LegacyRecorder, AnOpenRecordingHasLengthMinusOneAndZeroFramesUntilItIsClosed)
{
    // No order is saved, so the file is the bare header, and the two words that closing fills in
    // can be seen as they are before it.
    const std::string file = RecordFrames(2, [](uint32_t) {}, false);
    ASSERT_EQ(file.size(), kHeader);
    EXPECT_EQ(U32(file, 0), kMagic);
    EXPECT_EQ(U32(file, 4), 0xFFFFFFFFu);
    EXPECT_EQ(U32(file, 8), 1u);
    EXPECT_EQ(U32(file, 12), 0u);
    EXPECT_EQ(U32(file, 16), 0u);
}

// Each field at its offset of the 32-bit layout, built here byte by byte.
TEST_F(LegacyRecorder, TheSettingsImageLaysEveryFieldAtItsOffset)
{
    GameSettings& settings = *GameSettings::Instance();
    unsigned char digest[16];
    for (int i = 0; i < 16; ++i)
        digest[i] = static_cast<unsigned char>(0xA0 + i);
    settings.setLevel(MD5Hash(digest), 2);
    settings.setGameRubric(GameSettings::GR_SKIRMISH);
    settings.setMultiplayerType(5);
    settings.setAlliedVictory(true);
    settings.setOptionValue(0, 3);
    settings.setOptionValue(31, 7);
    settings.slot(1).teamColour[0] = 0x11;
    settings.slot(1).stripeColour[2] = 0x22;
    // The image does not store this text whole. The folder goes into one byte, 1 for this one
    // against 2 for the default badge, and only "mine.tga" is kept as the name.
    settings.slot(1).badge = "profiles:badges\\mine.tga";
    settings.setScriptFile("data:scripts\\m.lua");
    settings.setFleetText("Fleet7");
    settings.setRandomSeed(0x12345678);
    settings.setSyncCheckingLevel(3);
    // Gives the four unused slots a fixed race, so that their bytes can be stated in the table
    // below.
    for (uint32_t i = 2; i < 6; ++i)
        settings.slot(i).race = 1;

    std::string want(GameSettings::kImageSize, '\0');
    PutU32(want, 8, 2);
    PutU32(want, 12, 5);
    want[16] = 1;
    PutU32(want, 20, 3);
    // The option values are 32 words from offset 20; the last one lies at 20 + 4 * 31 = 144,
    // directly before the player count at 148.
    PutU32(want, 20 + 4 * 31, 7);
    PutU32(want, 148, 2);
    const struct {
        uint32_t type, race, team, level;
        const char* name;
        uint8_t folder;
        const char* badge;
    } slots[6] = {
        {1, 2, 1, 3, "Bot", 2, "default.tga"},      {0, 1, 0, 0, "Ada", 1, "mine.tga"},
        {2, 1, 0xFFFFFFFFu, 0, "", 2, "default.tga"}, {2, 1, 0xFFFFFFFFu, 0, "", 2, "default.tga"},
        {2, 1, 0xFFFFFFFFu, 0, "", 2, "default.tga"}, {2, 1, 0xFFFFFFFFu, 0, "", 2, "default.tga"},
    };
    for (size_t i = 0; i < 6; ++i) {
        // Six slots of 124 bytes each from 152 on, which end at 152 + 744 = 896. Slot 1 therefore
        // begins at 276.
        const size_t at = 152 + 124 * i;
        PutU32(want, at, slots[i].type);
        PutU32(want, at + 4, slots[i].race);
        PutU32(want, at + 8, slots[i].team);
        PutU32(want, at + 12, slots[i].level);
        // Names take two bytes per character. Those used here are plain ASCII, so the second byte
        // stays zero as the string was filled.
        for (size_t c = 0; slots[i].name[c] != '\0'; ++c)
            want[at + 20 + 2 * c] = slots[i].name[c];
        want[at + 90] = static_cast<char>(slots[i].folder);
        want.replace(at + 91, std::string(slots[i].badge).size(), slots[i].badge);
    }
    // Colour bytes of slot 1: the first byte of the team colour at 84 within the slot and the
    // third byte of the stripe colour at 89.
    want[152 + 124 + 84] = 0x11;
    want[152 + 124 + 89] = 0x22;
    want[896] = 1;
    // The digest starts at the odd offset 897 with no padding before it, so it has to be copied
    // byte by byte.
    for (int i = 0; i < 16; ++i)
        want[897 + i] = static_cast<char>(0xA0 + i);
    want.replace(1004, 18, "data:scripts\\m.lua");
    // Twice the length of the suffix: the 6 characters of "Fleet7" give 12. The longest suffix
    // allowed, 10 characters, would give 20.
    want[1356] = 12;
    want.replace(1357, 6, "Fleet7");
    PutU32(want, 1368, 0x12345678);
    PutU32(want, 1376, 3);
    PutU32(want, 1380, 50);
    PutU32(want, 1384, 6000);
    PutU32(want, 1388, 3);

    std::string image(GameSettings::kImageSize, '\0');
    settings.writeImage(reinterpret_cast<uint8_t*>(image.data()));
    // Compares every byte, so gaps must be zero too. It stops at the first difference, because a
    // single shifted field would otherwise report hundreds of bytes.
    for (size_t at = 0; at < want.size(); ++at)
        ASSERT_EQ(static_cast<uint8_t>(image[at]), static_cast<uint8_t>(want[at])) << "byte " << at;
}

TEST_F(LegacyRecorder, AStartFleetSuffixOfUpToTenCharactersComesBackUnchanged)
{
    // The two ends of the allowed range and one value between: nothing, one character, and the
    // full ten.
    for (const char* suffix : {"", "A", "ABCDEFGHIJ"}) {
        SCOPED_TRACE(suffix);
        GameSettings::Instance()->setFleetText(suffix);
        Write("fleet.rec", GameFile(3, ""));
        // Overwrites the suffix after the file was made, so the value found after loading can only
        // have come from the file.
        GameSettings::Instance()->setFleetText("other");
        ASSERT_EQ(Recorder::i()->loadRecordedGame("fleet.rec", false), Recorder::Status_Loaded);
        EXPECT_EQ(GameSettings::Instance()->getFleetText(), suffix);
        Recorder::release();
    }
}

TEST_F(LegacyRecorder, ASuffixOverTenCharactersKeepsTheRecordingFromStartingWithAWarning)
{
    GameSettings::Instance()->setFleetText("ABCDEFGHIJK");
    QvTest::Option record("enablerecord", "");
    // Enabling succeeds even with a suffix that is too long. The check comes when the settings are
    // saved, which is also where the mode goes back to off.
    ASSERT_TRUE(Recorder::i()->enableRecorder(true));
    Recorder::i()->saveGameSettings();
    EXPECT_EQ(Recorder::i()->getMode(), Recorder::Mode_Off);
    EXPECT_TRUE(m_diagnostics.contains("start-fleet suffix 'ABCDEFGHIJK' is longer than 10 characters"));
    EXPECT_FALSE(std::ifstream(Temp()).good()) << "no recording is made";
}

TEST_F(LegacyRecorder, AFileThatCannotBeOpenedIsReportedAndSwitchesRecordingOff)
{
    // A file where the temporary folder should be: the recording cannot be made.
    QvTest::WriteFile(Playback("temp"), "not a folder");
    QvTest::Option record("enablerecord", "");
    ASSERT_TRUE(Recorder::i()->enableRecorder(true));
    {
        // The failure to open is a fatal report, which would otherwise count against the test.
        QvTest::FatalReportsExpected expected;
        Recorder::i()->saveGameSettings();
    }
    EXPECT_TRUE(m_diagnostics.contains("GameSettings file 'player:playback\\temp\\recGame-temp.rec' could not be opened"));
    EXPECT_EQ(Recorder::i()->getMode(), Recorder::Mode_Off);
    const SetTacticsOrder order(0, SquadronList(), 1);
    // With the mode off, saving an order has to do nothing. The next check reads the blocking file
    // again to see that no bytes were written to it.
    Recorder::i()->savePacket(&order);
    EXPECT_EQ(QvTest::ReadFile(Playback("temp")), "not a folder");
}

TEST_F(LegacyRecorder, RecordingNeedsTheOptionASyncLevelAndAGameNotYetRun)
{
    const struct {
        const char* what;
        bool option;
        int32_t syncLevel;
        uint32_t frame;
        int32_t mode;
    } cases[] = {
        {"the option, level 1, frame 0", true, 1, 0, Recorder::Mode_Record},
        {"no option", false, 1, 0, Recorder::Mode_Off},
        {"sync level 0", true, 0, 0, Recorder::Mode_Off},
        {"a game that has run a frame", true, 1, 1, Recorder::Mode_Off},
    };
    for (const auto& c : cases) {
        Recorder::release();
        // Held by pointer so that the option exists just for the cases that want it and is gone at
        // the end of each pass.
        std::unique_ptr<QvTest::Option> option;
        if (c.option)
            option = std::make_unique<QvTest::Option>("enablerecord", "");
        GameSettings::Instance()->setSyncCheckingLevel(c.syncLevel);
        universe->m_frameCount = c.frame;
        // The call answers true in each of these cases, even where no recording starts, so the
        // mode is what tells them apart.
        EXPECT_TRUE(Recorder::startRecorderInGame());
        EXPECT_EQ(Recorder::i()->getMode(), c.mode) << c.what;
    }
    // Back to frame 0, so that the refusal below comes from the playback mode and not from a game
    // that has already run.
    universe->m_frameCount = 0;
    // Never while a recording plays back.
    Recorder::release();
    QvTest::Option option("enablerecord", "");
    Recorder::i()->setMode(Recorder::Mode_Playback);
    EXPECT_FALSE(Recorder::i()->enableRecorder(true));
    EXPECT_EQ(Recorder::i()->getMode(), Recorder::Mode_Playback);
}

TEST_F(LegacyRecorder, LoadingAnswersWithItsResultAndTracesTheFieldOfSettingsNoGameWrites)
{
    const std::string records = Record(0, Tactics(1)) + Record(2, Tactics(2));
    const std::string whole = GameFile(4, records);
    // Works on a copy of the good file, so each case differs from it in a single field.
    const auto patched = [&](size_t offset, uint32_t value) {
        std::string bytes = whole;
        PutU32(bytes, offset, value);
        return bytes;
    };
    const auto patchedByte = [&](size_t offset, uint8_t value) {
        std::string bytes = whole;
        bytes[offset] = static_cast<char>(value);
        return bytes;
    };
    std::string script = whole;
    // Fills the 350 bytes of the script field, leaving no room for the zero that ends the name.
    // The 11 bytes of the suffix below get the same treatment. Loading must refuse such a text,
    // since reading on for its end would run into the next field.
    script.replace(20 + 1004, 350, std::string(350, 's'));
    std::string suffix = whole;
    suffix.replace(20 + 1357, 11, std::string(11, 'x'));

    const struct {
        const char* name;
        std::string bytes;  // empty: no file
        int32_t result;
        const char* trace;
    } cases[] = {
        {"missing.rec", "", Recorder::Status_CannotOpen, nullptr},
        {"whole.rec", whole, Recorder::Status_Loaded, nullptr},
        {"header.rec", GameFile(0, ""), Recorder::Status_Loaded, nullptr},
        {"open.rec", patched(4, 0xFFFFFFFFu), Recorder::Status_LoadedUnended, nullptr},
        {"longer.rec", patched(4, static_cast<uint32_t>(records.size() + 1)), Recorder::Status_LengthMismatch,
         "in the file"},
        {"old.rec", patched(0, 0x0201F808), Recorder::Status_WrongTag, "Cannot load Recorded game. Version is too old."},
        {"cut.rec", whole.substr(0, 1000), Recorder::Status_WrongTag, "header is cut off"},
        {"players.rec", patched(20 + 148, 7), Recorder::Status_WrongTag, "player count 7"},
        {"script.rec", script, Recorder::Status_WrongTag, "script file name"},
        {"suffix.rec", suffix, Recorder::Status_WrongTag, "start-fleet suffix"},
        {"oddsuffix.rec", patchedByte(20 + 1356, 3), Recorder::Status_WrongTag, "start-fleet suffix"},
        {"longsuffix.rec", patchedByte(20 + 1356, 22), Recorder::Status_WrongTag, "start-fleet suffix"},
        {"slot.rec", patched(20 + 152 + 124, 4), Recorder::Status_WrongTag, "slot 1 type 4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Recorder::release();
        // A marker: the files were built before it was set and carry another seed, so 99 is still
        // there afterwards only if the load left the settings alone.
        GameSettings::Instance()->setRandomSeed(99);
        if (!c.bytes.empty())
            Write(c.name, c.bytes);
        m_diagnostics.clear();
        EXPECT_EQ(Recorder::i()->loadRecordedGame(c.name, false), c.result);
        const bool loaded = c.result == Recorder::Status_Loaded || c.result == Recorder::Status_LoadedUnended;
        EXPECT_EQ(Recorder::i()->getMode(), loaded ? Recorder::Mode_Playback : Recorder::Mode_Off);
        EXPECT_EQ(GameSettings::Instance()->getRandomSeed() == 99, !loaded) << "only a load changes the settings";
        if (c.trace != nullptr) {
            EXPECT_TRUE(m_diagnostics.contains(c.trace)) << c.trace;
            if (c.result == Recorder::Status_WrongTag || c.result == Recorder::Status_LengthMismatch) {
                EXPECT_TRUE(m_diagnostics.contains(std::string("player:playback\\") + c.name)) << "names the file";
            }
        }
    }
    // A file of exactly 1,520 bytes loads and plays no order.
    Recorder::release();
    // Reads the file that the loop wrote under this name. Its last frame is 0, so the first call
    // already ends the playback.
    ASSERT_EQ(Recorder::i()->loadRecordedGame("header.rec", false), Recorder::Status_Loaded);
    EXPECT_EQ(Recorder::i()->playRecordedGame(0), Recorder::Play_Ended);
    EXPECT_TRUE(gSent.empty());
}

TEST_F(LegacyRecorder, PlaybackSendsEachFramesOrdersInFileOrderAndEndsAtTheLastFrame)
{
    Write("game.rec", GameFile(5, Record(0, Tactics(1)) + Record(2, Tactics(2)) + Record(2, Tactics(3)) +
                                      Record(4, Tactics(4))));
    ASSERT_EQ(Recorder::i()->loadRecordedGame("game.rec", false), Recorder::Status_Loaded);
    EXPECT_EQ(Recorder::i()->getLocalPlayerID(), 1u);
    EXPECT_EQ(Recorder::i()->getMaxFrame(), 5);
    // One result for each frame from 0 to 5. Frames without orders answer 0, which does not mean
    // the end; that comes at frame 5, the last frame in the header, on which no order is sent.
    EXPECT_EQ(PlayAll(), (std::vector<int32_t>{1, 0, 2, 0, 1, Recorder::Play_Ended}));
    const std::vector<std::pair<uint32_t, uint32_t>> want = {{0, 1}, {2, 2}, {2, 3}, {4, 4}};
    EXPECT_EQ(gSent, want);
    // -6 at the last frame and every call after.
    EXPECT_EQ(Recorder::i()->playRecordedGame(6), Recorder::Play_Ended);
    // Asking for frame 0 again does not start the recording over, although it holds an order
    // there.
    EXPECT_EQ(Recorder::i()->playRecordedGame(0), Recorder::Play_Ended);
}

TEST_F(LegacyRecorder, ACheckedPlaybackRemembersTheRecordingsSyncLevelAndRunsAtLevelTwo)
{
    GameSettings::Instance()->setSyncCheckingLevel(1);
    Write("game.rec", GameFile(2, ""));
    // Differs both from the level in the file and from the level a checked playback sets, so
    // neither check can pass by leaving the value alone.
    GameSettings::Instance()->setSyncCheckingLevel(4);
    ASSERT_EQ(Recorder::i()->loadRecordedGame("game.rec", true), Recorder::Status_Loaded);
    EXPECT_EQ(Recorder::i()->getCheckedSyncLevel(), 1);
    EXPECT_EQ(GameSettings::Instance()->getSyncCheckingLevel(), 2);
    QvTest::Option option("enablerecord", "");
    // Takes the playback mode away, which would refuse recording by itself. What remains is the
    // remembered level of the checked playback, and that alone must be enough to refuse.
    Recorder::i()->setMode(Recorder::Mode_Off);
    EXPECT_FALSE(Recorder::i()->enableRecorder(true)) << "no recording under a checked playback";
}

// Stands for the sync checker's level-1 word: a checked playback must pick this one.
uint32_t InstalledWord(bool withoutRandomStreams) { return withoutRandomStreams ? 0x5EC0u : 0x5EC1u; }

TEST_F(LegacyRecorder, ACheckedPlaybackComputesTheMinimalWordOnlyForALevelOneRecording)
{
    struct Case {
        int32_t recordedLevel;
        bool checked;
        bool installed;
        bool wantsWord;
    };
    // A single row wants the word: recorded at level 1, checked, and with a word installed. The
    // last two rows each take one of these conditions away and must yield null.
    const Case cases[] = {
        {0, true, true, false},  {1, true, true, true},   {2, true, true, false}, {3, true, true, false},
        {4, true, true, false},  {1, false, true, false}, {1, true, false, false},
    };
    const auto before = SimHooks::session().minimalSyncWord;
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.recordedLevel) + (c.checked ? ", checked" : ", unchecked") +
                     (c.installed ? "" : ", no word installed"));
        // Has to be set before the load, because loading is what picks the function.
        SimHooks::session().minimalSyncWord = c.installed ? &InstalledWord : nullptr;
        GameSettings::Instance()->setSyncCheckingLevel(c.recordedLevel);
        Write("level.rec", GameFile(2, ""));
        GameSettings::Instance()->setSyncCheckingLevel(3);
        ASSERT_EQ(Recorder::i()->loadRecordedGame("level.rec", c.checked), Recorder::Status_Loaded);
        const Recorder::SyncCheckFunction word = Recorder::i()->getSyncCheckFunction();
        if (c.wantsWord) {
            ASSERT_NE(word, nullptr);
            EXPECT_EQ(word(true), 0x5EC0u);
        } else {
            EXPECT_EQ(word, nullptr);
        }
        // An unchecked playback remembers no level, shown as -1, and runs at the level of the
        // recording. A checked one runs at 2 whatever the recording used.
        EXPECT_EQ(Recorder::i()->getCheckedSyncLevel(), c.checked ? c.recordedLevel : -1);
        EXPECT_EQ(GameSettings::Instance()->getSyncCheckingLevel(), c.checked ? 2 : c.recordedLevel);
    }
    // A load that fails forgets the last checked playback's word.
    SimHooks::session().minimalSyncWord = &InstalledWord;
    GameSettings::Instance()->setSyncCheckingLevel(1);
    Write("level.rec", GameFile(2, ""));
    ASSERT_EQ(Recorder::i()->loadRecordedGame("level.rec", true), Recorder::Status_Loaded);
    // Makes sure there is a function to forget; without it the null after the failed load would
    // prove nothing.
    ASSERT_NE(Recorder::i()->getSyncCheckFunction(), nullptr);
    EXPECT_EQ(Recorder::i()->loadRecordedGame("missing.rec", true), Recorder::Status_CannotOpen);
    EXPECT_EQ(Recorder::i()->getSyncCheckFunction(), nullptr);
    // The hook belongs to the session and outlives this test, so the earlier value is put back.
    SimHooks::session().minimalSyncWord = before;
}

TEST_F(LegacyRecorder, DamagedRecordsAreSkippedOrEndPlaybackTracedWithTheFileAndTheByte)
{
    // Three bytes that decode to no order, in a record whose length is right, so playback can step
    // over them to the next one.
    std::string undecodable = Record(1, std::string(3, '\xFF'));
    // Two kinds of damage are skipped, the undecodable body and the step back from frame 3 to
    // frame 2. The last one ends playback: its head promises 1000 bytes and 5 follow, so there is
    // no next record to find.
    const std::string records = Record(0, Tactics(1)) + undecodable + Record(3, Tactics(2)) + Record(2, Tactics(3)) +
                                Record(3, Tactics(4)) + Word(4) + Word(1000) + "short";
    Write("damaged.rec", GameFile(9, records));
    ASSERT_EQ(Recorder::i()->loadRecordedGame("damaged.rec", false), Recorder::Status_Loaded);
    // Frame 1 answers 0 because its record holds no order. Frame 3 sends 2, the orders on both
    // sides of the skipped record. The end comes at frame 4 and not at the header's 9, because
    // that is where the cut record is reached.
    EXPECT_EQ(PlayAll(), (std::vector<int32_t>{1, 0, 0, 2, Recorder::Play_Ended}));
    const std::vector<std::pair<uint32_t, uint32_t>> want = {{0, 1}, {3, 2}, {3, 4}};
    EXPECT_EQ(gSent, want) << "the record going back to frame 2 is skipped";
    const size_t undecodableAt = kHeader + Record(0, Tactics(1)).size();
    const size_t backAt = undecodableAt + undecodable.size() + Record(3, Tactics(2)).size();
    // Two records lie between the step back and the cut one. Doubling the size of one works
    // because the records of tactics orders have the same length here.
    const size_t pastAt = backAt + 2 * Record(3, Tactics(2)).size();
    for (const std::string& line : {"'player:playback\\damaged.rec': the record at byte " + std::to_string(undecodableAt) + " (frame 1, 3 bytes) holds no order",
                                    "'player:playback\\damaged.rec': the record at byte " + std::to_string(backAt) + " goes back to frame 2",
                                    "'player:playback\\damaged.rec': the record at byte " + std::to_string(pastAt) + " runs past the orders"})
        EXPECT_TRUE(m_diagnostics.contains(line)) << line;
    // Damage that ends playback is final: a later frame does not make it try again.
    EXPECT_EQ(Recorder::i()->playRecordedGame(5), Recorder::Play_Ended) << "ended for good";
}

// A recording that was never closed has no last frame: it plays to the frame after its last whole
// record; a record cut off at the end is not played.
TEST_F(LegacyRecorder, AnOpenRecordingPlaysToItsLastWholeRecord)
{
    const std::string records = Record(0, Tactics(1)) + Record(3, Tactics(2)) + Record(3, Tactics(3));
    const std::string file = RecordFrames(4, [](uint32_t frame) {
        if (frame == 0 || frame == 3) {
            const SetTacticsOrder order(0, SquadronList(), frame == 0 ? 1 : 2);
            Recorder::i()->savePacket(&order);
        }
        if (frame == 3) {
            const SetTacticsOrder order(0, SquadronList(), 3);
            Recorder::i()->savePacket(&order);
        }
    }, false);
    Recorder::release();
    ASSERT_EQ(file.substr(kHeader), records);
    // 5 bytes are less than the 8-byte head of a record, so not even the length of the cut record
    // can be read. With 0 the file ends neatly after its last record. Both must play the same.
    for (size_t cut : {size_t(0), size_t(5)}) {
        SCOPED_TRACE(cut);
        Write("open.rec", file + Record(7, Tactics(9)).substr(0, cut));
        gSent.clear();
        ASSERT_EQ(Recorder::i()->loadRecordedGame("open.rec", false), Recorder::Status_LoadedUnended);
        // The header says 0 here, so the end is worked out from the records: the last whole one is
        // on frame 3, which makes 4.
        EXPECT_EQ(Recorder::i()->getMaxFrame(), 4);
        EXPECT_EQ(PlayAll(), (std::vector<int32_t>{1, 0, 0, 2, Recorder::Play_Ended}));
        const std::vector<std::pair<uint32_t, uint32_t>> want = {{0, 1}, {3, 2}, {3, 3}};
        EXPECT_EQ(gSent, want);
        Recorder::release();
    }
}

TEST_F(LegacyRecorder, SnapshotsCopyTheRecordingSoFarAndRecordingGoesOnAtItsEnd)
{
    QvTest::Option record("enablerecord", "");
    universe->m_frameCount = 0;
    ASSERT_TRUE(Recorder::i()->enableRecorder(true));
    Recorder::i()->saveGameSettings();
    // Enough orders for several 256-byte blocks.
    std::string records;
    // The expected records are built alongside, all on frame 0, as the counter does not move in
    // this loop.
    for (uint32_t i = 0; i < 40; ++i) {
        const SetTacticsOrder order(0, SquadronList(), i);
        Recorder::i()->savePacket(&order);
        records += Record(0, Tactics(i));
    }
    // The two kinds are taken one after the other from the same state, so their files can differ
    // only in the header.
    Recorder::i()->snapshot(12, false);
    Recorder::i()->snapshot(13, true);
    universe->m_frameCount = 2;
    const SetTacticsOrder later(0, SquadronList(), 77);
    // Saved after the snapshots. If copying left the file position somewhere other than the end,
    // this record would land in the wrong place and the check on the whole file would fail.
    Recorder::i()->savePacket(&later);
    universe->m_frameCount = 3;
    Recorder::shutdownRecorderInGame();

    const std::string plain = QvTest::ReadFile(Playback("recGame-00000012-snapshot.rec"));
    const std::string marked = QvTest::ReadFile(Playback("recGame-00000013-snapshot.rec"));
    const std::string whole = QvTest::ReadFile(Temp());
    ASSERT_EQ(plain.size(), kHeader + records.size());
    ASSERT_EQ(marked.size(), plain.size());
    EXPECT_EQ(plain.substr(kHeader), records);
    // A snapshot is a closed recording: its header has the true length, although the recording it
    // was copied from is still open.
    EXPECT_EQ(U32(plain, 4), records.size());
    EXPECT_EQ(U32(plain, 12), 12u);
    EXPECT_EQ(U32(plain, 16), 0u);
    EXPECT_EQ(U32(marked, 4), records.size());
    EXPECT_EQ(U32(marked, 12), 0u) << "a marked snapshot keeps the last frame as it was";
    EXPECT_EQ(U32(marked, 16), 13u);
    EXPECT_EQ(whole.substr(kHeader), records + Record(2, Tactics(77))) << "recording went on at its end";
    EXPECT_EQ(U32(whole, 12), 3u);
    // A snapshot that exists is emptied first.
    QvTest::WriteFile(Playback("recGame-00000001-snapshot.rec"), std::string(5000, 'z'));
    Recorder::release();
    universe->m_frameCount = 0;
    ASSERT_TRUE(Recorder::i()->enableRecorder(true));
    Recorder::i()->saveGameSettings();
    // Taken before any order was saved, so the result must be exactly the header.
    Recorder::i()->snapshot(1, false);
    EXPECT_EQ(QvTest::ReadFile(Playback("recGame-00000001-snapshot.rec")).size(), kHeader);
}

TEST_F(LegacyRecorder, KeepingTheRecordingCopiesTheTemporaryFileOrAnswersFalse)
{
    // Nothing has been recorded in this directory so far, so there is no temporary file to copy.
    EXPECT_FALSE(Recorder::i()->saveRecordedGameAs("player:playback\\kept.rec")) << "no recording yet";
    // 180 orders, 60 on each of three frames, so that copying needs more than one block.
    const std::string file = RecordFrames(3, [](uint32_t frame) {
        for (uint32_t i = 0; i < 60; ++i) {
            const SetTacticsOrder order(0, SquadronList(), frame * 100 + i);
            Recorder::i()->savePacket(&order);
        }
    });
    ASSERT_GT(file.size(), 3000u) << "more than a 1,024-byte block";
    // Longer than the recording on purpose: if the copy did not shorten the file, its tail would
    // still be there.
    QvTest::WriteFile(Playback("kept.rec"), std::string(9000, 'z'));
    // A new recorder copies the profile's one temporary recording.
    Recorder::release();
    // This recorder has recorded nothing itself. It finds the temporary file by its fixed name, so
    // keeping a recording works after the one that made it is gone.
    EXPECT_TRUE(Recorder::i()->saveRecordedGameAs("player:playback\\kept.rec"));
    EXPECT_EQ(QvTest::ReadFile(Playback("kept.rec")), file) << "an existing file is replaced";
    // A file where a folder should be: the copy cannot be made.
    QvTest::WriteFile(Playback("blocked"), "a file");
    EXPECT_FALSE(Recorder::i()->saveRecordedGameAs("player:playback\\blocked\\kept.rec"));
    // The copy is a complete recording that loads under its new name, and the failed attempt
    // before it did not damage it.
    ASSERT_EQ(Recorder::i()->loadRecordedGame("kept.rec", false), Recorder::Status_Loaded);
}

}  // namespace
}  // namespace legacy_recorder
