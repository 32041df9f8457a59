// The game settings: the 128-byte slot record and the 1852-byte image byte by byte, the slots'
// reset, teams and local player, the rules format and symbol, options by name and index, the
// saved chunk "GameSettings" (its seventeen rows in order, digests as sixteen one-byte entries),
// and the index checks of the unchecked accessors.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/GameOptions.h"
#include "Source/Engine/MD5Order.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/gameSettings.h"
#include "Source/Engine/recorder.h"
#include "Source/Render/GL/gfxIdent.h"
#include "VRK3/Private/Emu/MSVC/VRK.MSVCRand.h"
#include "tests/Support/RulesFixture.h"
#include "tests/Support/Sim/SimKitSave.h"
#include "tests/Support/TestProgram.h"
#include "tests/Support/TestSupport.h"

namespace {

// Reads a little-endian word whatever the host's byte order. The top byte is widened to unsigned
// before the shift, since a byte of 0x80 or more shifted by 24 would not fit a signed int. FE FF
// FF FF gives 0xFFFFFFFE.
uint32_t U32(const uint8_t* at) { return at[0] | (at[1] << 8) | (at[2] << 16) | (static_cast<uint32_t>(at[3]) << 24); }

// Makes a digest whose bytes can be foretold: sixteen consecutive values from the first.
// Digest(0x40) runs from 0x40 to 0x4F, so both ends can be checked in an image, and different
// first bytes give different rules.
MD5Hash Digest(uint8_t first)
{
    unsigned char bytes[16];
    for (int i = 0; i < 16; ++i)
        bytes[i] = static_cast<unsigned char>(first + i);
    return MD5Hash(bytes);
}

// Settings with no rules options loaded, for each test.
class GameSettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        GameOptions::Shutdown();
        GameSettings::Shutdown();
    }
    void TearDown() override
    {
        GameSettings::Shutdown();
        GameOptions::Shutdown();
        // The recorder is shared by the whole process. Left in playback, it would decide the local
        // player in later tests too.
        Recorder::i()->setMode(Recorder::Mode_Off);
    }
};

TEST_F(GameSettingsTest, ASlotRecordIsItsFileFormByteForByte)
{
    // A record made on its own differs from a slot inside the settings: here the race is 0, while
    // the settings' reset gives each slot race 1.
    GamePlayerInfo fresh;
    uint8_t bytes[GamePlayerInfo::kSize];
    fresh.toBytes(bytes);
    EXPECT_EQ(U32(bytes + 0), 2u) << "missing";
    EXPECT_EQ(U32(bytes + 4), 0u) << "race 0";
    EXPECT_EQ(U32(bytes + 8), 0xFFFFFFFFu) << "no team";
    EXPECT_EQ(bytes[94], 2) << "the default badge's folder";
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes + 95)), "default.tga");
    EXPECT_EQ(bytes[127], 0);

    GamePlayerInfo slot;
    slot.slotType = 1;
    // Four different bytes show the byte order: the lowest, 1, must come first. The network id
    // below does the same for eight bytes, and team -2 shows that negative numbers are stored in
    // two's complement.
    slot.race = 0x04030201;
    slot.team = -2;
    slot.difficulty = 3;
    slot.networkID = 0x1122334455667788ull;
    slot.SetName(L"Ab\u00e9");
    slot.teamColour[0] = 10;
    slot.teamColour[1] = 20;
    slot.teamColour[2] = 30;
    slot.stripeColour[0] = 40;
    slot.stripeColour[1] = 50;
    slot.stripeColour[2] = 60;
    // A 32-character badge name is the longest that fits. It fills bytes 95 to 126 and leaves byte
    // 127 for the NUL.
    slot.SetBadge(5, std::string(32, 'x'));
    slot.toBytes(bytes);
    struct Field {
        uint32_t offset;
        std::vector<uint8_t> bytes;
    };
    // The offsets add up to the record's size: the name starts at 24 and takes 32 two-byte units,
    // up to 88. Two colours of three bytes follow, then the badge folder at 94 and 33 bytes of
    // badge name from 95, which ends at 128.
    const Field fields[] = {
        {0, {1, 0, 0, 0}},
        {4, {1, 2, 3, 4}},
        {8, {0xFE, 0xFF, 0xFF, 0xFF}},
        {12, {3, 0, 0, 0}},
        {16, {0x88, 0x77, 0x66, 0x55, 0x44, 0x33, 0x22, 0x11}},
        {24, {'A', 0, 'b', 0, 0xE9, 0, 0, 0}},
        {88, {10, 20, 30, 40, 50, 60, 5, 'x'}},
        {126, {'x', 0}},
    };
    for (const Field& f : fields) {
        SCOPED_TRACE("offset " + std::to_string(f.offset));
        EXPECT_EQ(std::vector<uint8_t>(bytes + f.offset, bytes + f.offset + f.bytes.size()), f.bytes);
    }
    // The record as it lies in memory is the same bytes (the save writes it so).
    EXPECT_EQ(std::memcmp(&slot, bytes, sizeof bytes), 0);
    // fromBytes must undo toBytes exactly. Comparing whole objects with memcmp works because the
    // fields fill the record without gaps; padding inside it could hold stray bytes and fail the
    // check.
    GamePlayerInfo back;
    back.fromBytes(bytes);
    EXPECT_EQ(std::memcmp(&back, &slot, sizeof slot), 0);
    EXPECT_EQ(back.GetName(), u"Ab\u00e9");
    EXPECT_EQ(back.GetBadgeName(), std::string(32, 'x'));

    // A name keeps 31 code units and a NUL.
    slot.SetName(L"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
    // Of the 36 characters given, the 26 letters and the first five digits are kept, which makes
    // 31. The last of the 32 units stays zero, so the name is always terminated.
    EXPECT_EQ(slot.GetName(), u"ABCDEFGHIJKLMNOPQRSTUVWXYZ01234");
    EXPECT_EQ(slot.name[31], 0);
}

TEST_F(GameSettingsTest, ResetGivesEightMissingSlotsAndTheDefaults)
{
    GameSettings settings{MD5Hash()};
    ASSERT_EQ(settings.getMaxPlayers(), 8u);
    for (uint32_t i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        const GamePlayerInfo* slot = settings.GetGPInfoFromPlayerID(i);
        ASSERT_NE(slot, nullptr);
        EXPECT_EQ(slot->slotType, GameSettings::PST_Open);
        EXPECT_EQ(slot->race, 1u);
        EXPECT_EQ(slot->team, -1);
        EXPECT_EQ(slot->GetBadgeName(), "default.tga");
    }
    // The pointer accessor answers null for an index past the slots, so callers can test its
    // result.
    EXPECT_EQ(settings.GetGPInfoFromPlayerID(8), nullptr);
    EXPECT_EQ(settings.getSyncCheckingBufferSize(), 50);
    EXPECT_EQ(settings.getSyncCheckingLevel(), 1);
    EXPECT_EQ(settings.getRecoveryFramePeriod(), 6000);
    EXPECT_EQ(settings.getRecoveryNbAllowedPerPeriod(), 3);
    EXPECT_EQ(settings.getRulesVersion(), 1.0f);
    EXPECT_EQ(settings.getLevelDesc(false), nullptr) << "no level";
    EXPECT_EQ(settings.getMultiplayerType(), 0);
}

TEST_F(GameSettingsTest, NewSettingsLeaveTheThreadsRandomSequenceAlone)
{
    // The same seed is used twice. The first draw is noted, the sequence is started again, and
    // settings are made in two ways. If either had drawn from the thread's generator, the next
    // number would be a later one in the sequence.
    srand_wincompatible(7);
    const int first = rand_wincompatible();
    srand_wincompatible(7);
    GameSettings settings{MD5Hash()};
    GameSettings::Create(GameSettings::RF_SKIRMISH);
    EXPECT_EQ(rand_wincompatible(), first) << "the clock-seeded game seed is drawn on a copy";
    // The seed is a single draw of the Microsoft-style rand, whose largest value is 0x7FFF.
    EXPECT_LE(settings.m_randomSeed, 0x7FFFu);
}

TEST_F(GameSettingsTest, SlotCountTeamsAndTheLocalPlayer)
{
    GameSettings settings{MD5Hash()};
    settings.setMaxPlayers(4);
    settings.SetHumanPlayer(0, 2, 0, L"Ayla", 77);
    settings.SetCPUPlayer(1, 3, 2, L"Bot", 0, 2);
    settings.SetCPUPlayer(2, 1, 5, L"Gone", 0, 1);
    settings.SetSubFlagsForPlayerID(3, 9);
    // Shrinking from four slots to two resets slots 2 and 3, along with their sub-flags, at that
    // moment. Growing again later just uncovers them in their reset state.
    settings.setMaxPlayers(2);
    EXPECT_EQ(settings.getMaxPlayers(), 2u);
    EXPECT_EQ(settings.GetGPInfoFromPlayerID(0)->GetName(), u"Ayla") << "slots kept are untouched";
    EXPECT_EQ(settings.GetGPInfoFromPlayerID(1)->difficulty, 2);
    EXPECT_EQ(settings.GetSubFlagsFromPlayerID(2), 0u) << "beyond the count";
    settings.setMaxPlayers(4);
    EXPECT_EQ(settings.GetGPInfoFromPlayerID(2)->slotType, GameSettings::PST_Open) << "reset when it went";
    EXPECT_EQ(settings.GetGPInfoFromPlayerID(2)->team, -1);
    EXPECT_EQ(settings.GetGPInfoFromPlayerID(2)->difficulty, 1) << "the difficulty is kept by a reset";
    EXPECT_EQ(settings.GetSubFlagsFromPlayerID(3), 0u);

    // Teams 0, 2 and -1 in use: 1 is free.
    settings.setMaxPlayers(3);
    settings.setPlayerTeam(2, -1);
    // The lowest team number that no slot holds is returned. Slots without a team, at -1, do not
    // count.
    EXPECT_EQ(settings.findUnusedTeam(), 1);
    settings.setMaxPlayers(0);
    EXPECT_EQ(settings.findUnusedTeam(), 0) << "no slots";
    settings.setMaxPlayers(3);
    EXPECT_EQ(settings.GetGPInfoFromPlayerID(0)->GetName(), u"") << "the slots came back reset";
    // Going down to no slots reset all of them, so slot 0 has to be filled again before the next
    // checks.
    settings.SetHumanPlayer(0, 2, 0, L"Ayla", 77);

    // addPlayer counts the slot's own old team as taken and keeps race and difficulty.
    settings.SetCPUPlayer(1, 3, 1, L"Bot", 0, 2);
    // Slot 0 holds team 0 and this slot still holds team 1 while the search runs, so the new
    // player gets team 2. The slot changes from a computer player to a human one but keeps race 3.
    settings.addPlayer(1, 55, GameSettings::PST_Human, L"Brannoc");
    EXPECT_EQ(settings.GetGPInfoFromPlayerID(1)->team, 2) << "0 and its own 1 taken";
    EXPECT_EQ(settings.GetGPInfoFromPlayerID(1)->race, 3u);
    EXPECT_EQ(settings.GetGPInfoFromPlayerID(1)->networkID, 55u);

    EXPECT_EQ(settings.GetIndexFromNetworkID(55), 1);
    // An id that no slot holds gives -1. The cast makes the check the same whether the index is
    // signed or not.
    EXPECT_EQ(static_cast<uint32_t>(settings.GetIndexFromNetworkID(999)), 0xFFFFFFFFu);
    EXPECT_EQ(settings.getNumHumanPlayers(), 2u);
    // No session: the local id is 0, which no human slot holds.
    EXPECT_EQ(settings.GetLocalPlayerIndex(), 0);
    // Without a choice made by hand, the local player is the human slot whose network id equals
    // the local one. If there is no match, as just before, the index is 0.
    settings.setNetworkID(1, 0);
    EXPECT_EQ(settings.GetLocalPlayerIndex(), 1) << "the human slot holding the local id 0";
    settings.setLocalPlayerIndex(2);
    EXPECT_EQ(settings.GetLocalPlayerIndex(), 2) << "a slot chosen outright";
    // Playback has the last word: the index set by hand is 0, but the recorder's player, 1, is
    // returned. So the order is the recording first, then the slot chosen outright, then the match
    // by network id.
    Recorder::i()->setLocalPlayerID(1);
    Recorder::i()->setMode(Recorder::Mode_Playback);
    settings.setLocalPlayerIndex(0);
    EXPECT_EQ(settings.GetLocalPlayerIndex(), 1) << "the recording's";
}

TEST_F(GameSettingsTest, UncheckedIndexesAreRefusedWithATrace)
{
    GameSettings settings{MD5Hash()};
    // The option list has 32 entries, so 31 is the last valid index and 32 must be dropped. In the
    // image the list runs from byte 20 to 148, and an entry 32 would fall on the slot count.
    settings.setSetting(32u, 7u);
    settings.setSetting(31u, 7u);
    EXPECT_EQ(settings.getOptionValue(31), 7u);
    // Reads past the eight slots answer with the open type, however far the index is out.
    EXPECT_EQ(settings.getPlayerType(8), GameSettings::PST_Open);
    EXPECT_EQ(settings.getPlayerType(1000000), GameSettings::PST_Open);
    settings.setPlayerType(8, GameSettings::PST_Human);
    settings.setPlayerType(7, GameSettings::PST_Closed);
    EXPECT_EQ(settings.getPlayerType(7), GameSettings::PST_Closed);
    // Both calls name slots past the eighth, and neither may write anything. The flags of slot 8
    // read back as 0.
    settings.resetPlayer(9);
    settings.SetSubFlagsForPlayerID(8, 1);
    EXPECT_EQ(settings.GetSubFlagsFromPlayerID(8), 0u);
}

TEST_F(GameSettingsTest, TheFormatAndSymbolFollowTheMultiplayerType)
{
    GameSettings* settings = GameSettings::Create(GameSettings::RF_SKIRMISH);
    settings->setRules("Deathmatch", 0, "Deathmatch");
    struct Case {
        bool singlePlayer;
        int32_t type;
        int32_t format;
        const char* prefix;
    };
    // A multiplayer type other than 0 makes the format multiplayer, even for single-player rules,
    // as the last case shows. Only with type 0 does the single-player flag decide between campaign
    // and skirmish.
    const Case cases[] = {
        {false, 0, GameSettings::RF_SKIRMISH, "LMP_"},
        {false, 2, GameSettings::RF_MULTIPLAYER, "NMP_"},
        {false, 100, GameSettings::RF_MULTIPLAYER, "NMP_"},
        {true, 0, GameSettings::RF_CAMPAIGN, "CMP_"},
        {true, 3, GameSettings::RF_MULTIPLAYER, "NMP_"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prefix + std::to_string(c.type));
        // Each case starts from a new instance. The type is set after the rules, so the format and
        // symbol must be worked out again when it changes and not just when the rules are set.
        GameSettings* s = GameSettings::Create(c.singlePlayer ? GameSettings::RF_CAMPAIGN : GameSettings::RF_SKIRMISH);
        s->setRules("Deathmatch", 0, "Deathmatch");
        s->setMultiplayerType(c.type);
        EXPECT_EQ(s->getRulesFormat(), c.format);
        // The symbol is the identifier of the prefix joined to the rules' name, so type 2 gives
        // the one for "NMP_Deathmatch".
        EXPECT_EQ(s->getRulesSym(), GFX_identGenStr((std::string(c.prefix) + "Deathmatch").c_str(), true));
    }
}

TEST_F(GameSettingsTest, RestartKeepsTheSameRulesAndAsksForANetworkGameOtherwise)
{
    // An empty digest means "keep what there is". With nothing there, the call still succeeds, so
    // a true result does not promise an instance.
    ASSERT_TRUE(GameSettings::Restart(MD5Hash(), true));
    EXPECT_FALSE(GameSettings::Started()) << "no rules and no settings: nothing made";

    ASSERT_TRUE(GameSettings::Restart(Digest(1), false));
    ASSERT_TRUE(GameSettings::Started());
    EXPECT_EQ(GameSettings::Instance()->getMultiplayerType(), GameSettings::MT_Network)
        << "rules that are not single-player, not kept local";
    EXPECT_EQ(GameSettings::Instance()->getRulesFormat(), GameSettings::RF_MULTIPLAYER);
    GameSettings::Instance()->SetHumanPlayer(0, 2, 0, L"Kept", 5);
    const GameSettings* before = GameSettings::Instance();
    // The second argument differs from the first call's but changes nothing, since the rules are
    // the same. The player's name is checked besides the pointer, because a new object could land
    // at the same address.
    ASSERT_TRUE(GameSettings::Restart(Digest(1), true));
    EXPECT_EQ(GameSettings::Instance(), before) << "the same rules keep the instance";
    EXPECT_EQ(GameSettings::Instance()->GetGPInfoFromPlayerID(0)->GetName(), u"Kept");
    ASSERT_TRUE(GameSettings::Restart(MD5Hash(), false));
    EXPECT_EQ(GameSettings::Instance()->GetGPInfoFromPlayerID(0)->GetName(), u"Kept") << "no rules: the current ones";

    // Different rules replace the settings, so the player entered before is gone. Kept local, they
    // stay at type 0 and count as a skirmish; the first Restart, without that, became a network
    // game.
    ASSERT_TRUE(GameSettings::Restart(Digest(2), true));
    EXPECT_EQ(GameSettings::Instance()->getMultiplayerType(), 0) << "kept local";
    EXPECT_EQ(GameSettings::Instance()->getRulesFormat(), GameSettings::RF_SKIRMISH);
    EXPECT_EQ(GameSettings::Instance()->GetGPInfoFromPlayerID(0)->GetName(), u"") << "other rules: new settings";
    EXPECT_EQ(MD5Compare(GameSettings::Instance()->getGameRules(), Digest(2)), 0);
}

TEST_F(GameSettingsTest, OptionsAreFoundByTheirExactNames)
{
    const QvTest::RulesFixture rules("GameSetupOptions = {\n"
                                     "  resources = { default = 1, choices = { \"One\", \"1\", \"Two\", \"2\", \"Four\", \"4\" } },\n"
                                     "  caps = { name = \"unitcaps\", choices = { \"Small\", \"Small\", \"Large\", \"Large\" } },\n"
                                     "}\n");
    ASSERT_NE(GameOptions::i(), nullptr);
    ASSERT_EQ(GameOptions::i()->choices().size(), 2u);
    // The option list follows the rules file's order of choices, whichever it is.
    const uint32_t resources = GameOptions::i()->choices()[0].GetName() == "resources" ? 0 : 1;
    // With two choices the indexes are 0 and 1, so the other one is simply 1 minus the first.
    const uint32_t unitcaps = 1 - resources;
    GameSettings settings{MD5Hash()};
    EXPECT_EQ(settings.getOptionValue(resources), 1u) << "the default";
    EXPECT_EQ(settings.getSetting("resources", "x"), "2");
    // Setting by name looks the text up among the choice's values and stores its index: "4" is the
    // third value, so 2 is stored.
    settings.setSetting("resources", "4");
    EXPECT_EQ(settings.getOptionValue(resources), 2u);
    EXPECT_EQ(settings.getSetting("resources", "x"), "4");
    EXPECT_EQ(settings.getSetting("Resources", "x"), "x") << "names compare exactly";
    EXPECT_NE(GameOptions::i()->find("Resources"), nullptr) << "the options' find does not";
    EXPECT_EQ(settings.getSetting("caps", "x"), "x") << "a choice with a name is not found by its key";
    // Setting by index checks the place in the option list but not the choice's number of values,
    // so 9 is stored for a choice with two. Reading it gives an empty string and not the fallback,
    // because the choice itself exists.
    settings.setSetting(unitcaps, 9u);
    EXPECT_EQ(settings.getSetting("unitcaps", "x"), "") << "a value index beyond the values";
    {
        // The failed set is reported and leaves the stored 9 alone; it does not go back to the
        // default.
        const QvTest::FatalReportsExpected unknown;
        settings.setSetting("unitcaps", "Huge");
    }
    EXPECT_EQ(settings.getOptionValue(unitcaps), 9u) << "an unknown value changes nothing";
    {
        const QvTest::FatalReportsExpected unknown;
        settings.setSetting("startlocation", "random");
    }
    EXPECT_EQ(settings.getSetting("startlocation", "x"), "x") << "an unknown choice keeps no value";
}

// The chunk as a hex-text save holds it, for looking at the rows' keys.
std::string SavedChunk(GameSettings& settings, SaveType type, SaveStreamWriteMode mode)
{
    // The save is kept in memory, so no path is given. The bytes are taken after endSaving and
    // hold the whole save, header included, so callers must look for the chunk's name first.
    SaveGameData data(nullptr, SM_Write, SST_Memory, mode);
    data.beginSaving(type);
    EXPECT_TRUE(settings.save(&data, type));
    data.endSaving();
    return SimKit::bytesOf(data);
}

// Gives many fields values other than their defaults, so that one lost on the way shows up. The
// slot count comes first: lowering it after the players were entered would reset the slots beyond
// it. Slot 1 is left as reset, between two players.
void Fill(GameSettings& s)
{
    s.setMaxPlayers(3);
    s.SetHumanPlayer(0, 2, 1, L"Ayla", 0x0102030405060708ull);
    s.SetCPUPlayer(2, 3, 0, L"Bot", 0, 2);
    s.SetSubFlagsForPlayerID(2, 0x55);
    s.setSetting(4u, 6u);
    s.setLevel(Digest(0x40), 3);
    s.setScriptFile("data:Scripts\\Mission.lua");
    s.setAlliedVictory(true);
    s.setOverrideColors(true);
    s.setSyncCheckingLevel(3);
    // The constructor takes its seed from the clock, so a fixed one is needed for results that can
    // be foretold. This value needs all 32 bits, so a seed cut to fewer would be noticed.
    s.m_randomSeed = 0xCAFEF00D;
    s.setMultiplayerType(2);
}

TEST_F(GameSettingsTest, TheSavedChunkHoldsSeventeenRowsInOrderInEveryKindOfSave)
{
    GameSettings settings{Digest(0x80)};
    Fill(settings);
    const std::string text = SavedChunk(settings, SaveType_Full, SSWM_HexText);
    const char* const rows[17] = {"m_level", "m_scriptFile", "m_optionList", "m_gameRubric", "m_multiplayerType",
                                  "m_gamePlayerSize", "m_gamePlayerInfoVec", "m_syncCheckingLevel",
                                  "m_bAllowSyncErrorRecovery", "m_recoveryFramePeriod",
                                  "m_recoveryNbAllowedPerPeriod", "m_bAlliedVictory", "m_bOverrideColors",
                                  "m_gameRules", "m_randomSeed", "m_gamePlayerSubFlags", "m_rulesVersion"};
    // The search for the rows starts at the chunk's name, so nothing in the header can pass for a
    // row.
    size_t at = text.find("GameSettings");
    ASSERT_NE(at, std::string::npos);
    for (const char* row : rows) {
        const size_t found = text.find(row, at);
        ASSERT_NE(found, std::string::npos) << row;
        // The next search starts just past this match, so a row that is present but out of order
        // is not found.
        at = found + 1;
    }
    // The headers differ by their save type; the chunks are the same.
    const auto chunk = [](const std::string& bytes) { return bytes.substr(bytes.find("GameSettings")); };
    EXPECT_EQ(chunk(SavedChunk(settings, SaveType_Full, SSWM_Binary)),
              chunk(SavedChunk(settings, SaveType_Deterministic, SSWM_Binary)))
        << "every row belongs to deterministic saves";

    // A digest is sixteen one-byte entries and a line break, made here with the stream itself.
    SaveGameData expected(nullptr, SM_Write, SST_Memory, SSWM_HexText);
    // The expected text is written with the same stream class, so the check depends on how a
    // digest is split into entries and not on how hex text looks.
    unsigned char digest[16];
    Digest(0x40).GetValue(digest);
    for (const unsigned char b : digest)
        expected.getStream()->writeEntry(&b, 1);
    expected.getStream()->writeNewLine();
    const std::string entries = SimKit::bytesOf(expected);
    const size_t level = text.find("m_level");
    ASSERT_NE(text.find(entries, level), std::string::npos) << entries;
    const size_t rules = text.find("m_gameRules");
    Digest(0x80).GetValue(digest);
    // A second stream is needed because the first already holds the level's digest, and its bytes
    // would then contain both.
    SaveGameData expectedRules(nullptr, SM_Write, SST_Memory, SSWM_HexText);
    for (const unsigned char b : digest)
        expectedRules.getStream()->writeEntry(&b, 1);
    expectedRules.getStream()->writeNewLine();
    EXPECT_NE(text.find(SimKit::bytesOf(expectedRules), rules), std::string::npos);
}

TEST_F(GameSettingsTest, TheChunkReadsBackIntoOtherSettings)
{
    GameSettings settings{Digest(0x80)};
    Fill(settings);
    const std::string bytes = SavedChunk(settings, SaveType_Full, SSWM_Binary);
    QvTest::TempDir dir;
    const std::string path = dir / "settings.sav";
    // The bytes were made in memory, while this way of reading works on a file, so they are
    // written out first.
    QvTest::WriteFile(path, bytes);
    SaveGameData data(path.c_str(), SM_Read, SST_ReadFile, SSWM_Binary);
    ASSERT_TRUE(data.checkReadable()) << data.refusal();
    // The target starts with an empty digest and its own seed, so the rules and the seed compared
    // below can match just by coming from the chunk.
    GameSettings back{MD5Hash()};
    ASSERT_TRUE(back.restore(&data)) << data.refusal();
    // Comparing two images covers every field at once, and a difference names the byte to look up
    // among the offsets of the image test.
    uint8_t a[GameSettings::kImageSize];
    uint8_t b[GameSettings::kImageSize];
    settings.writeImage(a);
    back.writeImage(b);
    // Everything saved came back; the rules' name, format and symbol are recomputed after a load.
    for (uint32_t i = 0; i < GameSettings::kImageSize; ++i) {
        // The bytes passed over are the single-player flag at 1704 with its padding, the format at
        // 1708 and the symbol at 1712, which ends at 1716.
        if (i >= 1704 && i < 1716)
            continue;
        ASSERT_EQ(a[i], b[i]) << "image byte " << i;
    }
    EXPECT_EQ(back.getScriptFile(), "data:Scripts\\Mission.lua");
}

TEST_F(GameSettingsTest, TheImageHasEveryFieldAtItsOffset)
{
    GameSettings settings{Digest(0x80)};
    Fill(settings);
    uint8_t image[GameSettings::kImageSize];
    // The buffer starts with a value that is not zero, so padding or reserved bytes that
    // writeImage failed to write would read 0xEE where 0 is expected.
    std::memset(image, 0xEE, sizeof image);
    settings.writeImage(image);
    struct Word {
        uint32_t offset;
        uint32_t value;
        const char* what;
    };
    // The blocks follow one another: 32 options of 4 bytes from 20 end at 148, eight records of
    // 128 bytes from 152 end at 1176, and eight sub-flag words from 1648 end at 1680. Slot 2 thus
    // starts at 408 and its flags at 1656. The version is checked as the bits of a float:
    // 0x3F800000 is 1.0.
    const Word words[] = {
        {0, 0, "interface pointer"},
        {4, 0, "session pointer"},
        {8, 0, "m_gameRubric"},
        {12, 2, "m_multiplayerType"},
        {20 + 4 * 4, 6, "option 4"},
        {148, 3, "m_gamePlayerSize"},
        {152 + 0, 0, "slot 0 type"},
        {152 + 4, 2, "slot 0 race"},
        {152 + 128 * 2, 1, "slot 2 type"},
        {1636, 0, "reserved text object"},
        {1648 + 4 * 2, 0x55, "slot 2 sub-flags"},
        {1680, 0, "rules name text object"},
        {1692, 0, "rules paths text object"},
        {1708, 2, "rules format"},
        {1712, settings.getRulesSym(), "rules symbol"},
        {1716, 0x3F800000u, "m_rulesVersion 1.0"},
        {1720, 0xCAFEF00D, "m_randomSeed"},
        {1728, 3, "m_syncCheckingLevel"},
        {1732, 50, "sync buffer size"},
        {1736, 6000, "m_recoveryFramePeriod"},
        {1740, 3, "m_recoveryNbAllowedPerPeriod"},
    };
    for (const Word& w : words)
        EXPECT_EQ(U32(image + w.offset), w.value) << w.what << " at " << w.offset;
    // Each digest is preceded by a byte saying that it is set. The level's flag is at 1176 and its
    // sixteen bytes run from 1177 to 1192, so the last one is 0x40 + 15, or 0x4F.
    const struct {
        uint32_t offset;
        uint8_t value;
        const char* what;
    } bytes[] = {
        {16, 1, "m_bAlliedVictory"}, {17, 1, "m_bOverrideColors"}, {18, 0, "padding"},
        {1176, 1, "level set"},      {1177, 0x40, "level digest"},  {1192, 0x4F, "level digest end"},
        {1193, 0, "hashing state"},  {1634, 0, "padding"},          {1704, 0, "single-player rules"},
        {1724, 0, "reserved"},       {1725, 0, "sync recovery"},    {1744, 1, "rules set"},
        {1745, 0x80, "rules digest"}, {1851, 0, "last byte"},
    };
    for (const auto& b : bytes)
        EXPECT_EQ(image[b.offset], b.value) << b.what << " at " << b.offset;
    // Reading the path as a C string also requires its terminating NUL to be in the image.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(image + 1284)), "data:Scripts\\Mission.lua");
    uint8_t slot[GamePlayerInfo::kSize];
    settings.GetGPInfoFromPlayerID(0)->toBytes(slot);
    EXPECT_EQ(std::memcmp(image + 152, slot, sizeof slot), 0);

    // Here the whole image must match, with no bytes left out: the image carries the format and
    // symbol, which the comparison after a saved chunk passes over.
    GameSettings back{MD5Hash()};
    back.readImage(image);
    uint8_t again[GameSettings::kImageSize];
    back.writeImage(again);
    EXPECT_EQ(std::memcmp(image, again, sizeof image), 0);
    // A slot count past the slots stops at eight.
    image[148] = 200;
    // Byte 148 is the low byte of the slot count, so the image now claims 200 slots. It holds just
    // eight records, and reading more would run into the level's fields.
    back.readImage(image);
    EXPECT_EQ(back.getMaxPlayers(), 8u);
}

}  // namespace
